// SPDX-License-Identifier: MIT
#pragma once

#include "metronome/ClickTemplates.h"

#include <QDialog>

class Metronome;
class QPushButton;
class Settings;
class TRadioGroup;

class Texts;

// The metronome setup: accented first beat and subdivision, each Yes (item 0)
// or No (item 1). Every show reads both from the settings (accBeat, subDiv);
// however the dialog closes, its choices are stored and put in force.
class TfrmMetro : public QDialog
{
    Q_OBJECT
public:
    TfrmMetro(const Texts &texts, Settings &settings, Metronome &metronome, QWidget *parent = nullptr);

    // btnSmetronomeClick: shows the dialog modally, then stores the choices.
    void runSetup();
    // The choices the radio groups show.
    ClickChoices choices() const;

    TRadioGroup *rgAccBeat = nullptr;
    TRadioGroup *rgSubDiv = nullptr;
    // Bars of accented clicks before the loop: none, one or two (setting countIn).
    TRadioGroup *rgCountIn = nullptr;
    QPushButton *btnOk = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    const Texts &m_texts;
    Settings &m_settings;
    Metronome &m_metronome;
};
