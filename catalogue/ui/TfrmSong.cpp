// SPDX-License-Identifier: MIT
#include "catalogue/ui/TfrmSong.h"

#include "store/FieldLimits.h"
#include "widgets/ComboList.h"
#include "widgets/Messages.h"
#include "widgets/PageWidgets.h"
#include "widgets/Pickers.h"
#include "lyrics/ui/LyricsEditor.h"
#include "lyrics/LyricsText.h"
#include "widgets/Captions.h"
#include "base/texts/Texts.h"
#include "catalogue/ArtistOps.h"
#include "catalogue/ui/CopyPasteMenu.h"
#include "catalogue/ui/TfrmName.h"
#include "widgets/TCheckObj.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QGroupBox>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

// Any change to the code turns its text back to black and hides the free/busy answer, which
// belonged to the old text. Because textChanged fires on the key press and the filter checks again
// on the key release, every keystroke first resets and then gets a fresh answer.
TfrmSong::TfrmSong(const Texts &texts, TDBMaint &db, TfrmName &names, TCheckObj &check, QWidget *parent)
    : QDialog(parent), m_texts(texts), m_db(db), m_names(names), m_check(check)
{
    setObjectName(QStringLiteral("frmSong"));
    setWindowTitle(QStringLiteral("Edit song"));
    buildControls();

    connect(edSongId, &QLineEdit::textChanged, this, [this] {
        setCodeColor(Qt::black);
        Label5->hide();
    });
    connect(btnID, &QToolButton::clicked, this, &TfrmSong::btnIDClick);
    connect(btnAdd, &QToolButton::clicked, this, &TfrmSong::btnAddClick);
    connect(btnMod, &QToolButton::clicked, this, &TfrmSong::btnModClick);
    connect(btnDel, &QToolButton::clicked, this, &TfrmSong::btnDelClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmSong::btnOkClick);
    connect(btnLyricsFile, &QPushButton::clicked, this, &TfrmSong::btnLyricsFileClick);
}

