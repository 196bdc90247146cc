// SPDX-License-Identifier: MIT
// The metronome's playback: click tracks rendered through FluidSynth with the
// General MIDI soundfont, pulled offline exactly as an audio device would pull
// them, and the clicks found in the audio.
#include "testsupport/ClickOnsets.h"
#include "testsupport/TestHome.h"

#include "metronome/ClickPlayer.h"
#include "metronome/ClickTrack.h"
#include "metronome/Metronome.h"
#include "metronome/MidiSequence.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

// Frames in one synthesizer block, used as the timing tolerance for every onset check below.
constexpr int Block = ClickPlayer::BlockFrames;

// Renders `seconds` in pieces of an odd size (so pieces and synthesizer blocks
// do not line up) and returns the clicks found, counted from the first frame.
ClickOnsets render(ClickPlayer &player, double seconds, double *peak = nullptr, double skipSeconds = 0)
{
    const int rate = player.sampleRate();
    ClickOnsets onsets(rate);
    // Pieces of at most 1000 frames, which do not line up with the synthesizer's blocks.
    std::vector<float> left(1000), right(1000);
    const qint64 total = qint64(seconds * rate);
    const qint64 skip = qint64(skipSeconds * rate);
    double loudest = 0;
    for (qint64 done = 0; done < total;) {
        // The last piece is shorter when the total is not a multiple of 1000.
        const int n = int(std::min<qint64>(1000, total - done));
        player.render(left.data(), right.data(), n);
        onsets.feed(left.data(), right.data(), n);
        for (int i = 0; i < n; ++i) {
            // Frames before skipSeconds are left out of the peak, so a click already fading out
            // when rendering starts does not count.
            if (done + i >= skip)
                loudest = std::max<double>(loudest, std::fabs(left[i]) + std::fabs(right[i]));
        }
        done += n;
    }
    if (peak)
        *peak = loudest;
    return onsets;
}

// Frames per beat at the tempo a click track holds: 60 000 000 div tempo
// microseconds per quarter note.
double framesPerBeat(int tempo, int rate)
{
    // The tempo becomes whole microseconds per quarter note before scaling to frames, e.g. tempo
    // 97 gives 60000000 / 97 = 618556 µs, so at 48000 frames per second a beat is 29690.688
    // frames.
    return double(60000000 / tempo) * rate / 1e6;
}

// Every onset within one synthesizer block of first + k * period.
QString offGrid(const std::vector<qint64> &onsets, double period)
{
    for (size_t k = 0; k < onsets.size(); ++k) {
        // Errors are measured from the first onset, so a delay that every click shares cancels
        // out.
        const double error = double(onsets[k] - onsets[0]) - double(k) * period;
        if (std::fabs(error) > Block)
            return QStringLiteral("click %1 is %2 frames off the grid").arg(k).arg(error);
    }
    return {};
}

QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// One bar of four clicks at 120 beats per minute, End of Track closing the bar.
QByteArray oneBar()
{
    QByteArray track = bytes({ 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20 });
    for (int beat = 0; beat < 4; ++beat)
        track += bytes({ beat ? 0x5C : 0x00, 0x99, 75, 127, 0x04, 0x89, 75, 0 });
    track += bytes({ 0x5C, 0xFF, 0x2F, 0x00 });
    return bytes({ 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, int(track.size()) })
        + track;
}

} // namespace

class TstClickPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void clicks_areSixtyOverTempoSecondsApart_data();
    void clicks_areSixtyOverTempoSecondsApart();
    void subdivision_clicksFallBetweenTheBeats_data();
    void subdivision_clicksFallBetweenTheBeats();
    void loop_nextPassFollowsWithoutGap_andKeepsTime();
    void stop_silencesAtOnce_andPlayStartsAgain();
    void newRequest_restartsAtOnceAtTheNewTempo();
    void tempoZeroOrUnknownMeasure_stopsAndStaysSilent_data();
    void tempoZeroOrUnknownMeasure_stopsAndStaysSilent();
    void brokenFiles_areRefusedWithoutPlaying_data();
    void brokenFiles_areRefusedWithoutPlaying();
    void deviceOutput_withOrWithoutSoundCard_neitherCrashesNorHangs();
    void countIn_barsOfAccentedClicks_thenTheLoopOnTheSameGrid_data();
    void countIn_barsOfAccentedClicks_thenTheLoopOnTheSameGrid();
};

void TstClickPlayer::initTestCase()
{
    // Without the soundfont no test can render clicks, so the whole run fails at once.
    if (ClickPlayer::soundFontPath().isEmpty())
        QFAIL("the General MIDI soundfont (fluid-soundfont-gm) is not installed");
}

