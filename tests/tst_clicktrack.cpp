// SPDX-License-Identifier: MIT
// The metronome's click-track files: the twelve templates, the tempo patch,
// work.mid and the click-track command.
#include "testsupport/Quorvelctl.h"
#include "testsupport/TestHome.h"

#include "metronome/ClickTemplates.h"
#include "metronome/ClickTrack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// A Standard MIDI File reader of the test's own: strict about chunk lengths,
// running status allowed, every event kept with its absolute tick.
struct SmfEvent
{
    // This is the sum of every delta time read so far in the same track, so it never decreases
    // within a track.
    qint64 tick = 0;
    // For channel messages this holds the resolved status, even where the file used running status
    // and left the byte out.
    int status = 0; // 0xFF for meta events
    int metaType = -1; // meta events only
    // For a channel message these are one or two bytes, counting a first data byte that was read
    // in the status position.
    QByteArray data; // data bytes (meta: the payload)
};

struct Smf
{
    // It stays -1 when the header check fails, so a caller that compares it to 1 also fails.
    int format = -1;
    int division = 0;
    // There is one list for each MTrk chunk, in file order; a track is appended only once it has
    // parsed completely.
    QList<QList<SmfEvent>> tracks;
};

// This cursor never throws: a read past the end clears ok and yields zero or empty bytes, and ok
// stays false from then on, so a caller checks it once after a run of reads.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray &b)
        : bytes(b)
    { }
    // This is a reference, not a copy, so the array passed in must outlive the reader.
    const QByteArray &bytes;
    qsizetype pos = 0;
    bool ok = true;

    // The quint8 cast keeps byte values 128-255 from turning negative through char.
    int u8()
    {
        if (pos >= bytes.size()) {
            ok = false;
            return 0;
        }
        return quint8(bytes[pos++]);
    }
    // This reads a big-endian unsigned integer of n bytes; for example, 00 00 00 06 gives 6.
    quint32 be(int n)
    {
        quint32 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | quint32(u8());
        return v;
    }
    // This reads a MIDI variable-length number of seven bits per byte, with the high bit set on
    // all but the last byte. Example: 0x81 0x00 gives v = 1, then (1 << 7) | 0 = 128. A fifth byte
    // is never read, and four bytes that all carry the high bit clear ok.
    quint32 varLen()
    {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i) {
            const int b = u8();
            v = (v << 7) | quint32(b & 0x7F);
            if (!(b & 0x80))
                return v;
        }
        ok = false;
        return v;
    }
    // A negative or overlong n returns empty without moving pos.
    QByteArray take(qsizetype n)
    {
        if (n < 0 || pos + n > bytes.size()) {
            ok = false;
            return {};
        }
        pos += n;
        // pos has already moved, so the slice starts at pos - n.
        return bytes.mid(pos - n, n);
    }
};

