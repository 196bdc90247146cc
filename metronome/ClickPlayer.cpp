// SPDX-License-Identifier: MIT
#include "metronome/ClickPlayer.h"

#include "metronome/MidiSequence.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <fluidsynth.h>

#include <algorithm>
#include <cstring>
#include <mutex>

Q_LOGGING_CATEGORY(lcClickPlayer, "quorvel.metronome", QtWarningMsg)

namespace {

// The library's messages (a missing sound card, say) are not the user's
// business: the metronome then stays silent. They are kept for debugging.
void logToQt(int level, const char *message, void *)
{
    if (level <= FLUID_WARN)
        qCInfo(lcClickPlayer, "fluidsynth: %s", message);
    else
        qCDebug(lcClickPlayer, "fluidsynth: %s", message);
}

void routeLibraryLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : { FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG })
            fluid_set_log_function(level, logToQt, nullptr);
    });
}

// Audio back ends tried in turn: the sound server first, plain ALSA second.
const char *const Drivers[] = { "pulseaudio", "alsa" };

} // namespace

struct ClickPlayer::Impl
{
    Output output;

    std::mutex prepareMutex;
    bool prepared = false;
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    int rate = 44100;

    // Everything below is shared with the audio thread, which holds the mutex
    // while it sends a block's events (not while the synthesizer renders: the
    // library's calls may come from any thread).
    mutable std::mutex mutex;
    fluid_audio_driver_t *driver = nullptr;
    MidiSequence sequence;
    MidiSequence leadIn; // played once before the loop
    bool inLeadIn = false;
    bool playing = false;
    bool startPending = false;
    bool looping = false;
    qint64 streamFrame = 0; // frames the synthesizer has produced
    qint64 startFrame = 0; // where the current play began
    qint64 pass = 0;
    size_t next = 0;
    Monitor monitor;

    explicit Impl(Output o)
        : output(o)
    { }

    // Frame offset of a sequence time (exact, rounded to the nearest frame).
    qint64 framesOf(qint64 time) const
    {
        const __int128 den = __int128(sequence.division()) * 1000000;
        if (den <= 0)
            return 0;
        return qint64((__int128(time) * rate + den / 2) / den);
    }

    void send(const MidiSequence::Event &e)
    {
        const int channel = e.status & 0x0F;
        switch (e.status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth, channel, e.data1);
            break;
        case 0x90:
            fluid_synth_noteon(synth, channel, e.data1, e.data2);
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth, channel, e.data1, e.data2);
            break;
        case 0xB0:
            fluid_synth_cc(synth, channel, e.data1, e.data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth, channel, e.data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth, channel, e.data1);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(synth, channel, e.data1 | (e.data2 << 7));
            break;
        default:
            break;
        }
    }

    // Sends the events that start with the block at `blockStart`: those due
    // before its middle (the rest are nearer to a later block start).
    void dispatch(qint64 blockStart)
    {
        if (startPending) {
            startPending = false;
            startFrame = blockStart;
            pass = 0;
            next = 0;
            inLeadIn = !leadIn.events().empty();
        }
        if (!playing)
            return;
        const qint64 limit = blockStart + BlockFrames / 2;
        // The count-in first; the loop then starts where it ends, on the frame.
        while (inLeadIn) {
            const auto &lead = leadIn.events();
            if (next == lead.size()) {
                inLeadIn = false;
                next = 0;
                startFrame += framesOf(leadIn.length());
                break;
            }
            if (startFrame + framesOf(lead[next].time) >= limit)
                return;
            send(lead[next++]);
        }
        const auto &events = sequence.events();
        for (int sent = 0; sent < 100000; ++sent) {
            if (next == events.size()) {
                if (!looping) {
                    playing = false;
                    return;
                }
                ++pass;
                next = 0;
            }
            const qint64 due = startFrame + framesOf(pass * sequence.length() + events[next].time);
            if (due >= limit)
                return;
            send(events[next++]);
        }
    }

    // Renders `frames` into the two buffers (added to what they hold), a whole
    // synthesizer block at a time where it can: a piece never crosses a block
    // boundary, so the events sent before a block start exactly with it.
    // Only this thread renders: the device's, or the caller of render().
    void process(int frames, float *left, float *right)
    {
        int done = 0;
        while (done < frames) {
            int piece;
            Monitor watch;
            {
                const std::lock_guard<std::mutex> lock(mutex);
                const int inBlock = int(streamFrame % BlockFrames);
                piece = std::min(frames - done, BlockFrames - inBlock);
                if (inBlock == 0)
                    dispatch(streamFrame);
                streamFrame += piece;
                watch = monitor;
            }
            float *out[2] = { left + done, right + done };
            fluid_synth_process(synth, piece, 0, nullptr, 2, out);
            if (watch)
                watch(out[0], out[1], piece);
            done += piece;
        }
    }

    static int audioCallback(void *data, int len, int, float *[], int nout, float *out[])
    {
        if (nout < 2)
            return FLUID_FAILED;
        static_cast<Impl *>(data)->process(len, out[0], out[1]);
        return FLUID_OK;
    }
};

