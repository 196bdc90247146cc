// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include "base/Environment.h"
#include "store/TDBMaint.h"

#include <QObject>
#include <QString>

// What the pages, dialogs and transfers of one run share: the environment
// (data folder, language, settings file, activity log), the database, and the
// current band, repertoire configuration and playlist. The main window owns
// one and hands it to every page; pages follow the change signals instead of
// asking the window. No widgets here: quorvelctl and the tests build one too.
class AppContext : public QObject
{
    Q_OBJECT
public:
    // The language is Hungarian until the window chooses one at its first show.
    explicit AppContext(const DataFolder &folder, Texts::Language language = Texts::Hungarian,
                        QObject *parent = nullptr);
    explicit AppContext(const QString &dataFolder) : AppContext(DataFolder(dataFolder)) {}
    ~AppContext() override;

    // Opens the database of the data folder, creating it when missing; fails
    // with the engine's message when it cannot be opened.
    Result openDatabase();

    Environment &environment() { return m_environment; }
    const DataFolder &folder() const { return m_environment.folder(); }
    QString dataFolder() const { return folder().path(); }
    // dataFolder() + "/" + name.
    QString file(const QString &name) const { return folder().file(name); }

    TDBMaint &db() { return m_db; }
    Settings &settings() { return m_environment.settings(); }
    TNaplo &log() { return m_environment.log(); }
    Texts &texts() { return m_environment.texts(); }
    const Texts &texts() const { return m_environment.texts(); }

    // "en" or "hu", from the language chosen on the main window's first show;
    // goes to the web service.
    QString LanguageCode() const { return texts().LanguageCode(); }
    // The selected band's id as decimal text; empty when no band is selected.
    BandId CurrentBandId() const { return m_bandId; }
    bool hasBand() const { return m_bandId.isValid(); }
    // The selected repertoire configuration's id as decimal text ("0" at start).
    QString CurrentRepcfgId() const { return m_repcfgId; }
    // The selected playlist's id; -1 when the band has none.
    int CurrentProgrammeId() const { return m_programmeId; }

    // Selects a band (empty: none) with the configuration it starts with
    // (ConfigurationOps::chosenFor), then emits bandChanged. Emits even when
    // the id is the same: a band change reloads everything that depends on the band.
    void selectBand(BandId bandId, const QString &repcfgId);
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
    Environment m_environment;
    TDBMaint m_db;
    BandId m_bandId;
    QString m_repcfgId = QStringLiteral("0");
    int m_programmeId = -1;
};
