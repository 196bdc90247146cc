// SPDX-License-Identifier: MIT
#include "metronome/Metronome.h"

#include "metronome/ClickTrack.h"
#include "metronome/MidiSequence.h"

#include <QFile>

Metronome::Metronome(const QString &dataFolder, ClickPlayer::Output output)
    : m_workFile(dataFolder + QLatin1String("/work.mid"))
    , m_player(output)
{ }

Metronome::~Metronome()
{
    if (m_warmUp.joinable())
        m_warmUp.join();
    m_player.close();
}

QString Metronome::loadTemplates(const QString &folder)
{
    return m_templates.load(folder);
}

void Metronome::warmUp()
{
    if (!m_warmUp.joinable())
        m_warmUp = std::thread([this] { m_player.prepare(); });
}

void Metronome::play(int tempo, const QString &measure)
{
    MidiSequence sequence;
    if (tempo > 0
        // The file is the contract: it is written, then played from the disk.
        && ClickTrack::BuildClickTrack(m_templates, measure, tempo, m_choices, m_workFile).ok()) {
        QFile file(m_workFile);
        // Playing replaces what plays and keeps the audio output open.
        if (file.open(QIODevice::ReadOnly) && sequence.parse(file.readAll())
            && m_player.play(sequence, ClickTrack::countIn(m_templates, measure, tempo, m_countInBars)))
            return;
    }
    stop();
}

void Metronome::stop()
{
    m_player.close();
}