ClickPlayer::ClickPlayer(Output output)
    : d(std::make_unique<Impl>(output))
{ }

ClickPlayer::~ClickPlayer()
{
    close();
    const std::lock_guard<std::mutex> prepareLock(d->prepareMutex);
    if (d->synth)
        delete_fluid_synth(d->synth);
    if (d->settings)
        delete_fluid_settings(d->settings);
}

QString ClickPlayer::soundFontPath()
{
    for (const char *path : { "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2" }) {
        if (QFileInfo::exists(QLatin1String(path)))
            return QLatin1String(path);
    }
    return {};
}

bool ClickPlayer::prepare()
{
    const std::lock_guard<std::mutex> prepareLock(d->prepareMutex);
    if (d->prepared)
        return d->synth != nullptr;
    d->prepared = true;
    routeLibraryLog();

    const QString font = soundFontPath();
    if (font.isEmpty()) {
        qCInfo(lcClickPlayer, "no General MIDI soundfont installed");
        return false;
    }
    fluid_settings_t *settings = new_fluid_settings();
    if (!settings)
        return false;
    // A click needs no room: without reverb and chorus a block costs little.
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    // Only the drum kit's samples are read, not the whole 140 MB font.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setnum(settings, "synth.sample-rate", 44100.0);
    // The library's default level leaves a click 17 dB below full scale, the
    // quiet subdivision clicks more than 40: too soft beside a band.
    fluid_settings_setnum(settings, "synth.gain", 0.8);
    fluid_synth_t *synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, font.toLocal8Bit().constData(), 1) == FLUID_FAILED) {
        if (synth)
            delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return false;
    }
    // Channel 10 is the drum kit; choosing it now reads its samples here and
    // not on the audio thread at the first click.
    fluid_synth_program_change(synth, 9, 0);
    double rate = 44100.0;
    fluid_settings_getnum(settings, "synth.sample-rate", &rate);

    const std::lock_guard<std::mutex> lock(d->mutex);
    d->settings = settings;
    d->synth = synth;
    d->rate = int(rate);
    return true;
}

bool ClickPlayer::play(const MidiSequence &sequence, const MidiSequence &leadIn)
{
    if (!prepare())
        return false;
    bool playing = false;
    {
        const std::lock_guard<std::mutex> lock(d->mutex);
        d->sequence = sequence;
        d->leadIn = leadIn.division() == sequence.division() ? leadIn : MidiSequence();
        d->playing = playing = !sequence.events().empty();
        d->startPending = true;
        // A pass shorter than a block would only spin: such a sequence plays once.
        d->looping = d->framesOf(sequence.length()) >= BlockFrames;
        fluid_synth_all_sounds_off(d->synth, -1);
    }
    if (playing && d->output == Output::Device && !hasDevice()) {
        fluid_audio_driver_t *driver = nullptr;
        for (const char *name : Drivers) {
            fluid_settings_setstr(d->settings, "audio.driver", name);
            // The audio thread takes the mutex itself: it must not be held here.
            if ((driver = new_fluid_audio_driver2(d->settings, &Impl::audioCallback, d.get())))
                break;
        }
        const std::lock_guard<std::mutex> lock(d->mutex);
        d->driver = driver;
    }
    return playing;
}

void ClickPlayer::stop()
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    d->playing = false;
    d->startPending = false;
    if (d->synth)
        fluid_synth_all_sounds_off(d->synth, -1);
}

void ClickPlayer::close()
{
    stop();
    fluid_audio_driver_t *driver = nullptr;
    {
        const std::lock_guard<std::mutex> lock(d->mutex);
        std::swap(driver, d->driver);
    }
    // Joins the audio thread, which takes the mutex: not held here.
    if (driver)
        delete_fluid_audio_driver(driver);
}

bool ClickPlayer::isPlaying() const
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    return d->playing;
}

bool ClickPlayer::hasDevice() const
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    return d->driver != nullptr;
}

int ClickPlayer::sampleRate() const
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    return d->rate;
}

void ClickPlayer::setMonitor(Monitor monitor)
{
    const std::lock_guard<std::mutex> lock(d->mutex);
    d->monitor = std::move(monitor);
}

void ClickPlayer::render(float *left, float *right, int frames)
{
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    {
        const std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->synth || d->driver)
            return;
    }
    d->process(frames, left, right);
}
