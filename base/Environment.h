// SPDX-License-Identifier: MIT
#pragma once

#include "base/DataFolder.h"
#include "base/texts/Texts.h"

#include <memory>

class Settings;
class TNaplo;

// What a program builds at start and hands down: the data folder it works
// in, the language it speaks, its settings file and its activity log. The
// window, quorvelctl and quorvel-server each make one; nothing of it is held
// process-wide.
class Environment
{
public:
    explicit Environment(const DataFolder &folder, Texts::Language language = Texts::Hungarian);
    ~Environment();
    Environment(const Environment &) = delete;
    Environment &operator=(const Environment &) = delete;

    const DataFolder &folder() const { return m_folder; }
    // folder().file(name).
    QString file(const QString &name) const { return m_folder.file(name); }

    Texts &texts() { return m_texts; }
    const Texts &texts() const { return m_texts; }
    Settings &settings() { return *m_settings; }
    TNaplo &log() { return *m_log; }

private:
    DataFolder m_folder;
    Texts m_texts;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<TNaplo> m_log;
};
