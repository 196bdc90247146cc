// SPDX-License-Identifier: MIT
#include "context/AppContext.h"

#include "base/Settings.h"
#include "catalogue/BandOps.h"
#include "catalogue/ConfigurationOps.h"
#include "store/Database.h"

AppContext::AppContext(const DataFolder &folder, Texts::Language language, QObject *parent)
    : QObject(parent), m_environment(folder, language)
{
}

AppContext::~AppContext() = default;

bool AppContext::openDatabase()
{
    return Database::openOrCreate(m_db, folder().databaseFile());
}

void AppContext::selectBand(const QString &bandId)
{
    m_bandId = bandId;
    if (!bandId.isEmpty()) {
        const QString base = BandOps::baseConfigurationId(m_db, bandId);
        const QString stored = settings().readString(QStringLiteral("Repcfg_") + bandId, base);
        // A stored configuration that is gone (deleted, or another database) gives way to the first one.
        m_repcfgId = ConfigurationOps::validFor(m_db, bandId, stored);
    }
    emit bandChanged();
}

void AppContext::selectConfiguration(const QString &repcfgId)
{
    if (repcfgId == m_repcfgId)
        return;
    m_repcfgId = repcfgId;
    emit configurationChanged();
}

void AppContext::selectProgramme(int programmeId)
{
    if (programmeId == m_programmeId)
        return;
    m_programmeId = programmeId;
    emit programmeChanged();
}