void TstClickPlayer::clicks_areSixtyOverTempoSecondsApart_data()
{
    QTest::addColumn<QString>("measure");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<bool>("accent");
    QTest::addColumn<int>("beats");
    QTest::newRow("4/4 at 120") << "4/4" << 120 << false << 12;
    QTest::newRow("3/4 at 97, accented") << "3/4" << 97 << true << 10;
    QTest::newRow("6/8 at 280") << "6/8" << 280 << false << 20;
    QTest::newRow("4/4 at 20") << "4/4" << 20 << false << 4;
}

void TstClickPlayer::clicks_areSixtyOverTempoSecondsApart()
{
    QFETCH(QString, measure);
    QFETCH(int, tempo);
    QFETCH(bool, accent);
    QFETCH(int, beats);
    TestHome home;
    Metronome metronome(home.path(), ClickPlayer::Output::Offline);
    // loadTemplates returns no problems when the templates load.
    QVERIFY(metronome.loadTemplates().isEmpty());
    // The first choice follows the accent column; the second, which turns on the subdivision
    // clicks in the subdivision test, stays off.
    metronome.setChoices({ accent, false });
    metronome.play(tempo, measure);
    QVERIFY(metronome.isPlaying());
    // play writes the click track to the work file before playing it.
    QVERIFY(QFileInfo(metronome.workFile()).size() > 0);

    const int rate = metronome.player().sampleRate();
    const double period = framesPerBeat(tempo, rate);
    // Up to half a beat after the last expected click.
    const ClickOnsets found = render(metronome.player(), (beats - 0.5) * period / rate);
    QCOMPARE(int(found.onsets.size()), beats);
    // The first click comes with the first block: the soundfont's click starts
    // a few hundredths of a beat into its sample.
    QVERIFY2(found.onsets[0] < 4 * Block, qPrintable(QString::number(found.onsets[0])));
    const QString off = offGrid(found.onsets, period);
    QVERIFY2(off.isEmpty(), qPrintable(off));
}

void TstClickPlayer::subdivision_clicksFallBetweenTheBeats_data()
{
    QTest::addColumn<QString>("measure");
    QTest::addColumn<QList<double>>("positions"); // within a beat
    QTest::newRow("4/4: eighths") << "4/4" << QList<double> { 0, 0.5 };
    QTest::newRow("3/4: triplets") << "3/4" << QList<double> { 0, 1.0 / 3, 2.0 / 3 };
    QTest::newRow("6/8: three to a pulse") << "6/8" << QList<double> { 0, 1.0 / 3, 2.0 / 3 };
}

void TstClickPlayer::subdivision_clicksFallBetweenTheBeats()
{
    QFETCH(QString, measure);
    QFETCH(QList<double>, positions);
    TestHome home;
    Metronome metronome(home.path(), ClickPlayer::Output::Offline);
    QVERIFY(metronome.loadTemplates().isEmpty());
    metronome.setChoices({ false, true });
    metronome.play(60, measure);
    const int rate = metronome.player().sampleRate();
    const double period = framesPerBeat(60, rate);
    // At 60 beats per minute, 3.9 s holds four beats, so every beat's clicks and subdivisions are
    // found.
    const ClickOnsets found = render(metronome.player(), 3.9);
    QCOMPARE(found.onsets.size(), size_t(4 * positions.size()));
    for (size_t i = 0; i < found.onsets.size(); ++i) {
        // Click i falls in beat i / positions.size() at its share of the beat, e.g. in 3/4 click 4
        // expects beat 1 plus a third.
        const double expected
            = double(found.onsets[0]) + (double(i / positions.size()) + positions.at(i % positions.size())) * period;
        // The quiet subdivision click's sample starts sooner than the beat's: two blocks of room.
        QVERIFY2(std::fabs(double(found.onsets[i]) - expected) <= 2 * Block,
            qPrintable(QStringLiteral("click %1 at %2, expected %3").arg(i).arg(found.onsets[i]).arg(expected)));
    }
}

void TstClickPlayer::loop_nextPassFollowsWithoutGap_andKeepsTime()
{
    MidiSequence bar;
    QVERIFY2(bar.parse(oneBar()), qPrintable(bar.error()));
    // Four beats at 120 last 2.0 s.
    QCOMPARE(bar.seconds(bar.length()), 2.0);
    ClickPlayer player(ClickPlayer::Output::Offline);
    QVERIFY(player.play(bar));
    // Five and a half passes of a bar of four: 22 clicks half a second apart.
    const ClickOnsets found = render(player, 10.9);
    QCOMPARE(found.onsets.size(), size_t(22));
    const QString off = offGrid(found.onsets, 0.5 * player.sampleRate());
    QVERIFY2(off.isEmpty(), qPrintable(off));
    QVERIFY(player.isPlaying());
}

