// SPDX-License-Identifier: MIT
#include "metronome/MidiSequence.h"

#include <algorithm>

namespace {

// An event paired with its track tick, kept until the tempo map turns the tick into a time; the
// sort orders events by this tick.
struct Timed
{
    qint64 tick;
    MidiSequence::Event event;
};

// A Set Tempo change: from `tick` on, each tick adds `microseconds` to the tick-microsecond time.
struct Tempo
{
    qint64 tick;
    qint64 microseconds;
};

// Reads one chunk's body within [from, to), so no read crosses into the next chunk; a read that
// would pass the end reports false and leaves the position where it was.
class Reader
{
public:
    Reader(const QByteArray &bytes, qsizetype from, qsizetype to)
        : m_bytes(bytes)
        , m_pos(from)
        , m_end(to)
    { }

    bool atEnd() const { return m_pos >= m_end; }
    bool byte(quint8 &out)
    {
        if (m_pos >= m_end)
            return false;
        out = quint8(m_bytes[m_pos++]);
        return true;
    }
    bool skip(qint64 count)
    {
        // A negative or oversized length taken from the file fails here, so the position never
        // leaves the chunk.
        if (count < 0 || count > m_end - m_pos)
            return false;
        m_pos += count;
        return true;
    }
    // A variable-length quantity: at most four bytes.
    bool varLen(qint64 &out)
    {
        out = 0;
        // Each byte gives seven bits, and a set high bit means more bytes follow; four bytes give
        // at most 28 bits, and a fourth byte that still asks for more fails below.
        for (int i = 0; i < 4; ++i) {
            quint8 b;
            if (!byte(b))
                return false;
            out = (out << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    qsizetype pos() const { return m_pos; }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos;
    qsizetype m_end;
};

// There is no bounds check here: each caller has already made sure `size` bytes exist at `at` (the
// 14-byte header check, the 8 bytes before a chunk, the tempo data just skipped).
quint32 bigEndian(const QByteArray &bytes, qsizetype at, int size)
{
    quint32 v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | quint8(bytes[at + i]);
    return v;
}

// Far beyond any song, and small enough that ticks times a tempo stay exact.
constexpr qint64 MaxTick = qint64(1) << 36;

// Data bytes of a channel message by its status.
int dataBytes(quint8 status)
{
    // Program change (Cx) and channel pressure (Dx) carry one data byte; every other channel
    // status carries two.
    const quint8 kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

} // namespace

MidiSequence MidiSequence::leading(qint64 length) const
{
    MidiSequence part;
    part.m_division = m_division;
    // Only events strictly before the cut are kept, so a click exactly at the end of a count-in is
    // not part of it.
    part.m_length = std::min(length, m_length);
    for (const Event &e : m_events) {
        if (e.time < part.m_length)
            part.m_events.push_back(e);
    }
    return part;
}

bool MidiSequence::fail(const QString &why)
{
    // The division keeps the value read from the header; events and length are emptied, so a
    // failed sequence has nothing to play.
    m_error = why;
    m_events.clear();
    m_length = 0;
    return false;
}

bool MidiSequence::parse(const QByteArray &bytes)
{
    m_error.clear();
    m_events.clear();
    m_length = 0;
    m_division = 0;

    if (bytes.size() < 14 || !bytes.startsWith("MThd"))
        return fail(QStringLiteral("not a MIDI file"));
    const quint32 headerLength = bigEndian(bytes, 4, 4);
    const quint32 format = bigEndian(bytes, 8, 2);
    const quint32 trackCount = bigEndian(bytes, 10, 2);
    const quint32 division = bigEndian(bytes, 12, 2);
    // Format 2, a zero division and SMPTE timing (the high bit of the division) are refused, so
    // ticks are always fractions of a quarter note.
    if (headerLength < 6 || format > 1 || division == 0 || (division & 0x8000))
        return fail(QStringLiteral("unsupported MIDI header"));
    m_division = int(division);

    std::vector<Timed> timed;
    std::vector<Tempo> tempos;
    qint64 endTick = 0;
    // Starting after the stated header length skips any header bytes beyond the six read here.
    qsizetype pos = 8 + qsizetype(headerLength);
    quint32 tracksRead = 0;
    while (tracksRead < trackCount) {
        // When there are fewer MTrk chunks than the header promises, parsing fails here; a chunk
        // of another kind uses up bytes but does not count as a track.
        if (pos < 0 || bytes.size() - pos < 8)
            return fail(QStringLiteral("missing track"));
        const quint32 chunkLength = bigEndian(bytes, pos + 4, 4);
        const bool isTrack = bytes.mid(pos, 4) == "MTrk";
        const qsizetype body = pos + 8;
        if (qint64(chunkLength) > bytes.size() - body)
            return fail(QStringLiteral("truncated chunk"));
        // The position moves to the end of the chunk before the body is read, so a track that
        // stops at End of Track still resumes at the next chunk.
        pos = body + qsizetype(chunkLength);
        if (!isTrack)
            continue; // chunks of other kinds are skipped
        ++tracksRead;

        Reader r(bytes, body, pos);
        qint64 tick = 0;
        quint8 running = 0;
        while (!r.atEnd()) {
            qint64 delta;
            quint8 status;
            if (!r.varLen(delta) || !r.byte(status))
                return fail(QStringLiteral("truncated event"));
            tick += delta;
            if (tick > MaxTick)
                return fail(QStringLiteral("track too long"));
            if (status == 0xFF) {
                quint8 type;
                qint64 length;
                if (!r.byte(type) || !r.varLen(length))
                    return fail(QStringLiteral("truncated meta event"));
                const qsizetype data = r.pos();
                if (!r.skip(length))
                    return fail(QStringLiteral("truncated meta event"));
                // Meta and system exclusive events cancel running status, so a data byte that
                // follows one of them fails as a data byte without status.
                running = 0;
                if (type == 0x51 && length == 3) {
                    const qint64 us = bigEndian(bytes, data, 3);
                    if (us > 0)
                        tempos.push_back({ tick, us });
                } else if (type == 0x2F) {
                    // Bytes after End of Track in the same chunk are ignored; the tick reached
                    // here becomes the track's end.
                    break;
                }
                continue;
            }
            if (status == 0xF0 || status == 0xF7) {
                qint64 length;
                if (!r.varLen(length) || !r.skip(length))
                    return fail(QStringLiteral("truncated system exclusive event"));
                running = 0;
                continue;
            }
            Event e;
            if (status < 0x80) { // running status: this byte is the first data byte
                if (!running)
                    return fail(QStringLiteral("data byte without status"));
                e.status = running;
                e.data1 = status;
            } else if (status < 0xF0) {
                e.status = running = status;
                if (!r.byte(e.data1))
                    return fail(QStringLiteral("truncated channel event"));
            } else {
                return fail(QStringLiteral("unexpected system message"));
            }
            if (dataBytes(e.status) == 2 && !r.byte(e.data2))
                return fail(QStringLiteral("truncated channel event"));
            // With only one data byte, data2 stays 0, so this check covers only the bytes actually
            // read.
            if ((e.data1 | e.data2) & 0x80)
                return fail(QStringLiteral("bad data byte"));
            timed.push_back({ tick, e });
        }
        // The longest track sets the song's length: endTick is the latest final tick among all
        // tracks.
        endTick = std::max(endTick, tick);
    }

    // Events of the same tick keep their track and file order.
    std::stable_sort(timed.begin(), timed.end(), [](const Timed &a, const Timed &b) { return a.tick < b.tick; });
    // When two tempo changes share a tick, timeAt applies both with no ticks between them, so the
    // later one in file order wins.
    std::stable_sort(tempos.begin(), tempos.end(), [](const Tempo &a, const Tempo &b) { return a.tick < b.tick; });

    // Walk the tempo map once: time(tick) = time(last change) + ticks since then * tempo.
    size_t nextTempo = 0;
    qint64 tempo = 500000; // the default of the format: 120 beats per minute
    qint64 mapTick = 0;
    qint64 mapTime = 0;
    // timeAt keeps its place in the tempo map and only moves forward, so it must get ticks in
    // nondecreasing order: the sorted events first, then endTick, which no event's tick exceeds.
    const auto timeAt = [&](qint64 tick) {
        while (nextTempo < tempos.size() && tempos[nextTempo].tick <= tick) {
            mapTime += (tempos[nextTempo].tick - mapTick) * tempo;
            mapTick = tempos[nextTempo].tick;
            tempo = tempos[nextTempo].microseconds;
            ++nextTempo;
        }
        return mapTime + (tick - mapTick) * tempo;
    };
    m_events.reserve(timed.size());
    for (Timed &t : timed) {
        // Example: with division 480, no tempo event and tick 960, the time is 960 × 500000 =
        // 480000000 tick-microseconds, which seconds() turns into 480000000 / 480 / 1e6 = 1 s.
        t.event.time = timeAt(t.tick);
        m_events.push_back(t.event);
    }
    m_length = timeAt(endTick);
    return true;
}