// Empty `why` when the bytes are a well-formed file; every track must end with
// End of Track exactly at its chunk's end.
Smf readSmf(const QByteArray &bytes, QString &why)
{
    // On failure the partly filled Smf comes back with why set, and tracks holds only the tracks
    // that parsed completely before the failing one.
    Smf smf;
    ByteReader r(bytes);
    // The header chunk must be exactly 6 bytes long; any other length is rejected, not skipped.
    if (r.take(4) != "MThd" || r.be(4) != 6) {
        why = QStringLiteral("bad header");
        return smf;
    }
    smf.format = int(r.be(2));
    // The loop reads exactly this many MTrk chunks; any further chunk counts as trailing bytes
    // below.
    const int tracks = int(r.be(2));
    smf.division = int(r.be(2));
    for (int t = 0; t < tracks && r.ok; ++t) {
        if (r.take(4) != "MTrk") {
            why = QStringLiteral("track %1: no MTrk").arg(t);
            return smf;
        }
        // The chunk length bounds the event loop, and end is where End of Track must land.
        const qsizetype length = r.be(4);
        const qsizetype end = r.pos + length;
        QList<SmfEvent> events;
        qint64 tick = 0;
        // This holds the last channel status seen, or 0 when there is none, so a data byte in
        // status position with no running status is rejected.
        int running = 0;
        bool ended = false;
        // The loop stops at end or on a read failure; an event that straddles end leaves pos past
        // it, which the check after the loop catches.
        while (r.ok && r.pos < end) {
            // End of Track must be the last event, so any event after it in the same chunk fails
            // the parse.
            if (ended) {
                why = QStringLiteral("track %1: events after End of Track").arg(t);
                return smf;
            }
            SmfEvent e;
            // A delta time comes before every event, meta or channel.
            tick += r.varLen();
            e.tick = tick;
            int status = r.u8();
            if (status == 0xFF) {
                e.status = 0xFF;
                e.metaType = r.u8();
                // The payload length is itself variable-length; a length that runs past the data
                // clears r.ok and gives empty data.
                e.data = r.take(r.varLen());
                ended = e.metaType == 0x2F;
                // A meta event cancels running status here, so a data byte right after one is
                // reported as a bad status.
                running = 0;
            } else {
                QByteArray data;
                // This is running status: the byte just read is the first data byte, kept in data,
                // and the previous status applies.
                if (status < 0x80) {
                    data.append(char(status));
                    status = running;
                }
                // This rejects the case where no running status was in effect (status 0), and
                // system statuses 0xF0-0xFE such as system exclusive.
                if (status < 0x80 || status >= 0xF0) {
                    why = QStringLiteral("track %1: bad status at tick %2").arg(t).arg(tick);
                    return smf;
                }
                running = status;
                // Program change (0xC0) and channel pressure (0xD0) carry one data byte and every
                // other channel message carries two; under running status one of them is already
                // in data.
                const int size = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
                while (data.size() < size)
                    data.append(char(r.u8()));
                e.status = status;
                e.data = data;
            }
            events.append(e);
        }
        // This fails when a read ran out, when the last event overran the chunk, or when the chunk
        // ended without End of Track.
        if (!r.ok || r.pos != end || !ended) {
            why = QStringLiteral("track %1: not ended by End of Track at its chunk's end").arg(t);
            return smf;
        }
        smf.tracks.append(events);
    }
    // Extra bytes after the declared tracks set why, but the parsed file is still returned.
    if (r.pos != bytes.size())
        why = QStringLiteral("bytes after the last track");
    return smf;
}

// Each value is cut to its low eight bits by the char cast, so 0xFF and -1 give the same byte.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// A file that cannot be opened reads as the text <unreadable>, not as an empty array, so it never
// passes for an empty file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A missing template aborts the whole test program through qFatal, since every caller needs all
// twelve.
ClickTemplates loadedTemplates()
{
    ClickTemplates t;
    const QString missing = t.load();
    // load returns the name of the first template it could not find, or an empty string when all
    // of them loaded.
    if (!missing.isEmpty())
        qFatal("template %s missing", qPrintable(missing));
    return t;
}

using Quorvelctl::Run;

} // namespace

// Each private slot is a Qt Test case, and a slot with a _data partner runs once for each row
// added there.
class TstClickTrack : public QObject
{
    Q_OBJECT
private slots:
    void templates_areTheTwelveNamesInLoadingOrder();
    void templates_parseWithTheirBeatGrid_data();
    void templates_parseWithTheirBeatGrid();
    void load_missingTemplate_namesItAndKeepsTheOnesBefore();
    void patch_data();
    void patch();
    void patch_tempo120_changesOnlyTheThreeTempoBytes();
    void patch_everyTempoEventAndNothingElse();
    void build_writesWorkMidAtomically_unknownMeasureWritesEmptyFile_data();
    void build_writesWorkMidAtomically_unknownMeasureWritesEmptyFile();
    void build_unwritablePath_isReported();
    void command_data();
    void command();
};

