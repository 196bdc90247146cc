// SPDX-License-Identifier: MIT
#include "base/Environment.h"

#include "base/Settings.h"
#include "base/TNaplo.h"

Environment::Environment(const DataFolder &folder, Texts::Language language)
    : m_folder(folder)
    , m_texts(language)
    , m_settings(std::make_unique<Settings>(folder.file(QStringLiteral("quorvel.ini"))))
    , m_log(std::make_unique<TNaplo>())
{
    // The log opens its file on the first line only, so a run that cannot
    // open its database writes nothing.
    m_log->FileName = folder.file(QStringLiteral("quorvel_log.txt"));
}

Environment::~Environment() = default;
