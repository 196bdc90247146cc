// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/ServiceState.h"
#include "store/TDBMaint.h"

#include <QObject>
#include <QString>
#include <memory>

class Settings;
class TNaplo;

// What the pages, dialogs and transfers of one run share: the data folder, the
// database, the settings file, the activity log, the language, and the current
// band, repertoire configuration and playlist. The main window owns one and
// hands it to every page; pages follow the change signals instead of asking
// the window. No widgets here: quorvelctl and the tests build one too.
class AppContext : public QObject
{
    Q_OBJECT
public:
    explicit AppContext(const QString &dataFolder, QObject *parent = nullptr);
    ~AppContext() override;

    // Opens the database of the data folder, creating it when missing; false
    // with db().LastError when it cannot be opened.
    bool openDatabase();

    QString dataFolder() const { return m_dataFolder; }
    // dataFolder() + "/" + name.
    QString file(const QString &name) const;

    TDBMaint &db() { return m_db; }
    Settings &settings() { return *m_settings; }
    TNaplo &log() { return *m_log; }

    // "en" or "hu", chosen on the main window's first show; goes to the web service.
    QString LanguageCode;
    // What the last web-service reply said, and the server-side counter.
    ServiceState service;

    // The selected band's id as decimal text; empty when no band is selected.
    QString CurrentBandId() const { return m_bandId; }
    bool hasBand() const { return !m_bandId.isEmpty(); }
    // The selected repertoire configuration's id as decimal text ("0" at start).
    QString CurrentRepcfgId() const { return m_repcfgId; }
    // The selected playlist's id; -1 when the band has none.
    int CurrentProgrammeId() const { return m_programmeId; }

    // Selects a band (empty: none) and the configuration last chosen for it
    // (settings key Repcfg_ + band id, else the band's base configuration; one
    // that is not the band's gives way to its first by title), then emits
    // bandChanged. Emits even when the id is the same: a band
    // change reloads everything that depends on the band.
    void selectBand(const QString &bandId);
    // Selects a configuration of the current band; emits configurationChanged when it differs.
    void selectConfiguration(const QString &repcfgId);
    // Selects a playlist (-1: none); emits programmeChanged when it differs.
    void selectProgramme(int programmeId);

    // An import replaced the whole database: everything shown must be reloaded.
    void notifyDatabaseReplaced() { emit databaseReplaced(); }

signals:
    void bandChanged();
    void configurationChanged();
    void programmeChanged();
    void databaseReplaced();

private:
    QString m_dataFolder;
    TDBMaint m_db;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<TNaplo> m_log;
    QString m_bandId;
    QString m_repcfgId = QStringLiteral("0");
    int m_programmeId = -1;
};