void TstClickTrack::templates_areTheTwelveNamesInLoadingOrder()
{
    // The order of names is the index order used by at() and bytes(); index 5, for example, is
    // M01001512.
    QCOMPARE(ClickTemplates::names(),
        QStringList({ "M01100512", "M01101512", "M01110512", "M01111512", "M01000512", "M01001512", "M01010512",
            "M01011512", "M01200512", "M01201512", "M01210512", "M01211512" }));
    const ClickTemplates t = loadedTemplates();
    // This checks only the header magic; the full parse is in templates_parseWithTheirBeatGrid.
    for (int i = 0; i < ClickTemplates::Count; ++i)
        QVERIFY2(t.at(i).startsWith("MThd"), qPrintable(ClickTemplates::names().at(i)));
    // The pair is accent, then subdivision, as ClickChoices is built in the build test: 3/4 with
    // accent only is index 5, and 6/8 with subdivision only is index 10.
    QCOMPARE(t.bytes(ClickTemplates::ThreeFour, { true, false }), t.at(5));
    QCOMPARE(t.bytes(ClickTemplates::SixEight, { false, true }), t.at(10));
}

void TstClickTrack::templates_parseWithTheirBeatGrid_data()
{
    // Each template: its beats, bar, accent and subdivision clicks, and its tempo map.
    QTest::addColumn<QString>("name");
    // This is how many beat clicks the template holds, which also sets where the loop ends.
    QTest::addColumn<int>("beats");
    QTest::addColumn<int>("beatsPerBar"); // 4, 3, or 2 pulses in 6/8
    QTest::addColumn<int>("accentVelocity"); // 0: no accent
    // These are tick offsets after each beat for the subdivision clicks, empty when the template
    // has none: 48 is half of the 96-tick beat, and 32 and 64 are its thirds.
    QTest::addColumn<QList<int>>("subOffsets");
    QTest::addColumn<int>("subVelocity");
    QTest::addColumn<QByteArray>("tempoMap"); // track 0 without its End of Track
    // Each map is laid out as the test rebuilds track-0 meta events: FF, the meta type, one length
    // byte, then the payload.
    const QByteArray tempo44 = bytes({ 0xFF, 0x51, 3, 0x03, 0x45, 0x00, 0xFF, 0x58, 4, 4, 2, 0x18, 8 });
    const QByteArray tempo3
        = bytes({ 0xFF, 0x51, 3, 0x03, 0x45, 0x0E, 0xFF, 0x59, 2, 0, 0, 0xFF, 0x58, 4, 3, 2, 0x18, 8 });
    const QList<int> none;
    QTest::newRow("M01100512 4/4") << "M01100512" << 2048 << 4 << 0 << none << 0 << tempo44;
    QTest::newRow("M01101512 4/4 accent") << "M01101512" << 2048 << 4 << 127 << none << 0 << tempo44;
    QTest::newRow("M01110512 4/4 subdivision") << "M01110512" << 2048 << 4 << 0 << QList<int> { 48 } << 35 << tempo44;
    QTest::newRow("M01111512 4/4 both") << "M01111512" << 2048 << 4 << 127 << QList<int> { 48 } << 35 << tempo44;
    QTest::newRow("M01000512 3/4") << "M01000512" << 2048 << 3 << 0 << none << 0 << tempo3;
    QTest::newRow("M01001512 3/4 accent") << "M01001512" << 2048 << 3 << 127 << none << 0 << tempo3;
    // The 3/4 templates with subdivision hold 1536 beats, not the 2048 of the plain 3/4 ones.
    QTest::newRow("M01010512 3/4 subdivision")
        << "M01010512" << 1536 << 3 << 0 << QList<int> { 32, 64 } << 54 << tempo3;
    QTest::newRow("M01011512 3/4 both") << "M01011512" << 1536 << 3 << 80 << QList<int> { 32, 64 } << 54 << tempo3;
    QTest::newRow("M01200512 6/8") << "M01200512" << 1536 << 2 << 0 << none << 0 << tempo3;
    QTest::newRow("M01201512 6/8 accent") << "M01201512" << 1536 << 2 << 80 << none << 0 << tempo3;
    QTest::newRow("M01210512 6/8 subdivision")
        << "M01210512" << 1536 << 2 << 0 << QList<int> { 32, 64 } << 54 << tempo3;
    QTest::newRow("M01211512 6/8 both") << "M01211512" << 1536 << 2 << 80 << QList<int> { 32, 64 } << 54 << tempo3;
}