void TstClickPlayer::stop_silencesAtOnce_andPlayStartsAgain()
{
    TestHome home;
    Metronome metronome(home.path(), ClickPlayer::Output::Offline);
    QVERIFY(metronome.loadTemplates().isEmpty());
    metronome.play(120, QStringLiteral("4/4"));
    // Clicks at 0, 0.5 and 1.0 s fit in 1.1 s.
    QCOMPARE(render(metronome.player(), 1.1).onsets.size(), size_t(3));

    metronome.stop();
    QVERIFY(!metronome.isPlaying());
    double peak = 1;
    // The sounding click fades out within a few milliseconds.
    QCOMPARE(render(metronome.player(), 2.0, &peak, 0.01).onsets.size(), size_t(0));
    QCOMPARE(peak, 0.0);

    metronome.play(120, QStringLiteral("4/4"));
    QVERIFY(metronome.isPlaying());
    const ClickOnsets again = render(metronome.player(), 1.1);
    QCOMPARE(again.onsets.size(), size_t(3));
    // After stop, a new play starts its grid again at the first block.
    QVERIFY(again.onsets[0] < 4 * Block);
}

void TstClickPlayer::newRequest_restartsAtOnceAtTheNewTempo()
{
    TestHome home;
    Metronome metronome(home.path(), ClickPlayer::Output::Offline);
    QVERIFY(metronome.loadTemplates().isEmpty());
    metronome.play(60, QStringLiteral("4/4"));
    // At 60 beats per minute, 0.7 s lies between the first and second clicks.
    render(metronome.player(), 0.7); // mid-beat
    metronome.play(150, QStringLiteral("3/4"));
    const int rate = metronome.player().sampleRate();
    const ClickOnsets found = render(metronome.player(), 2.2);
    // At 150 beats per minute the clicks are 0.4 s apart, so those at 0 to 2.0 s give 6.
    QCOMPARE(found.onsets.size(), size_t(6)); // 0.4 s apart from the restart
    QVERIFY(found.onsets[0] < 4 * Block);
    const QString off = offGrid(found.onsets, framesPerBeat(150, rate));
    QVERIFY2(off.isEmpty(), qPrintable(off));
}

void TstClickPlayer::tempoZeroOrUnknownMeasure_stopsAndStaysSilent_data()
{
    QTest::addColumn<int>("tempo");
    QTest::addColumn<QString>("measure");
    QTest::addColumn<qint64>("workSize"); // -1: work.mid as it was
    // Tempo 0 leaves the work file as it was, while a measure without a template empties it.
    QTest::newRow("tempo 0") << 0 << "4/4" << qint64(-1);
    QTest::newRow("2/4") << 120 << "2/4" << qint64(0);
    QTest::newRow("no measure") << 120 << "" << qint64(0);
}

void TstClickPlayer::tempoZeroOrUnknownMeasure_stopsAndStaysSilent()
{
    QFETCH(int, tempo);
    QFETCH(QString, measure);
    QFETCH(qint64, workSize);
    TestHome home;
    Metronome metronome(home.path(), ClickPlayer::Output::Offline);
    QVERIFY(metronome.loadTemplates().isEmpty());
    // Something must be sounding first, so the test shows the bad request silences it.
    metronome.play(120, QStringLiteral("6/8"));
    render(metronome.player(), 0.3);
    const qint64 before = QFileInfo(metronome.workFile()).size();

    metronome.play(tempo, measure);
    QVERIFY(!metronome.isPlaying());
    double peak = 1;
    QCOMPARE(render(metronome.player(), 1.0, &peak, 0.01).onsets.size(), size_t(0));
    QCOMPARE(peak, 0.0);
    QCOMPARE(QFileInfo(metronome.workFile()).size(), workSize < 0 ? before : workSize);
}

void TstClickPlayer::brokenFiles_areRefusedWithoutPlaying_data()
{
    // Each row is a damaged or foreign file built from oneBar() that parse must refuse.
    QTest::addColumn<QByteArray>("file");
    const QByteArray bar = oneBar();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header only") << bar.left(14);
    QTest::newRow("cut in a track") << bar.left(bar.size() - 9);
    QTest::newRow("track longer than the file") << bar.left(22) + bar.mid(22, 10);
    QTest::newRow("timecode division") << bar.left(12) + bytes({ 0xE7, 0x28 }) + bar.mid(14);
    QTest::newRow("format 2") << bar.left(9) + bytes({ 2 }) + bar.mid(10);
    QTest::newRow("data byte first") << bar.left(22) + bytes({ 0x00, 0x40, 0x40 }) + bar.mid(22);
    QTest::newRow("not MIDI") << QByteArray("RIFF....WAVEfmt ");
}