void TfrmSong::buildControls()
{
    // Creation order is the order the required-field check walks.
    Label4 = PageWidgets::label(this, "Label4", QStringLiteral("Code:"));
    // Together with the validator below, the code is limited to three characters, 1 to 999; "042"
    // cannot be typed.
    edSongId = PageWidgets::lineEdit(this, "edSongId", 3);
    // Codes never start with 0: a 0 typed into the empty box is refused.
    edSongId->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9][0-9]{0,2}")),
                                                           edSongId));
    edSongId->setProperty("tag", 1);
    // See eventFilter: key releases check the code, and entering the box selects it.
    edSongId->installEventFilter(this);
    btnID = PageWidgets::toolButton(this, "btnID", QStringLiteral("?"), QStringLiteral("Check ID"));
    Label5 = PageWidgets::label(this, "Label5", QStringLiteral("OK!"));
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    // Showing the free/busy answer must not move the boxes under the user's hands.
    QSizePolicy keepPlace = Label5->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    Label5->setSizePolicy(keepPlace);

    Label6 = PageWidgets::label(this, "Label6", QStringLiteral("Title:"));
    edtitle = PageWidgets::lineEdit(this, "edtitle", FieldLimits::SongTitle);
    edtitle->installEventFilter(this);

    Label1 = PageWidgets::label(this, "Label1", QStringLiteral("Artist:"));
    cbArtist = new QComboBox(this);
    cbArtist->setObjectName(QStringLiteral("cbArtist"));
    cbArtist->setEditable(false);
    btnAdd = PageWidgets::toolButton(this, "btnAdd", QStringLiteral("+"), QStringLiteral("Add artist"));
    btnMod = PageWidgets::toolButton(this, "btnMod", QStringLiteral("\u270E"), QStringLiteral("Edit artist"));
    btnDel = PageWidgets::toolButton(this, "btnDel", QStringLiteral("\u2212"), QStringLiteral("Delete artist"));

    Label2 = PageWidgets::label(this, "Label2", QStringLiteral("Link:"));
    edLink = PageWidgets::lineEdit(this, "edLink", FieldLimits::SongLink);
    edLink->setFrame(false); // borderless: optional for the required-field check
    CopyPasteMenu::attach(edLink);

    Label7 = PageWidgets::label(this, "Label7", QStringLiteral("Duration (mm:ss):"));
    meDuration = new QLineEdit(this);
    meDuration->setObjectName(QStringLiteral("meDuration"));
    // In the mask, 0 is an optional digit, 9 is a required digit and '_' fills blanks. "3:15" and
    // "03:15" both fit, and the mask alone also lets "03:75" through; btnOkClick refuses it.
    meDuration->setInputMask(QStringLiteral("09:99;_"));
    meDuration->setMaxLength(5);
    meDuration->setProperty("tag", 5);
    // prepareAdd sets its own default, so this text shows only if the dialog is opened without a
    // prepare call.
    meDuration->setText(QStringLiteral("04:30"));

    // After the fields, so the required-field check walks them as before.
    gbLyrics = PageWidgets::group(this, "gbLyrics", QStringLiteral("Lyrics and chords"));
    // Built with the words of the current texts; showEvent sets them again on each show.
    lyricsEditor = new LyricsEditor(Lyrics::Words::fromCatalogue(m_texts), gbLyrics);
    btnLyricsFile = new QPushButton(QStringLiteral("Load from file…"), gbLyrics);
    btnLyricsFile->setObjectName(QStringLiteral("btnLyricsFile"));
    btnLyricsFile->setAutoDefault(false);
    auto *lyricsBox = new QVBoxLayout(gbLyrics);
    lyricsBox->addWidget(lyricsEditor, 1);
    lyricsBox->addWidget(btnLyricsFile, 0, Qt::AlignLeft);

    const PageWidgets::DialogButtons buttons = PageWidgets::dialogButtons(this, false);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;

    auto *grid = new QGridLayout;
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(edSongId);
    codeRow->addWidget(btnID);
    codeRow->addWidget(Label5);
    codeRow->addStretch(1);
    grid->addWidget(Label4, 0, 0);
    grid->addLayout(codeRow, 0, 1);
    grid->addWidget(Label6, 1, 0);
    grid->addWidget(edtitle, 1, 1);
    auto *artistRow = new QHBoxLayout;
    artistRow->addWidget(cbArtist, 1);
    artistRow->addWidget(btnAdd);
    artistRow->addWidget(btnMod);
    artistRow->addWidget(btnDel);
    grid->addWidget(Label1, 2, 0);
    grid->addLayout(artistRow, 2, 1);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(edLink, 3, 1);
    grid->addWidget(Label7, 4, 0);
    grid->addWidget(meDuration, 4, 1, Qt::AlignLeft);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(gbLyrics, 1);
    layout->addLayout(buttons.row);
    resize(900, 640);
}

// An exclude code of -1 makes every existing code count as busy. The code box and the check button
// are enabled again for a new song.
void TfrmSong::prepareAdd()
{
    edSongId->clear();
    edtitle->clear();
    edLink->clear();
    edSongId->setEnabled(true);
    btnID->setEnabled(true);
    setWindowTitle(m_texts.Text(QStringLiteral("hntAddSong")));
    meDuration->setText(QStringLiteral("04:20"));
    lyricsEditor->setLyrics(QString());
    loadArtists(-1);
    m_tag = AddMode;
    m_excludeCode = -1;
}