void TstClickTrack::templates_parseWithTheirBeatGrid()
{
    QFETCH(QString, name);
    QFETCH(int, beats);
    QFETCH(int, beatsPerBar);
    QFETCH(int, accentVelocity);
    QFETCH(QList<int>, subOffsets);
    QFETCH(int, subVelocity);
    QFETCH(QByteArray, tempoMap);

    QString why;
    // The templates are read from the Qt resource under :/mid/.
    const Smf smf = readSmf(readFile(QStringLiteral(":/mid/") + name + QStringLiteral(".mid")), why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(smf.format, 1);
    // The file must use 96 ticks per quarter, matching the 96-tick beat spacing checked below.
    QCOMPARE(smf.division, 96);
    QCOMPARE(smf.tracks.size(), 2);

    // The loop restarts at End of Track: it must close the last whole bar.
    const qint64 bars = (beats + beatsPerBar - 1) / beatsPerBar;
    // This is the rounded-up bar count times the bar length. Example: 2048 beats in 3/4 give (2048
    // + 2) / 3 = 683 bars, so End of Track is at 683 * 3 * 96 = 196704; in 4/4, 2048 beats are
    // exactly 512 bars, ending at 196608.
    const qint64 end = bars * beatsPerBar * 96;

    // Track 0: the tempo map at tick 0, End of Track at the end.
    QByteArray map;
    // Every meta event other than End of Track must sit at tick 0; they are joined in file order
    // and compared as one byte string, so their order matters too.
    for (const SmfEvent &e : smf.tracks.at(0)) {
        if (e.metaType == 0x2F) {
            QCOMPARE(e.tick, end);
            continue;
        }
        QCOMPARE(e.tick, 0);
        // This rebuilds the raw event with a one-byte length, which matches the file only for
        // payloads under 128 bytes, as these short tempo-map events are.
        map += bytes({ e.status, e.metaType, int(e.data.size()) }) + e.data;
    }
    QCOMPARE(map.toHex(' '), tempoMap.toHex(' '));

    // Track 1: the set-up of channel 10 at tick 0, in this order.
    const QList<SmfEvent> &clicks = smf.tracks.at(1);
    // These are controller and program-change messages with status 0xB9 and 0xC9, that is channel
    // 10, plus a track-name meta event reading Untitled; they must be the track's first six
    // events.
    const QList<QByteArray> setUp = { bytes({ 0xB9, 0, 0 }), bytes({ 0xB9, 32, 0 }), bytes({ 0xC9, 0 }),
        bytes({ 0xFF, 0x03, 8 }) + "Untitled", bytes({ 0xB9, 7, 127 }), bytes({ 0xB9, 10, 64 }) };
    // At least one event must follow the set-up, even if it is only End of Track.
    QVERIFY(clicks.size() > setUp.size());
    for (int i = 0; i < setUp.size(); ++i) {
        const SmfEvent &e = clicks.at(i);
        // Channel events get their resolved status back, so running status in the file does not
        // change the comparison.
        const QByteArray seen = e.status == 0xFF ? bytes({ 0xFF, e.metaType, int(e.data.size()) }) + e.data
                                                 : bytes({ e.status }) + e.data;
        QCOMPARE(e.tick, 0);
        QCOMPARE(seen.toHex(' '), setUp.at(i).toHex(' '));
    }

    // The clicks: each note-on on channel 10 with its note-off 4 ticks later.
    struct Note
    {
        qint64 tick;
        int key;
        int velocity;
    };
    QList<Note> notes;
    // QMap::take removes the entry, so each note-on must be closed before the same key sounds
    // again.
    QMap<int, qint64> sounding; // key -> tick of its note-on
    for (qsizetype i = setUp.size(); i < clicks.size(); ++i) {
        const SmfEvent &e = clicks.at(i);
        // End of Track must be the very last event and must sit at the bar-rounded end.
        if (e.metaType == 0x2F) {
            QCOMPARE(i, clicks.size() - 1);
            QCOMPARE(e.tick, end);
            continue;
        }
        // Only note-on (0x99) and note-off (0x89) on channel 10 may follow the set-up.
        QVERIFY2(e.status == 0x99 || e.status == 0x89, qPrintable(QString::number(e.status, 16)));
        const int key = quint8(e.data.at(0));
        const int velocity = quint8(e.data.at(1));
        // A note-on with velocity 0 counts as a note-off and falls to the else branch together
        // with 0x89.
        if (e.status == 0x99 && velocity > 0) {
            QVERIFY2(!sounding.contains(key), qPrintable(QStringLiteral("key %1 twice at %2").arg(key).arg(e.tick)));
            sounding.insert(key, e.tick);
            notes.append({ e.tick, key, velocity });
        } else {
            QVERIFY(sounding.contains(key));
            // Every click lasts exactly 4 ticks.
            QCOMPARE(e.tick - sounding.take(key), 4);
        }
    }
    // No note may still be sounding when the track ends.
    QVERIFY(sounding.isEmpty());

    // Against the grid: every beat 96 ticks apart, then the subdivision clicks.
    QList<Note> expected;
    // The list is built in the order the file must use: each beat's main click, then its
    // subdivision clicks by offset; offsets stay under 96, so ticks rise strictly. Example for 3/4
    // with both: beat 0 gives key 76 at velocity 80 at tick 0, then key 33 at velocity 54 at ticks
    // 32 and 64; beat 1 gives key 75 at velocity 127 at tick 96.
    for (int beat = 0; beat < beats; ++beat) {
        const qint64 tick = beat * 96;
        // Without an accent, every beat, bar starts included, uses key 75 at velocity 127.
        if (accentVelocity && beat % beatsPerBar == 0)
            expected.append({ tick, 76, accentVelocity });
        else
            expected.append({ tick, 75, 127 });
        for (int offset : subOffsets)
            expected.append({ tick + offset, 33, subVelocity });
    }
    // The counts are compared before the element loop, so a missing or extra click fails here
    // instead of reading past the end.
    QCOMPARE(notes.size(), expected.size());
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const Note &n = notes.at(i);
        const Note &x = expected.at(i);
        // This compares field by field and names the first mismatching click with both sets of
        // values.
        if (n.tick != x.tick || n.key != x.key || n.velocity != x.velocity)
            QFAIL(qPrintable(QStringLiteral("click %1: tick %2 key %3 velocity %4, expected %5 %6 %7")
                                 .arg(i)
                                 .arg(n.tick)
                                 .arg(n.key)
                                 .arg(n.velocity)
                                 .arg(x.tick)
                                 .arg(x.key)
                                 .arg(x.velocity)));
    }
}

