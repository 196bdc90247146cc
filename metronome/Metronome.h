// SPDX-License-Identifier: MIT
#pragma once

#include "metronome/ClickPlayer.h"
#include "metronome/ClickTemplates.h"

#include <QString>
#include <thread>

// The metronome of a run: the twelve templates, the choices in force, the
// click track `work.mid` in the data folder and its player. Owned by the main
// window; the Repertoire and Playlists pages start and stop it for their
// current row. No widgets: the setup dialog hands it the choices.
class Metronome
{
public:
    explicit Metronome(const QString &dataFolder, ClickPlayer::Output output = ClickPlayer::Output::Device);
    ~Metronome();
    Metronome(const Metronome &) = delete;
    Metronome &operator=(const Metronome &) = delete;

    // Start-up: reads the twelve templates. Returns the name of the first that
    // cannot be read (the metronome is then unusable), empty when all were read.
    QString loadTemplates(const QString &folder = QLatin1String(ClickTemplates::ResourceFolder));
    const ClickTemplates &templates() const { return m_templates; }

    // Makes the synthesizer ready on a worker thread, so the first start is quick.
    void warmUp();

    ClickChoices choices() const { return m_choices; }
    void setChoices(ClickChoices choices) { m_choices = choices; }
    // Bars of accented clicks played once before the loop (0, 1 or 2).
    int countInBars() const { return m_countInBars; }
    void setCountInBars(int bars) { m_countInBars = bars; }

    // StartMetronome: stops what plays; for a tempo above 0 writes work.mid for
    // `measure` and the choices in force and plays it in a loop. Failures are
    // swallowed: an unknown measure, an unwritable file or a machine without
    // audio output leave the metronome silent.
    void play(int tempo, const QString &measure);
    // StopMetronome: stops and releases the audio output.
    void stop();
    bool isPlaying() const { return m_player.isPlaying(); }

    QString workFile() const { return m_workFile; }
    ClickPlayer &player() { return m_player; }

private:
    ClickTemplates m_templates;
    ClickChoices m_choices;
    int m_countInBars = 0;
    QString m_workFile;
    ClickPlayer m_player;
    std::thread m_warmUp;
};
