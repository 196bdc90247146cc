// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include "playlists/PlaylistDraft.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QCheckBox;
class QLabel;
class QTimeEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimeEdit;
class QToolButton;
class TDBMaint;
class TfrmName;

class Texts;

// The playlist editor: the performance (title, date, time, location) and the
// ordered entries, composed by moving songs over from the band's repertoire.
// It shows and edits a PlaylistDraft; the Playlists page saves the draft after
// OK. Performance titles are shared by every band and are written at once,
// whatever the dialog's result.
class TfrmList : public QDialog
{
    Q_OBJECT
public:
    enum Mode { CreateMode = 0, EditMode = 1 };

    // Titles are managed through `names` (tag 2).
    TfrmList(const Texts &texts, TDBMaint &db, TfrmName &names, QWidget *parent = nullptr);

    // A new playlist of `bandId`: its active repertoire, no entries, no title,
    // today at 19:00, empty location; `playlists` (the page's list) can be imported.
    void prepareCreate(BandId bandId, const TDBList &playlists);
    // The stored playlist `programmeId`: its entries, the active repertoire
    // songs it does not hold, its title, date, time and location.
    void prepareEdit(BandId bandId, int programmeId);
    int tag() const { return m_tag; }

    // What the dialog edits; after OK the caller saves it.
    PlaylistDraft &draft() { return m_draft; }
    // What OK hands over: the chosen title, date and time, location, entries in order.
    PlaylistOps::PlaylistInput input() const { return m_draft.input(); }

    // Handlers.
    void sbInClick();
    void sbOutClick();
    void sbBreakClick();
    void btnUpClick();
    void btnDownClick();
    // Key release in LBD: Ctrl+Up / Ctrl+Down carry the entry along.
    void LBDKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void LBDMouseDown();
    void LBDMouseUp();
    void btnImportClick();
    // Enter in the search box searches LBS.
    void edSSKeyUp(int key);
    void cbSearchChange();
    void btnAddClick();
    void btnModClick();
    void btnDelClick();
    void btnOkClick();
    void btnCancelClick();
    // lblS and lblD: counts and running time (against the target, when set).
    void setLabels();
    // The target of the editor's playlist (-1: none) and the one set now.
    void setTarget(int minutes);
    int targetMinutes() const;

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *cbProg = nullptr;
    QToolButton *btnAdd = nullptr;
    QToolButton *btnMod = nullptr;
    QToolButton *btnDel = nullptr;
    QLabel *Label2 = nullptr;
    QDateEdit *dtp1 = nullptr;
    QLabel *Label4 = nullptr;
    QTimeEdit *dtp2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *edLocation = nullptr;
    QLabel *Label5 = nullptr;
    QComboBox *cbImport = nullptr;
    QToolButton *btnImport = nullptr;
    QLabel *Label17 = nullptr;
    QListWidget *LBS = nullptr;
    QLabel *Label22 = nullptr;
    QListWidget *LBD = nullptr;
    QLabel *lblS = nullptr;
    QLabel *lblD = nullptr;
    // The set length aimed at: ticked, its hours and minutes count.
    QCheckBox *chbTarget = nullptr;
    QTimeEdit *teTarget = nullptr;
    QToolButton *sbIn = nullptr;
    QToolButton *sbOut = nullptr;
    QToolButton *sbBreak = nullptr;
    QToolButton *btnUp = nullptr;
    QToolButton *btnDown = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QComboBox *cbSearch = nullptr;
    QLineEdit *edSS = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // The lists show the draft's: the repertoire whole, the entries' captions row by row.
    void showRepertoire();
    void showEntries();
    // The performance fields and the target go to the draft.
    void headerToDraft();
    void loadTitles(bool byName, int selectId);

    const Texts &m_texts;
    TDBMaint &m_db;
    TfrmName &m_names;
    PlaylistDraft m_draft;
    int m_tag = CreateMode;
};
