// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "metronome/MidiSequence.h"

// Plays a MIDI sequence in a loop through a FluidSynth synthesizer with the
// General MIDI soundfont.
//
// The player schedules the events itself, by exact sample position: each event
// starts with the synthesizer block nearest to its time, and pass n of the loop
// starts at n times the sequence's length, so the loop keeps time however long
// it runs. (The library's own file player re-times every pass from the moment it
// notices the end and sends events up to half a tick early, which drifts by
// milliseconds a pass.)
//
// Device output opens the system's audio output on the first play and closes it
// on close(); a machine without one stays silent. Offline output never opens a
// device: the caller pulls the audio with render(), exactly as a device would.
class ClickPlayer
{
public:
    enum class Output { Device, Offline };

    // Frames of one synthesizer block: events take effect at block starts.
    static constexpr int BlockFrames = 64;

    explicit ClickPlayer(Output output = Output::Device);
    ~ClickPlayer();
    ClickPlayer(const ClickPlayer &) = delete;
    ClickPlayer &operator=(const ClickPlayer &) = delete;

    // Makes the synthesizer and loads the soundfont, once; may run on a worker
    // thread before the first play. False when that failed: nothing will sound.
    bool prepare();

    // Plays `sequence` from its start, over and over, replacing what was playing,
    // from the next block on; `leadIn` (a count-in, of the same division) plays
    // once before it. With device output, opens the audio output when it is
    // closed. False when there is nothing to play or no synthesizer.
    bool play(const MidiSequence &sequence, const MidiSequence &leadIn = MidiSequence());
    // Silences the synthesizer at once; the audio output stays open.
    void stop();
    // Stops and closes the audio output.
    void close();

    bool isPlaying() const;
    bool hasDevice() const;
    int sampleRate() const;

    // Offline output (or device output while no device is open): the next
    // `frames` of stereo audio, as the device would get them.
    void render(float *left, float *right, int frames);

    // Sees every piece of audio as it is rendered, on the rendering thread (the
    // audio thread with device output); for measurements. Keep it short.
    using Monitor = std::function<void(const float *left, const float *right, int frames)>;
    void setMonitor(Monitor monitor);

    // The soundfont the player loads; empty when none is installed.
    static QString soundFontPath();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