// The song's own code goes into m_excludeCode, so keeping it is not reported as busy. The artist
// is matched by exact, case-sensitive text; a name not in the list leaves no artist selected.
void TfrmSong::prepareEdit(int code, const QString &title, const QString &link, const QString &duration,
                           const QString &artistName, const QString &lyrics)
{
    lyricsEditor->setLyrics(lyrics);
    edSongId->setText(QString::number(code));
    edtitle->setText(title);
    edLink->setText(link);
    meDuration->setText(duration);
    setWindowTitle(m_texts.Text(QStringLiteral("hntModSong")));
    loadArtists(-1);
    cbArtist->setCurrentIndex(cbArtist->findText(artistName, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_tag = EditMode;
    m_excludeCode = code;
}

SongInput TfrmSong::input() const
{
    SongInput s;
    s.code = edSongId->text().trimmed().toInt();
    s.title = edtitle->text();
    s.artistId = selectedArtistId();
    s.link = edLink->text();
    s.duration = meDuration->text();
    s.lyrics = lyricsEditor->lyrics();
    return s;
}

// An empty id means no artist is selected, and gives -1.
int TfrmSong::selectedArtistId() const
{
    const QString id = ComboList::selectedId(cbArtist);
    return id.isEmpty() ? -1 : id.toInt();
}

void TfrmSong::loadArtists(int artistId)
{
    ComboList::fill(cbArtist, ArtistOps::list(m_db));
    cbArtist->setCurrentIndex(artistId < 0 ? -1 : ComboList::indexOfId(cbArtist, QString::number(artistId)));
}

// Only the Text role of a palette copy changes; the other colours of the box stay as they are.
void TfrmSong::setCodeColor(const QColor &color)
{
    QPalette p = edSongId->palette();
    p.setColor(QPalette::Text, color);
    edSongId->setPalette(p);
}

// Also called on each key release in the code box. Example: while editing song 12, typing 12 gives
// a count of 0 because 12 is excluded, so it shows "free". Only a busy code turns red; the
// textChanged handler restores black.
void TfrmSong::btnIDClick()
{
    const QString code = edSongId->text().trimmed();
    if (code.isEmpty()) {
        Label5->hide();
        return;
    }
    // A failed look-up shows "free": the OK check still refuses a used code.
    if (SongOps::codeCount(m_db, code.toInt(), m_excludeCode) <= 0) {
        Label5->setText(m_texts.Text(QStringLiteral("free")));
    } else {
        Label5->setText(m_texts.Text(QStringLiteral("engaged")));
        setCodeColor(Qt::red);
    }
    Label5->show();
    // Focus returns to the code box, since clicking the tool button moved it away.
    edSongId->setFocus();
}

// The checks run in order: required fields, unique code, duration, lyrics. The first failure
// focuses its box and returns without accepting.
void TfrmSong::btnOkClick()
{
    TCheckObj &check = m_check;
    check.SetMessage(m_texts.Text(QStringLiteral("missFields")));
    const int missing = check.Check(this);
    if (missing >= 0) {
        // The index from Check is used as a position in the list of child widgets, which is why
        // buildControls keeps creation in check order. An out-of-range index moves no focus.
        const QList<QWidget *> controls = findChildren<QWidget *>();
        if (missing < controls.size())
            controls.at(missing)->setFocus();
        return;
    }
    // Any count other than 0 is refused, including a negative one from a failed look-up. The code
    // is then cleared so a new one has to be typed.
    if (SongOps::codeCount(m_db, edSongId->text().trimmed().toInt(), m_excludeCode) != 0) {
        Messages::error(this, m_texts, m_texts.Text(QStringLiteral("usedId")));
        edSongId->clear();
        edSongId->setFocus();
        return;
    }
    const int seconds = SongOps::durationSeconds(meDuration->text());
    // A negative value, or one of 60 or more, is refused; "03:75" fails here.
    if (seconds < 0 || seconds >= 60) {
        Messages::error(this, m_texts, m_texts.Text(QStringLiteral("invalidTime")));
        meDuration->setFocus();
        return;
    }
    // A non-empty refusal text from the editor blocks OK and is shown as the warning.
    if (const QString refused = lyricsEditor->refusal(); !refused.isEmpty()) {
        Messages::warning(this, m_texts, refused);
        lyricsEditor->editor()->setFocus();
        return;
    }
    accept();
}

void TfrmSong::btnLyricsFileClick()
{
    const QString path =
        Pickers::openFile(this, m_texts.Text("lyricsAndChords"),
                          QStringLiteral("ChordPro (*.cho *.chordpro *.chopro *.pro);;Chords over words (*.crd *.txt);;* (*)"));
    // An empty path means the picker was cancelled.
    if (path.isEmpty())
        return;
    const Lyrics::LyricsFile file = Lyrics::readLyricsFile(path, Lyrics::Words::fromCatalogue(m_texts));
    // A failed read leaves the current lyrics untouched.
    if (!file.ok()) {
        Messages::error(this, m_texts, file.error);
        return;
    }
    lyricsEditor->setLyrics(file.text);
    // Read in a guessed encoding: the user checks its letters.
    if (!file.notice.isEmpty())
        Messages::information(this, m_texts, file.notice);
}

// The text is set only when capitalizing changes it. setText moves the cursor and resets undo, and
// it would fire textChanged for nothing.
void TfrmSong::edtitleExit()
{
    const QString capitalized = SongOps::capitalizeTitle(edtitle->text());
    if (capitalized != edtitle->text())
        edtitle->setText(capitalized);
}

// On failure no message is shown and the list reloads with no artist selected; on success the new
// artist is selected.
void TfrmSong::btnAddClick()
{
    TfrmName *names = &m_names;
    if (names->execFor(m_texts.Text(QStringLiteral("hntArtitstAdd")), QString(), FieldLimits::ArtistName, NameLookup::Artist)
        != QDialog::Accepted)
        return;
    int id = -1;
    if (ArtistOps::add(m_db, names->edName->text(), &id).ok())
        loadArtists(id);
    else
        loadArtists(-1);
}

void TfrmSong::btnModClick()
{
    // The id is read before the name dialog, and the same artist is selected again after the
    // reload.
    const int id = selectedArtistId();
    if (cbArtist->currentIndex() < 0)
        return;
    TfrmName *names = &m_names;
    if (names->execFor(m_texts.Text(QStringLiteral("hntArtitstMod")), cbArtist->currentText(), FieldLimits::ArtistName,
                       NameLookup::Artist)
        != QDialog::Accepted)
        return;
    ArtistOps::rename(m_db, id, names->edName->text());
    loadArtists(id);
}

void TfrmSong::btnDelClick()
{
    if (cbArtist->currentIndex() < 0)
        return;
    if (!Messages::confirmFor(this, m_texts, "delArtistConfirm", cbArtist->currentText()))
        return;
    const Result r = ArtistOps::remove(m_db, selectedArtistId());
    // Refused keeps the list and selection unchanged; any other outcome reloads with no artist
    // selected.
    if (r.outcome == Result::Refused) {
        Messages::warning(this, m_texts, m_texts.Text(QStringLiteral("delProhibit")));
        return;
    }
    loadArtists(-1);
}

// Captions are applied on each show, then the link label and the lyrics texts are set from the
// texts after them. The free/busy answer is hidden so a stale one never shows.
void TfrmSong::showEvent(QShowEvent *event)
{
    ApplyCaptions(this, m_texts);
    Label2->setText(m_texts.Text(QStringLiteral("colLink")) + QLatin1Char(':'));
    gbLyrics->setTitle(m_texts.Text("lyricsAndChords"));
    btnLyricsFile->setText(m_texts.Text("lyricsLoadFile"));
    lyricsEditor->setWords(Lyrics::Words::fromCatalogue(m_texts));
    Label5->hide();
    edSongId->setFocus();
    QDialog::showEvent(event);
}

// The event is always passed on to QDialog::eventFilter, so the edits still receive every event
// they watch.
bool TfrmSong::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edSongId) {
        switch (event->type()) {
        case QEvent::KeyRelease:
            btnIDClick();
            break;
        case QEvent::FocusIn:
        case QEvent::Enter:
        case QEvent::MouseButtonRelease:
            // Click, entry and hovering select the whole code, ready to be overtyped.
            edSongId->selectAll();
            break;
        default:
            break;
        }
    } else if (watched == edtitle && event->type() == QEvent::FocusOut) {
        edtitleExit();
    }
    return QDialog::eventFilter(watched, event);
}