// The folder built here holds every template except index 5, to show that loading stops at the
// first absent name.
void TstClickTrack::load_missingTemplate_namesItAndKeepsTheOnesBefore()
{
    QTemporaryDir dir;
    const QStringList names = ClickTemplates::names();
    for (const QString &name : names) {
        if (name != QLatin1String("M01001512"))
            QVERIFY(QFile::copy(QStringLiteral(":/mid/%1.mid").arg(name), dir.filePath(name + QStringLiteral(".mid"))));
    }
    ClickTemplates t;
    // load takes a folder, and it reports the one name this folder lacks.
    QCOMPARE(t.load(dir.path()), QStringLiteral("M01001512"));
    // A partial load does not count as loaded.
    QVERIFY(!t.isLoaded());
    const ClickTemplates full = loadedTemplates();
    for (int i = 0; i < ClickTemplates::Count; ++i)
        QCOMPARE(t.at(i), i < 5 ? full.at(i) : QByteArray());
}

void TstClickTrack::patch_data()
{
    QTest::addColumn<int>("tempo");
    QTest::addColumn<QByteArray>("written");
    // The expected bytes are 60,000,000 divided by the tempo, truncated, as three big-endian
    // bytes: 120 gives 500000 = 0x07A120, and 280 gives 214285.7, truncated to 214285 = 0x03450D.
    QTest::newRow("120") << 120 << bytes({ 0x07, 0xA1, 0x20 });
    QTest::newRow("280") << 280 << bytes({ 0x03, 0x45, 0x0D });
    QTest::newRow("20") << 20 << bytes({ 0x2D, 0xC6, 0xC0 });
    // Tempo 4 gives 15,000,000 = 0xE4E1C0, still under the three-byte maximum 0xFFFFFF =
    // 16,777,215; tempo 3 would need 20,000,000, so it and anything slower are written as FF FF
    // FF.
    QTest::newRow("4: the slowest that fits") << 4 << bytes({ 0xE4, 0xE1, 0xC0 });
    QTest::newRow("3 clamps to the slowest representable") << 3 << bytes({ 0xFF, 0xFF, 0xFF });
    QTest::newRow("1 clamps to the slowest representable") << 1 << bytes({ 0xFF, 0xFF, 0xFF });
}

