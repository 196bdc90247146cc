// SPDX-License-Identifier: MIT
// The metronome: where the rendered clicks of the real templates land against
// the beat grid over eight loops, the tempo they keep, and the time from play()
// to the first click.
#include "testsupport/ClickOnsets.h"

#include "metronome/ClickPlayer.h"
#include "metronome/Metronome.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0, Clock::time_point t1)
{
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct GridCase
{
    const char *measure;
    int tempo;
    ClickChoices choices;
    int beats; // clicks on the beat in one pass
    int beatsPerBar; // a pass lasts its whole bars
};

using Renderer = std::function<void(float *left, float *right, int frames)>;

// The library's own file player on the same click track, looping, pulled the
// same way: what the metronome's player is measured against.
struct LibraryPlayer
{
    fluid_settings_t *settings = new_fluid_settings();
    fluid_synth_t *synth = nullptr;
    fluid_player_t *player = nullptr;

    explicit LibraryPlayer(const QString &file)
    {
        fluid_settings_setint(settings, "synth.reverb.active", 0);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        fluid_settings_setnum(settings, "synth.gain", 0.8);
        fluid_settings_setnum(settings, "synth.sample-rate", 44100.0);
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        synth = new_fluid_synth(settings);
        fluid_synth_sfload(synth, ClickPlayer::soundFontPath().toLocal8Bit().constData(), 1);
        player = new_fluid_player(synth);
        fluid_player_add(player, QFile::encodeName(file).constData());
        fluid_player_set_loop(player, -1);
        fluid_player_play(player);
    }
    ~LibraryPlayer()
    {
        fluid_player_stop(player);
        delete_fluid_player(player);
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
    void render(float *left, float *right, int frames)
    {
        fluid_synth_write_float(synth, frames, left, 0, 1, right, 0, 1);
    }
};

// Renders eight loops and one beat and compares every click with the grid.
void grid(const QString &home, const GridCase &c, int loops, bool library)
{
    Metronome metronome(home, ClickPlayer::Output::Offline);
    metronome.loadTemplates();
    metronome.setChoices(c.choices);
    metronome.play(c.tempo, QLatin1String(c.measure));
    ClickPlayer &player = metronome.player();
    const int rate = player.sampleRate();
    std::unique_ptr<LibraryPlayer> reference;
    Renderer render = [&player](float *l, float *r, int n) { player.render(l, r, n); };
    if (library) {
        metronome.stop();
        reference = std::make_unique<LibraryPlayer>(metronome.workFile());
        render = [&reference](float *l, float *r, int n) {
            std::fill(l, l + n, 0.0f);
            std::fill(r, r + n, 0.0f);
            reference->render(l, r, n);
        };
    }

    // The file's grid: 60 000 000 div tempo microseconds a beat.
    const double period = double(60000000 / c.tempo) * rate / 1e6;
    const int bars = (c.beats + c.beatsPerBar - 1) / c.beatsPerBar;
    const double pass = double(bars) * c.beatsPerBar * period;
    const qint64 total = qint64(loops * pass + 0.5 * period);
    std::vector<double> expected;
    for (int p = 0; p <= loops; ++p) {
        for (int b = 0; b < c.beats; ++b) {
            const double t = p * pass + b * period;
            if (t < total)
                expected.push_back(t);
        }
    }

    ClickOnsets onsets(rate);
    std::vector<float> left(4096), right(4096);
    const auto t0 = Clock::now();
    for (qint64 done = 0; done < total;) {
        const int n = int(std::min<qint64>(4096, total - done));
        render(left.data(), right.data(), n);
        onsets.feed(left.data(), right.data(), n);
        done += n;
    }
    const double renderMs = msSince(t0, Clock::now());

    const std::vector<qint64> &found = onsets.onsets;
    if (found.size() != expected.size()) {
        std::printf("%s%-4s %3d %-13s  %zu clicks found, %zu expected: FAILED\n",
            library ? "  library's file player: " : "", c.measure, c.tempo, c.choices.accent ? "accent" : "-",
            found.size(), expected.size());
        return;
    }
    // Against the grid anchored at the first click, and the tempo as the slope
    // of a least-squares line through all clicks.
    double worst = 0, low = 0, high = 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < found.size(); ++i) {
        const double error = double(found[i] - found[0]) - (expected[i] - expected[0]);
        worst = std::max(worst, std::fabs(error));
        low = std::min(low, error);
        high = std::max(high, error);
        const double x = expected[i], y = double(found[i]);
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double n = double(found.size());
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    // Measured beat against 60 / tempo seconds (the file's whole microseconds included).
    const double beatSeconds = slope * period / rate;
    const double tempoError = (beatSeconds / (60.0 / c.tempo) - 1.0) * 100.0;
    std::printf("%s%-4s %3d %-7s %2d loops %6zu clicks  worst %5.3f ms  spread %5.3f ms  tempo error %+.5f %%"
                "  (%.0f s of audio in %.1f s)\n",
        library ? "  library's file player: " : "", c.measure, c.tempo, c.choices.accent ? "accent" : "-", loops,
        found.size(), worst * 1000.0 / rate, (high - low) * 1000.0 / rate, tempoError, total / double(rate),
        renderMs / 1000);
}

// play() until the audio thread renders the first click, with the system's
// audio output. Without a sound card that is ALSA's null device, which takes
// audio as fast as it comes; the monitor then holds each period until its
// time, as a sound card would. The device's own buffer comes on top.
struct FirstClick
{
    std::atomic<bool> armed { false };
    std::atomic<bool> heard { false };
    std::atomic<Clock::rep> at { 0 };
    bool pace = false;
    // The audio thread's clock: reset whenever the output opens again.
    std::atomic<bool> restartClock { true };
    Clock::time_point clockStart;
    qint64 framesPlayed = 0;

    void monitor(const float *left, const float *right, int frames)
    {
        if (pace) {
            if (restartClock.exchange(false)) {
                clockStart = Clock::now();
                framesPlayed = 0;
            }
            framesPlayed += frames;
            std::this_thread::sleep_until(clockStart + std::chrono::microseconds(framesPlayed * 1000000 / 44100));
        }
        if (!armed || heard)
            return;
        for (int i = 0; i < frames; ++i) {
            if (std::fabs(left[i]) + std::fabs(right[i]) > 0.01f) {
                at = Clock::now().time_since_epoch().count();
                heard = true;
                return;
            }
        }
    }
    // Milliseconds from t0 to the first click; -1 when none came within a second.
    double wait(Clock::time_point t0)
    {
        const auto limit = t0 + std::chrono::seconds(1);
        while (!heard && Clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        armed = false;
        return heard ? msSince(t0, Clock::time_point(Clock::duration(at.load()))) : -1;
    }
    void arm()
    {
        heard = false;
        armed = true;
    }
};

void startLatency(const QString &home, bool pace)
{
    // Cold: the very first press, soundfont not yet loaded.
    {
        Metronome metronome(home);
        metronome.loadTemplates();
        FirstClick first;
        first.pace = pace;
        metronome.player().setMonitor([&first](const float *l, const float *r, int n) { first.monitor(l, r, n); });
        first.arm();
        const auto t0 = Clock::now();
        metronome.play(120, QStringLiteral("4/4"));
        const double ms = first.wait(t0);
        if (!metronome.player().hasDevice()) {
            std::printf("no audio output could be opened: start-up figures skipped\n");
            return;
        }
        std::printf("first press without warm-up (soundfont loaded on the press): %.1f ms\n", ms);
    }

    Metronome metronome(home);
    metronome.loadTemplates();
    metronome.warmUp();
    metronome.player().prepare(); // waits for the warm-up
    FirstClick first;
    first.pace = pace;
    metronome.player().setMonitor([&first](const float *l, const float *r, int n) { first.monitor(l, r, n); });

    std::vector<double> pressed, restarted, uiThread;
    for (int i = 0; i < 30; ++i) {
        // A press after a release: the audio output opens again.
        first.arm();
        auto t0 = Clock::now();
        metronome.play(60 + i, QStringLiteral("4/4"));
        uiThread.push_back(msSince(t0, Clock::now()));
        pressed.push_back(first.wait(t0));
        // Past the first click's tail, so only the new click is heard.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        // A new row while playing: the output stays open.
        first.arm();
        t0 = Clock::now();
        metronome.play(150 - i, QStringLiteral("3/4"));
        restarted.push_back(first.wait(t0));
        metronome.stop();
        first.restartClock = true;
    }
    std::printf("play() on the calling thread (write work.mid, read it, start, open the output): median %.2f ms, "
                "worst %.2f ms\n",
        median(uiThread), *std::max_element(uiThread.begin(), uiThread.end()));
    std::printf("press -> first click rendered, output opened by the press: median %.2f ms, worst %.2f ms\n",
        median(pressed), *std::max_element(pressed.begin(), pressed.end()));
    std::printf("row change -> first click rendered, output open:          median %.2f ms, worst %.2f ms\n",
        median(restarted), *std::max_element(restarted.begin(), restarted.end()));
    std::printf("the output's own buffer adds at most 16 periods of 64 frames at 44.1 kHz: 23.2 ms\n");
}

} // namespace

int main(int argc, char *argv[])
{
    // Without a sound card, ALSA's null device stands in for one (paced by the bench).
    QTemporaryDir alsa;
    const bool nullDevice
        = !QFile::exists(QStringLiteral("/dev/snd")) && !qEnvironmentVariableIsSet("ALSA_CONFIG_PATH");
    if (nullDevice) {
        QFile conf(alsa.filePath(QStringLiteral("null.conf")));
        if (conf.open(QIODevice::WriteOnly) && conf.write("pcm.!default {\n  type null\n}\n") > 0) {
            conf.close();
            qputenv("ALSA_CONFIG_PATH", conf.fileName().toLocal8Bit());
        }
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    // "grid" or "start" runs one part only.
    const QString part = app.arguments().value(1);

    if (part != QLatin1String("start")) {
        std::printf("Clicks against the beat grid (anchored at the first click), eight loops:\n");
        const GridCase cases[] = {
            { "4/4", 280, {}, 2048, 4 },
            { "3/4", 280, { true, false }, 2048, 3 },
            { "6/8", 280, { true, false }, 1536, 2 },
            { "4/4", 120, {}, 2048, 4 },
            { "3/4", 97, {}, 2048, 3 },
            { "4/4", 60, { true, false }, 2048, 4 },
        };
        for (const GridCase &c : cases)
            grid(home.path(), c, 8, false);
        std::printf("one synthesizer block is %.2f ms\n", 64 * 1000.0 / 44100);
        std::printf("For comparison, the same click tracks through the library's own looping file player:\n");
        for (const GridCase &c : { cases[0], cases[3] })
            grid(home.path(), c, 8, true);
        std::printf("\n");
    }
    if (part != QLatin1String("grid")) {
        std::printf("Start:\n");
        std::printf("audio output: %s\n", nullDevice ? "ALSA's null device, held to real time" : "the system's");
        startLatency(home.path(), nullDevice);
    }
    return 0;
}
