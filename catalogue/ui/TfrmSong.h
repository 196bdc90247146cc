// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/SongOps.h"

#include <QDialog>

class LyricsEditor;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TCheckObj;
class TDBMaint;
class TfrmName;

class Texts;

// The song dialog: code, title, artist (with artist management), link,
// duration, and the lyrics and chords (ChordPro, with a preview beside them).
// It collects and checks the input; the Songs page stores it.
class TfrmSong : public QDialog
{
    Q_OBJECT
public:
    enum Mode { AddMode = 0, EditMode = 1 };

    // Artists are managed through `names`; `check` is the required-field checker.
    TfrmSong(const Texts &texts, TDBMaint &db, TfrmName &names, TCheckObj &check, QWidget *parent = nullptr);

    // Clears the boxes for a new song (duration 04:20), no artist selected.
    void prepareAdd();
    // Fills the boxes from a song of the catalogue; its own code counts as free.
    void prepareEdit(int code, const QString &title, const QString &link, const QString &duration,
                     const QString &artistName, const QString &lyrics = QString());
    int tag() const { return m_tag; }
    // What the user entered (title as typed, duration mm:ss).
    SongInput input() const;

    // Handlers.
    void btnIDClick();
    void btnOkClick();
    void edtitleExit();
    void btnAddClick();
    void btnModClick();
    void btnDelClick();
    // Loads a ChordPro or chords-over-words file into the lyrics.
    void btnLyricsFileClick();

    // Reloads the artist list; selects `artistId` (none when -1).
    void loadArtists(int artistId = -1);

    QLabel *Label4 = nullptr;
    QLineEdit *edSongId = nullptr;
    QToolButton *btnID = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *edtitle = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *cbArtist = nullptr;
    QToolButton *btnAdd = nullptr;
    QToolButton *btnMod = nullptr;
    QToolButton *btnDel = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *edLink = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *meDuration = nullptr;
    QGroupBox *gbLyrics = nullptr;
    LyricsEditor *lyricsEditor = nullptr;
    QPushButton *btnLyricsFile = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void setCodeColor(const QColor &color);
    int selectedArtistId() const;

    const Texts &m_texts;
    TDBMaint &m_db;
    TfrmName &m_names;
    TCheckObj &m_check;
    int m_tag = AddMode;
    int m_excludeCode = -1; // the edited song's code: it does not collide with itself
};