void TstClickTrack::patch()
{
    QFETCH(int, tempo);
    QFETCH(QByteArray, written);
    const QByteArray templ = loadedTemplates().bytes(ClickTemplates::SixEight, { true, true });
    const QByteArray out = ClickTrack::PatchTempo(templ, tempo);
    // This is the position of the three tempo bytes right after the first FF 51 03 in the
    // template.
    const qsizetype at = templ.indexOf(bytes({ 0xFF, 0x51, 0x03 })) + 3;
    // Patching never changes the length and keeps every byte before and after the three tempo
    // bytes.
    QCOMPARE(out.size(), templ.size());
    QCOMPARE(out.mid(at, 3).toHex(' '), written.toHex(' '));
    QCOMPARE(out.left(at), templ.left(at));
    QCOMPARE(out.mid(at + 3), templ.mid(at + 3));
}

void TstClickTrack::patch_tempo120_changesOnlyTheThreeTempoBytes()
{
    TestHome home;
    const ClickTemplates t = loadedTemplates();
    const QString work = home.file(QStringLiteral("work.mid"));
    // Default ClickChoices in 4/4, with no accent and no subdivision, selects M01100512, which is
    // compared below.
    QVERIFY(ClickTrack::BuildClickTrack(t, QStringLiteral("4/4"), 120, {}, work).ok());
    const QByteArray written = readFile(work);
    const QByteArray templ = readFile(QStringLiteral(":/mid/M01100512.mid"));
    QCOMPARE(written.size(), templ.size());
    QList<qsizetype> differ;
    for (qsizetype i = 0; i < templ.size(); ++i) {
        if (written.at(i) != templ.at(i))
            differ << i;
    }
    const qsizetype at = templ.indexOf(bytes({ 0xFF, 0x51, 0x03 })) + 3;
    // Exactly the three tempo bytes may differ, and the template's own tempo is not already 120.
    QCOMPARE(differ, (QList<qsizetype> { at, at + 1, at + 2 }));
    QCOMPARE(written.mid(at, 3).toHex(' '), QByteArray("07 a1 20"));
}

