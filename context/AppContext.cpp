// SPDX-License-Identifier: MIT
#include "context/AppContext.h"

#include "exchange/BackupFiles.h"
#include "store/Database.h"

// The environment is built from the data folder and language before the body runs; the database is
// not opened here, only by openDatabase().
AppContext::AppContext(const DataFolder &folder, Texts::Language language, QObject *parent)
    : QObject(parent), m_environment(folder, language)
{
}

AppContext::~AppContext() = default;

Result AppContext::openDatabase()
{
    // Imports killed before they ended may have left more automatic backups than are kept.
    BackupFiles::pruneAutomaticBackups(folder().savingsFolder());
    return Database::openOrCreate(m_db, folder().databaseFile());
}

// The band id is always stored and bandChanged always follows. The configuration id is replaced
// only for a valid band, so selecting no band keeps the previous configuration id.
void AppContext::selectBand(BandId bandId, const QString &repcfgId)
{
    m_bandId = bandId;
    if (bandId.isValid())
        m_repcfgId = repcfgId;
    emit bandChanged();
}

void AppContext::selectConfiguration(const QString &repcfgId)
{
    // The same id returns before emitting, so repeating a selection reloads nothing.
    if (repcfgId == m_repcfgId)
        return;
    m_repcfgId = repcfgId;
    emit configurationChanged();
}

void AppContext::selectProgramme(int programmeId)
{
    // The same id returns before emitting; -1 is stored like any other id.
    if (programmeId == m_programmeId)
        return;
    m_programmeId = programmeId;
    emit programmeChanged();
}
