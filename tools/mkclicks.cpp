// SPDX-License-Identifier: MIT
// Writes the twelve click-track templates of the metronome as Standard MIDI
// Files into the folder given on the command line; the build embeds them.
//   mkclicks OUTDIR
//
// Every template: format 1, two tracks, 96 ticks per quarter note.
//   Track 0: tempo (a placeholder the program patches), [key signature],
//            time signature, End of Track.
//   Track 1: channel 10 set-up (bank 0/0, program 0, name "Untitled",
//            volume 127, pan 64), then the clicks: each a note-on and its
//            note-off 4 ticks later, End of Track at the end of the last bar.
// Names: "M01" + measure digit (0 3/4, 1 4/4, 2 6/8) + subdivision digit +
// accent digit + "512".
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int Division = 96;
constexpr int NoteLength = 4;
constexpr uint8_t Channel10 = 9;
constexpr uint8_t NormalNote = 75, AccentNote = 76, SubdivisionNote = 33;

void put16(Bytes &b, unsigned v)
{
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

void put32(Bytes &b, uint32_t v)
{
    put16(b, v >> 16);
    put16(b, v & 0xFFFF);
}

void putVarLen(Bytes &b, uint32_t v)
{
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = uint8_t(v & 0x7F);
        v >>= 7;
    } while (v);
    while (n > 1)
        b.push_back(groups[--n] | 0x80);
    b.push_back(groups[0]);
}

// One track's events written with delta times from absolute ticks (in order).
class Track
{
public:
    void event(uint32_t tick, std::initializer_list<uint8_t> bytes)
    {
        putVarLen(m_data, tick - m_tick);
        m_tick = tick;
        m_data.insert(m_data.end(), bytes);
    }
    void meta(uint32_t tick, uint8_t type, const Bytes &payload)
    {
        putVarLen(m_data, tick - m_tick);
        m_tick = tick;
        m_data.push_back(0xFF);
        m_data.push_back(type);
        putVarLen(m_data, uint32_t(payload.size()));
        m_data.insert(m_data.end(), payload.begin(), payload.end());
    }
    void note(uint32_t tick, uint8_t key, uint8_t velocity)
    {
        event(tick, { uint8_t(0x90 | Channel10), key, velocity });
        event(tick + NoteLength, { uint8_t(0x80 | Channel10), key, 0 });
    }
    void endOfTrack(uint32_t tick) { meta(tick, 0x2F, {}); }
    void appendTo(Bytes &file) const
    {
        file.insert(file.end(), { 'M', 'T', 'r', 'k' });
        put32(file, uint32_t(m_data.size()));
        file.insert(file.end(), m_data.begin(), m_data.end());
    }

private:
    Bytes m_data;
    uint32_t m_tick = 0;
};

enum Measure { ThreeFour = 0, FourFour = 1, SixEight = 2 };

struct Grid
{
    int beats; // clicks on the beat (pulses in 6/8)
    int beatsPerBar; // for the accent and the length of the last bar
    uint8_t accentVelocity;
    std::vector<int> subdivisionOffsets; // ticks after each beat
    uint8_t subdivisionVelocity;
};

Grid gridOf(Measure m, bool subdivision)
{
    switch (m) {
    case FourFour:
        return { 2048, 4, 127, { 48 }, 35 };
    case ThreeFour:
        return { subdivision ? 1536 : 2048, 3, uint8_t(subdivision ? 80 : 127), { 32, 64 }, 54 };
    case SixEight:
        break;
    }
    return { 1536, 2, 80, { 32, 64 }, 54 };
}

Bytes buildTemplate(Measure m, bool subdivision, bool accent)
{
    const Grid g = gridOf(m, subdivision);
    // The loop restarts at End of Track: it closes the last bar, so the bar keeps time.
    const int bars = (g.beats + g.beatsPerBar - 1) / g.beatsPerBar;
    const uint32_t end = uint32_t(bars * g.beatsPerBar * Division);

    Track tempoMap;
    // About 280 beats per minute until the program writes the song's tempo.
    tempoMap.meta(0, 0x51, m == FourFour ? Bytes { 0x03, 0x45, 0x00 } : Bytes { 0x03, 0x45, 0x0E });
    if (m != FourFour)
        tempoMap.meta(0, 0x59, { 0x00, 0x00 });
    tempoMap.meta(0, 0x58, { uint8_t(m == FourFour ? 4 : 3), 0x02, 0x18, 0x08 });
    tempoMap.endOfTrack(end);

    Track clicks;
    const uint8_t cc = 0xB0 | Channel10;
    clicks.event(0, { cc, 0, 0 });
    clicks.event(0, { cc, 32, 0 });
    clicks.event(0, { uint8_t(0xC0 | Channel10), 0 });
    clicks.meta(0, 0x03, { 'U', 'n', 't', 'i', 't', 'l', 'e', 'd' });
    clicks.event(0, { cc, 7, 127 });
    clicks.event(0, { cc, 10, 64 });
    for (int beat = 0; beat < g.beats; ++beat) {
        const uint32_t tick = uint32_t(beat * Division);
        if (accent && beat % g.beatsPerBar == 0)
            clicks.note(tick, AccentNote, g.accentVelocity);
        else
            clicks.note(tick, NormalNote, 127);
        if (subdivision) {
            for (int offset : g.subdivisionOffsets)
                clicks.note(tick + uint32_t(offset), SubdivisionNote, g.subdivisionVelocity);
        }
    }
    clicks.endOfTrack(end);

    Bytes file = { 'M', 'T', 'h', 'd' };
    put32(file, 6);
    put16(file, 1); // format 1
    put16(file, 2); // tracks
    put16(file, Division);
    tempoMap.appendTo(file);
    clicks.appendTo(file);
    return file;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkclicks OUTDIR\n");
        return 2;
    }
    for (Measure m : { FourFour, ThreeFour, SixEight }) {
        for (bool subdivision : { false, true }) {
            for (bool accent : { false, true }) {
                const std::string name
                    = "M01" + std::to_string(int(m)) + (subdivision ? "1" : "0") + (accent ? "1" : "0") + "512.mid";
                const std::string path = std::string(argv[1]) + "/" + name;
                const Bytes bytes = buildTemplate(m, subdivision, accent);
                FILE *f = std::fopen(path.c_str(), "wb");
                if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
                    std::fprintf(stderr, "mkclicks: cannot write %s\n", path.c_str());
                    return 1;
                }
            }
        }
    }
    return 0;
}