void TstClickPlayer::brokenFiles_areRefusedWithoutPlaying()
{
    QFETCH(QByteArray, file);
    MidiSequence sequence;
    // A refused file leaves an error text, and the player will not start on the sequence.
    QVERIFY(!sequence.parse(file));
    QVERIFY(!sequence.error().isEmpty());
    ClickPlayer player(ClickPlayer::Output::Offline);
    QVERIFY(!player.play(sequence));
    QVERIFY(!player.isPlaying());
}

void TstClickPlayer::deviceOutput_withOrWithoutSoundCard_neitherCrashesNorHangs()
{
    // On a machine without audio output the device does not open: the
    // metronome is on, and silent.
    TestHome home;
    // No output argument is given, so the player tries a real audio device.
    Metronome metronome(home.path());
    QVERIFY(metronome.loadTemplates().isEmpty());
    metronome.warmUp();
    metronome.play(200, QStringLiteral("4/4"));
    QVERIFY(metronome.isPlaying());
    // Gives the device side 50 ms to run before the next request.
    QTest::qWait(50);
    metronome.play(100, QStringLiteral("3/4"));
    QVERIFY(metronome.isPlaying());
    metronome.stop();
    QVERIFY(!metronome.isPlaying());
    // The test expects no device to be open after stop.
    QVERIFY(!metronome.player().hasDevice());
}

QTEST_GUILESS_MAIN(TstClickPlayer)
#include "tst_clickplayer.moc"

void TstClickPlayer::countIn_barsOfAccentedClicks_thenTheLoopOnTheSameGrid_data()
{
    QTest::addColumn<QString>("measure");
    QTest::addColumn<int>("bars");
    QTest::addColumn<int>("clicksPerBar");
    QTest::newRow("4/4, one bar") << "4/4" << 1 << 4;
    QTest::newRow("3/4, two bars") << "3/4" << 2 << 3;
    QTest::newRow("6/8, two bars") << "6/8" << 2 << 2;
}

void TstClickPlayer::countIn_barsOfAccentedClicks_thenTheLoopOnTheSameGrid()
{
    QFETCH(QString, measure);
    QFETCH(int, bars);
    QFETCH(int, clicksPerBar);
    TestHome home;
    Metronome metronome(home.path(), ClickPlayer::Output::Offline);
    QVERIFY(metronome.loadTemplates().isEmpty());

    // The count-in itself: its bars of clicks, the first of each bar accented.
    const MidiSequence countIn = ClickTrack::countIn(metronome.templates(), measure, 120, bars);
    QList<int> notes;
    for (const MidiSequence::Event &e : countIn.events()) {
        // Only note-on events with a velocity above zero count as clicks; in MIDI a note-on with
        // velocity zero ends a note.
        if ((e.status & 0xF0) == 0x90 && e.data2 > 0)
            notes << e.data1;
    }
    QCOMPARE(int(notes.size()), bars * clicksPerBar);
    for (int i = 0; i < notes.size(); ++i)
        QCOMPARE(notes.at(i), i % clicksPerBar == 0 ? 76 : 75);
    // Each click takes half a second at 120 beats per minute.
    QCOMPARE(countIn.seconds(countIn.length()), bars * clicksPerBar * 0.5);
    // A measure with no template gives an empty count-in.
    QVERIFY(ClickTrack::countIn(metronome.templates(), QStringLiteral("5/4"), 120, 1).events().empty());

    // Played: the count-in, then the song's loop without a gap, one grid throughout.
    metronome.setChoices({false, false});
    metronome.setCountInBars(bars);
    metronome.play(120, measure);
    QVERIFY(metronome.isPlaying());
    const int rate = metronome.player().sampleRate();
    // The count-in clicks are followed by six clicks of the song's loop.
    const int total = bars * clicksPerBar + 6;
    // E.g. 3/4 with two bars gives 12 clicks, rendered for 11.5 half seconds, 5.75 s.
    const ClickOnsets found = render(metronome.player(), (total - 0.5) * 0.5);
    QCOMPARE(int(found.onsets.size()), total);
    QVERIFY(found.onsets[0] < 4 * Block);
    // The count-in and the loop share one grid with no gap between them.
    const QString off = offGrid(found.onsets, framesPerBeat(120, rate));
    QVERIFY2(off.isEmpty(), qPrintable(off));
}