void TstClickTrack::patch_everyTempoEventAndNothingElse()
{
    // Two tempo events, one split across the end of the data, and a near miss.
    const QByteArray source = bytes({ 0xFF, 0x51, 0x03, 1, 2, 3, 0x00, 0xFF, 0x51, 0x02, 4, 5, 6, 0xFF, 0x51, 0x03,
        0xFF, 0x51, 0x03, 0xFF, 0x51, 0x03, 9 });
    // Trace: the marker at 0 has bytes 3-5 replaced, and FF 51 02 at 7 has the wrong length byte
    // and stays. The markers at 13 and 16 fill bytes 16-18 and 19-21, so markers are found in the
    // input even where an earlier patch overwrites them. The marker at 19 leaves room for only
    // byte 22, which gets the first tempo byte 07.
    const QByteArray out = ClickTrack::PatchTempo(source, 120);
    QCOMPARE(out.toHex(' '),
        bytes({ 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x51, 0x02, 4, 5, 6, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                  0x07, 0xA1, 0x20, 0x07 })
            .toHex(' '));
    // An empty input gives an empty output.
    QCOMPARE(ClickTrack::PatchTempo(QByteArray(), 120), QByteArray());
}

void TstClickTrack::build_writesWorkMidAtomically_unknownMeasureWritesEmptyFile_data()
{
    QTest::addColumn<QString>("measure");
    QTest::addColumn<bool>("accent");
    QTest::addColumn<bool>("subdivision");
    QTest::addColumn<QString>("templateName"); // empty: an empty file
    // A measure selects its template together with the accent and subdivision choices; only 3/4,
    // 4/4 and 6/8 are known.
    QTest::newRow("3/4 accent") << "3/4" << true << false << "M01001512";
    QTest::newRow("6/8 both") << "6/8" << true << true << "M01211512";
    QTest::newRow("4/4 subdivision") << "4/4" << false << true << "M01110512";
    QTest::newRow("2/4") << "2/4" << false << false << "";
    QTest::newRow("empty") << "" << true << true << "";
    // A trailing blank is not trimmed, so "4/4 " is an unknown measure.
    QTest::newRow("4/4 with a blank") << "4/4 " << false << false << "";
}

void TstClickTrack::build_writesWorkMidAtomically_unknownMeasureWritesEmptyFile()
{
    QFETCH(QString, measure);
    QFETCH(bool, accent);
    QFETCH(bool, subdivision);
    QFETCH(QString, templateName);
    TestHome home;
    const QString work = home.file(QStringLiteral("work.mid"));
    QFile old(work);
    // An earlier, longer work.mid shows that the new file replaces it entirely; on an unknown
    // measure it is cut to zero bytes instead of being left in place.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("an earlier, longer click track") > 0);
    old.close();

    const ClickTrack::BuildResult r
        = ClickTrack::BuildClickTrack(loadedTemplates(), measure, 96, ClickChoices { accent, subdivision }, work);
    // The result reports the target path for every outcome.
    QCOMPARE(r.path, work);
    // Only work.mid remains in the home folder, so no temporary file is left behind.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList { QStringLiteral("work.mid") });
    if (templateName.isEmpty()) {
        QCOMPARE(r.outcome, ClickTrack::BuildResult::UnknownMeasure);
        QCOMPARE(QFileInfo(work).size(), 0);
    } else {
        QCOMPARE(r.outcome, ClickTrack::BuildResult::Written);
        const QByteArray templ = readFile(QStringLiteral(":/mid/") + templateName + QStringLiteral(".mid"));
        QCOMPARE(readFile(work), ClickTrack::PatchTempo(templ, 96));
    }
}

void TstClickTrack::build_unwritablePath_isReported()
{
    TestHome home;
    // A file in a folder that does not exist cannot be created; the build reports WriteFailed with
    // a non-empty error text.
    const ClickTrack::BuildResult r = ClickTrack::BuildClickTrack(
        loadedTemplates(), QStringLiteral("4/4"), 120, {}, home.file(QStringLiteral("no such folder/work.mid")));
    QCOMPARE(r.outcome, ClickTrack::BuildResult::WriteFailed);
    QVERIFY(!r.error.isEmpty());
}

