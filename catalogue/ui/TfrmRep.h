// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include "catalogue/RepertoireOps.h"

#include "catalogue/TapTempo.h"

#include <QDialog>
#include <QElapsedTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TCheckObj;
class TDBMaint;
class TfrmName;

class Texts;

// The repertoire dialog: song, group (with group management), singer, key,
// tempo, measure, info and the active flag of one song of a band. It collects
// and checks the input; the Repertoire page stores it.
class TfrmRep : public QDialog
{
    Q_OBJECT
public:
    // Groups are managed through `names`; `check` is the required-field checker.
    TfrmRep(const Texts &texts, TDBMaint &db, TfrmName &names, TCheckObj &check, QWidget *parent = nullptr);

    // For a song to join: the songs not yet in the band's repertoire, nothing
    // selected, info cleared, active checked; tempo and measure keep what the
    // last use left. False (nothing prepared) when every song is in already.
    bool prepareJoin(BandId bandId);

    // What an edit starts from: a row of the Repertoire page.
    struct Row
    {
        int songId = -1;
        QString groupName;
        int singerId = -1;
        QString key;
        QString measure;
        int tempo = 0;
        QString info;
        bool active = true;
    };
    // For an edit of the row: the title fixed, the rest from the row. False
    // (nothing to show) when the row's singer is not among the choices.
    bool prepareEdit(BandId bandId, const Row &row);

    RepertoireInput input() const;

    // Handlers.
    void btnOkClick();
    void btnAddClick();
    void btnModClick();
    void btnDelClick();

    QLabel *Label2 = nullptr;
    QComboBox *cbTitle = nullptr;
    QLabel *Label7 = nullptr;
    QComboBox *cbGroup = nullptr;
    QToolButton *btnAdd = nullptr;
    QToolButton *btnMod = nullptr;
    QToolButton *btnDel = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *cbSinger = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *cbKey = nullptr;
    QLabel *Label4 = nullptr;
    QSpinBox *seTempo = nullptr;
    // Tapped four times or more, it sets the tempo.
    QPushButton *btnTap = nullptr;
    QLabel *Label5 = nullptr;
    QComboBox *cbMeas = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *edInfo = nullptr;
    QCheckBox *cbActive = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    // Refills the band's groups and selects `groupId` (none when -1).
    void loadGroups(int groupId);
    void loadChoices();

    const Texts &m_texts;
    TDBMaint &m_db;
    TfrmName &m_names;
    TCheckObj &m_check;
    BandId m_bandId;
    TapTempo m_tapTempo{0, 280};
    QElapsedTimer m_tapClock;
};
