// SPDX-License-Identifier: MIT
#include "context/AppContext.h"

#include "base/Settings.h"
#include "base/TNaplo.h"
#include "catalogue/BandOps.h"
#include "catalogue/ConfigurationOps.h"
#include "store/Database.h"

AppContext::AppContext(const QString &dataFolder, QObject *parent)
    : QObject(parent)
    , m_dataFolder(dataFolder)
    , m_settings(std::make_unique<Settings>(file(QStringLiteral("quorvel.ini"))))
    , m_log(std::make_unique<TNaplo>())
{
    // The log opens its file on the first line only, so a run that cannot open
    // its database writes nothing.
    m_log->FileName = file(QStringLiteral("quorvel_log.txt"));
    service.ServerCounter = m_settings->readInt(QStringLiteral("counter"), 0);
}

AppContext::~AppContext() = default;

bool AppContext::openDatabase()
{
    return Database::openOrCreate(m_db, file(QLatin1String(Database::FileName)));
}

QString AppContext::file(const QString &name) const
{
    return m_dataFolder + QLatin1Char('/') + name;
}

void AppContext::selectBand(const QString &bandId)
{
    m_bandId = bandId;
    if (!bandId.isEmpty()) {
        const QString base = BandOps::baseConfigurationId(m_db, bandId);
        const QString stored = m_settings->readString(QStringLiteral("Repcfg_") + bandId, base);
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