void TstClickTrack::command_data()
{
    QTest::addColumn<QStringList>("args"); // after --home
    // The exit code is 0 when written, 1 for an unknown measure (an empty file is still written)
    // and 2 for usage errors.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("templateName"); // "-": no file; empty: an empty file
    // This is the tempo the written file must carry; it is unused when nothing valid is written.
    QTest::addColumn<int>("tempo");
    QTest::newRow("4/4") << QStringList { "click-track", "--tempo", "120", "--measure", "4/4" } << 0 << "M01100512"
                         << 120;
    // Options may come in any order, and --accent and --subdivision take no value.
    QTest::newRow("3/4 accent subdivision")
        << QStringList { "click-track", "--measure", "3/4", "--subdivision", "--tempo", "280", "--accent" } << 0
        << "M01011512" << 280;
    QTest::newRow("6/8 to a file") << QStringList { "click-track", "--tempo", "60", "--measure", "6/8", "-o",
        "out.mid" } << 0 << "M01200512"
                                   << 60;
    QTest::newRow("unknown measure") << QStringList { "click-track", "--tempo", "120", "--measure", "2/4" } << 1 << ""
                                     << 0;
    // The usage-error rows cover a missing, zero or non-numeric tempo, a missing measure or
    // measure value, and an unknown option.
    QTest::newRow("no tempo") << QStringList { "click-track", "--measure", "4/4" } << 2 << "-" << 0;
    QTest::newRow("tempo 0") << QStringList { "click-track", "--tempo", "0", "--measure", "4/4" } << 2 << "-" << 0;
    QTest::newRow("tempo not a number") << QStringList { "click-track", "--tempo", "fast", "--measure", "4/4" } << 2
                                        << "-" << 0;
    QTest::newRow("no measure") << QStringList { "click-track", "--tempo", "120" } << 2 << "-" << 0;
    QTest::newRow("measure without value")
        << QStringList { "click-track", "--tempo", "120", "--measure" } << 2 << "-" << 0;
    QTest::newRow("unknown option") << QStringList { "click-track", "--tempo", "120", "--measure", "4/4", "--loud" }
                                    << 2 << "-" << 0;
}

void TstClickTrack::command()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, templateName);
    QFETCH(int, tempo);
    TestHome home;
    // The value of -o is moved into the test home, so output never lands in the working directory.
    const qsizetype o = args.indexOf(QStringLiteral("-o"));
    if (o >= 0)
        args[o + 1] = home.file(args.at(o + 1));
    // Without -o the command writes work.mid in the home folder.
    const QString file = o >= 0 ? args.at(o + 1) : home.file(QStringLiteral("work.mid"));

    // --home goes first, so every run uses the temporary home.
    const Run r = Quorvelctl::run(QStringList { QStringLiteral("--home"), home.path() } + args);
    QCOMPARE(r.exitCode, status);
    if (templateName == QLatin1String("-")) {
        // Usage errors print usage to stderr and create nothing in the home, not even the output
        // file.
        QVERIFY(r.err.contains("Usage:"));
        QVERIFY(QDir(home.path()).isEmpty());
        return;
    }
    QVERIFY(QFileInfo::exists(file));
    // For an unknown measure the file exists but is empty, stdout stays silent and stderr names
    // the rejected measure.
    if (templateName.isEmpty()) {
        QCOMPARE(QFileInfo(file).size(), 0);
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.contains("2/4"));
        return;
    }
    // On success, stdout is exactly the absolute path of the written file followed by a newline.
    QCOMPARE(r.out, QFileInfo(file).absoluteFilePath().toUtf8() + '\n');
    const QByteArray templ = readFile(QStringLiteral(":/mid/") + templateName + QStringLiteral(".mid"));
    QCOMPARE(readFile(file), ClickTrack::PatchTempo(templ, tempo));
}

QTEST_GUILESS_MAIN(TstClickTrack)
#include "tst_clicktrack.moc"
