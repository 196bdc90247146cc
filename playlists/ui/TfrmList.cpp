// SPDX-License-Identifier: MIT
#include "playlists/ui/TfrmList.h"

#include "base/texts/Texts.h"
#include "store/FieldLimits.h"
#include "widgets/Captions.h"
#include "widgets/ComboList.h"
#include "widgets/Messages.h"
#include "catalogue/ArtistOps.h"
#include "catalogue/ui/TfrmName.h"
#include "playlists/SetLength.h"
#include "playlists/ui/EntryLists.h"
#include "store/DateFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>

using namespace EntryLists;

namespace {

// The date part of the catalogue's date pattern, for the date picker.
QString datePattern(const Texts &texts)
{
    QString pattern = texts.Text("dateFormat");
    const qsizetype hours = pattern.indexOf(QLatin1Char('h'), 0, Qt::CaseInsensitive);
    if (hours >= 0)
        pattern.truncate(hours);
    return DateFormat::toQtPattern(pattern.trimmed());
}

} // namespace

// buildControls must run before the connections below, because every widget pointer stays null
// until it has built the controls.
TfrmList::TfrmList(const Texts &texts, TDBMaint &db, TfrmName &names, QWidget *parent)
    : QDialog(parent), m_texts(texts), m_db(db), m_names(names), m_draft(db, texts)
{
    setObjectName(QStringLiteral("frmList"));
    setWindowTitle(QStringLiteral("Edit playlist"));
    buildControls();

    // Each button goes to its own handler. The four performance fields report every edit to the
    // draft through headerToDraft, so the draft always holds what the fields show.
    connect(sbIn, &QToolButton::clicked, this, &TfrmList::sbInClick);
    connect(sbOut, &QToolButton::clicked, this, &TfrmList::sbOutClick);
    connect(sbBreak, &QToolButton::clicked, this, &TfrmList::sbBreakClick);
    connect(btnUp, &QToolButton::clicked, this, &TfrmList::btnUpClick);
    connect(btnDown, &QToolButton::clicked, this, &TfrmList::btnDownClick);
    connect(btnImport, &QToolButton::clicked, this, &TfrmList::btnImportClick);
    connect(btnAdd, &QToolButton::clicked, this, &TfrmList::btnAddClick);
    connect(btnMod, &QToolButton::clicked, this, &TfrmList::btnModClick);
    connect(btnDel, &QToolButton::clicked, this, &TfrmList::btnDelClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmList::btnOkClick);
    connect(cbSearch, &QComboBox::activated, this, &TfrmList::cbSearchChange);
    edSS->installEventFilter(this);
    // LBD is built as an EntryLists::EntryList in buildControls, so this downcast holds. Its
    // callbacks carry the press, the release and the key release that the drag and Ctrl+arrow
    // moves need.
    auto *entries = static_cast<EntryLists::EntryList *>(LBD);
    entries->pressed = [this] { LBDMouseDown(); };
    entries->released = [this] { LBDMouseUp(); };
    entries->keyReleased = [this](int key, Qt::KeyboardModifiers modifiers) { LBDKeyUp(key, modifiers); };
    connect(cbProg, &QComboBox::currentIndexChanged, this, &TfrmList::headerToDraft);
    connect(dtp1, &QDateEdit::dateChanged, this, &TfrmList::headerToDraft);
    connect(dtp2, &QTimeEdit::timeChanged, this, &TfrmList::headerToDraft);
    connect(edLocation, &QLineEdit::textChanged, this, &TfrmList::headerToDraft);
}

void TfrmList::prepareCreate(BandId bandId, const TDBList &playlists)
{
    // Set first, because showEvent reads the mode to decide whether importing is offered.
    m_tag = CreateMode;
    setWindowTitle(m_texts.Text("hntNewPlaylist"));
    m_draft.startNew(bandId);
    // The fields report each change to the draft: they are filled from a copy.
    const PlaylistOps::PlaylistInput loaded = m_draft.input();
    showRepertoire();
    selectFirst(LBS);
    // A new draft has no entries, so the list is simply emptied rather than rebuilt with
    // showEntries.
    LBD->clear();
    edLocation->clear();
    // The titles are loaded with byName true, and id -1 is asked for, so no real title is chosen
    // yet.
    loadTitles(true, -1);
    cbProg->setEnabled(true);
    ComboList::fill(cbImport, playlists);
    // With no import chosen, btnImportClick returns at once until the user picks a playlist.
    cbImport->setCurrentIndex(-1);
    dtp1->setDate(loaded.when.date());
    dtp2->setTime(loaded.when.time());
    // A target of -1 unticks the target box and refreshes both labels.
    setTarget(-1);
    // Setting a field to the value it already has emits no change signal, so the draft is brought
    // in line with all the fields here explicitly.
    headerToDraft();
}

void TfrmList::prepareEdit(BandId bandId, int programmeId)
{
    m_tag = EditMode;
    setWindowTitle(m_texts.Text("hntModPlaylist"));
    m_draft.startEdit(bandId, programmeId);
    const PlaylistOps::PlaylistInput loaded = m_draft.input();
    showRepertoire();
    // Emptying the list first makes showEntries add every caption afresh, instead of comparing
    // against rows left from an earlier playlist.
    LBD->clear();
    showEntries();
    selectFirst(LBS);
    selectFirst(LBD);
    loadTitles(true, loaded.titleId);
    dtp1->setDate(loaded.when.date());
    dtp2->setTime(loaded.when.time());
    edLocation->setText(loaded.location);
    setTarget(loaded.targetMinutes);
    headerToDraft();
}

void TfrmList::headerToDraft()
{
    // With no title chosen the draft gets -1. The combo stores ids as text, so the selected id is
    // converted back to a number.
    m_draft.setTitleId(cbProg->currentIndex() < 0 ? -1 : ComboList::selectedId(cbProg).toInt());
    // The time picker's time goes with the date picker's date.
    m_draft.setWhen(QDateTime(dtp1->date(), dtp2->time()));
    m_draft.setLocation(edLocation->text());
    m_draft.setTargetMinutes(targetMinutes());
}

void TfrmList::setTarget(int minutes)
{
    // Any negative count unticks the box and leaves teTarget's time as it was.
    chbTarget->setChecked(minutes >= 0);
    // For example, 95 minutes gives QTime(1, 35).
    if (minutes >= 0)
        teTarget->setTime(QTime(minutes / 60, minutes % 60));
    setLabels();
}

int TfrmList::targetMinutes() const
{
    // For example, ticked at 1:30 gives 90. Unticked gives -1 whatever time the editor shows.
    return chbTarget->isChecked() ? teTarget->time().hour() * 60 + teTarget->time().minute() : -1;
}

void TfrmList::showRepertoire()
{
    // Repainting is held off while the list is refilled item by item, then switched back on once.
    LBS->setUpdatesEnabled(false);
    LBS->clear();
    for (const PlaylistDraft::Entry &s : m_draft.repertoire())
        LBS->addItem(s.caption);
    LBS->setUpdatesEnabled(true);
}

void TfrmList::showEntries()
{
    // The list is synced to the draft with as few changes as possible: surplus rows go from the
    // end, missing rows are appended, and only changed captions are rewritten.
    const QList<PlaylistDraft::Entry> &entries = m_draft.entries();
    while (LBD->count() > entries.size())
        delete LBD->takeItem(LBD->count() - 1);
    // For example, with 5 rows shown and 3 entries, rows 3 and 4 are deleted and rows 0 to 2 are
    // compared caption by caption.
    for (int row = 0; row < entries.size(); ++row) {
        if (row == LBD->count())
            LBD->addItem(entries.at(row).caption);
        else if (LBD->item(row)->text() != entries.at(row).caption)
            LBD->item(row)->setText(entries.at(row).caption);
    }
}

void TfrmList::loadTitles(bool byName, int selectId)
{
    ComboList::fill(cbProg, PlaylistOps::titles(m_db, byName));
    // The id is looked up as text, matching how ComboList stores it.
    cbProg->setCurrentIndex(ComboList::indexOfId(cbProg, QString::number(selectId)));
}

void TfrmList::setLabels()
{
    // The target shown is handed to the draft before its running time is read.
    m_draft.setTargetMinutes(targetMinutes());
    const PlaylistOps::RunningTime time = m_draft.runningTime();
    lblS->setText(QString::number(m_draft.repertoire().size()) + QLatin1Char(' ') + m_texts.Text("song"));
    // Hours and minutes are turned into minutes for the comparison, so 1 h 20 is 80 against, say,
    // a target of 90. The comparison text appears in brackets only when there is some, and the
    // label turns red when the set runs over.
    const SetLength::Comparison target = SetLength::compare(time.hours * 60 + time.minutes, targetMinutes(), m_texts);
    lblD->setText(QString::number(m_draft.songCount()) + QLatin1Char(' ') + m_texts.Text("song") + QLatin1Char(' ') + m_texts.Text("duration")
                  + QStringLiteral(": ") + time.padded()
                  + (target.text.isEmpty() ? QString() : QStringLiteral(" (") + target.text + QLatin1Char(')')));
    lblD->setStyleSheet(target.over ? QStringLiteral("color: red") : QString());
}

void TfrmList::sbInClick()
{
    const int row = selectedRow(LBS);
    // When the draft refuses the row, nothing changes.
    if (!m_draft.add(row))
        return;
    edSS->clear();
    showEntries();
    // The moved song leaves the repertoire list at the same row, so the next song moves up under
    // the selection.
    delete LBS->takeItem(row);
    // For example, with 3 rows, taking row 2 leaves 2 rows. Since 2 < 2 fails, the repertoire
    // loses its selection and the last entry is selected instead.
    if (row < LBS->count()) {
        selectRow(LBS, row);
    } else {
        selectRow(LBS, -1);
        selectRow(LBD, LBD->count() - 1);
    }
    if (selectedRow(LBD) < 0)
        selectFirst(LBD);
    setLabels();
}

void TfrmList::sbOutClick()
{
    const int row = selectedRow(LBD);
    if (row < 0)
        return;
    // The result is the repertoire row the entry returns to. When it is negative, nothing goes
    // back to LBS.
    const int back = m_draft.remove(row);
    if (back >= 0)
        LBS->insertItem(back, m_draft.repertoire().at(back).caption);
    delete LBD->takeItem(row);
    showEntries();
    // The selection stays on the same row, or on the new last row when the last entry was taken
    // out.
    selectRow(LBD, row < LBD->count() ? row : LBD->count() - 1);
    if (selectedRow(LBS) < 0)
        selectFirst(LBS);
    setLabels();
}

void TfrmList::sbBreakClick()
{
    edSS->clear();
    m_draft.addBreak();
    showEntries();
    if (selectedRow(LBD) < 0)
        selectFirst(LBD);
}

void TfrmList::btnUpClick()
{
    const int row = selectedRow(LBD);
    // moveUp reports false when the row cannot move, for example when it is the first or none is
    // selected. In that case the list is left untouched.
    if (m_draft.moveUp(row)) {
        showEntries();
        selectRow(LBD, row - 1);
    }
    // Focus goes back to the list either way, so keyboard moves can go on.
    LBD->setFocus();
}

void TfrmList::btnDownClick()
{
    const int row = selectedRow(LBD);
    if (m_draft.moveDown(row)) {
        showEntries();
        selectRow(LBD, row + 1);
    }
    LBD->setFocus();
}

void TfrmList::LBDKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is masked out, so Ctrl with the keypad arrows counts as well. Any other key
    // or modifier is ignored.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier || (key != Qt::Key_Up && key != Qt::Key_Down))
        return;
    // The arrow key has already moved the selection one row; the entry follows it.
    const int row = selectedRow(LBD);
    // When carry returns a negative number, nothing was moved.
    if (m_draft.carry(row, key == Qt::Key_Up) < 0)
        return;
    showEntries();
    // showEntries only rewrote captions, so the selection is set again on the row the entry now
    // occupies.
    selectRow(LBD, row);
}

void TfrmList::LBDMouseDown()
{
    // The row that was selected when the button went down is kept as a dynamic property (-1 when
    // none). LBDMouseUp reads it back as the source of the drag.
    LBD->setProperty("tag", selectedRow(LBD));
}

void TfrmList::LBDMouseUp()
{
    // The selection followed a drag with the button held: the entry goes there.
    const int to = selectedRow(LBD);
    if (!m_draft.drag(LBD->property("tag").toInt(), to))
        return;
    showEntries();
    selectRow(LBD, to);
}

void TfrmList::btnImportClick()
{
    if (cbImport->currentIndex() < 0)
        return;
    // Importing overwrites the draft's repertoire and entries, so it happens only after
    // confirmation. The labels are refreshed whether or not the user confirms.
    if (Messages::confirm(this, m_texts, m_texts.Text("listOverWrite"))) {
        m_draft.importFrom(ComboList::selectedId(cbImport).toInt());
        showRepertoire();
        LBD->clear();
        showEntries();
        selectFirst(LBS);
        selectFirst(LBD);
    }
    setLabels();
}

void TfrmList::edSSKeyUp(int key)
{
    // Only Enter searches, and only when the repertoire has rows.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || LBS->count() == 0)
        return;
    if (selectedRow(LBS) < 0)
        selectFirst(LBS);
    // The row selected before the search is remembered, to tell a first Enter from a repeated one.
    const int remembered = selectedRow(LBS);
    const QString search = edSS->text();
    // Index 0 of cbSearch is Code and 1 is Title (as filled in buildControls).
    const bool byTitle = cbSearch->currentIndex() != 0;
    // Every match becomes the selection in turn: the last one wins.
    if (const int last = m_draft.lastMatch(search, byTitle); last >= 0) {
        selectRow(LBS, last);
        edSS->selectAll();
    }
    // A second Enter on the same hit clears the box for the next search.
    const int now = selectedRow(LBS);
    // For example, a first Enter for "12" moves the selection from row 0 to row 4. A second Enter
    // finds row 4 again, which equals the remembered row and matches, so the box is emptied.
    if (now == remembered && now >= 0 && m_draft.matches(now, search, byTitle))
        edSS->clear();
}

void TfrmList::cbSearchChange()
{
    edSS->setFocus();
}

void TfrmList::btnAddClick()
{
    // The title is written to the database at once when the name dialog is accepted, whatever the
    // playlist dialog's result turns out to be.
    if (m_names.execFor(m_texts.Text("hntListAddEvent"), QString(), FieldLimits::PlaylistTitle, NameLookup::PlaylistTitle) == QDialog::Accepted) {
        int id = -1;
        const Result r = PlaylistOps::addTitle(m_db, m_names.edName->text(), &id);
        // Only a failed outcome shows an error. Only a successful one reloads the list and selects
        // the new id.
        if (r.outcome == Result::Failed)
            Messages::error(this, m_texts, r.error);
        if (r.ok())
            loadTitles(false, id);
    }
    cbProg->setFocus();
}

void TfrmList::btnModClick()
{
    if (cbProg->currentIndex() < 0)
        return;
    const int id = ComboList::selectedId(cbProg).toInt();
    if (m_names.execFor(m_texts.Text("hntListModEvent"), cbProg->currentText(), FieldLimits::PlaylistTitle, NameLookup::PlaylistTitle)
        == QDialog::Accepted) {
        // The rename is stored at once. On failure an error is shown, but the list is still
        // reloaded below.
        const Result r = PlaylistOps::renameTitle(m_db, id, m_names.edName->text());
        if (!r.ok())
            Messages::error(this, m_texts, r.error);
        // The list shows what was really stored.
        loadTitles(true, id);
    }
    cbProg->setFocus();
}

void TfrmList::btnDelClick()
{
    if (cbProg->currentIndex() < 0)
        return;
    const QString title = cbProg->currentText();
    if (!Messages::confirmFor(this, m_texts, "delProgNameConfirm", title))
        return;
    const Result r = PlaylistOps::deleteTitle(m_db, ComboList::selectedId(cbProg).toInt());
    // A refused delete warns and leaves the title list as it was. Any other failure shows the
    // error, and the list is reloaded.
    if (r.outcome == Result::Refused) {
        Messages::warning(this, m_texts, m_texts.Text("delProhibit"));
        return;
    }
    if (!r.ok())
        Messages::error(this, m_texts, r.error);
    loadTitles(true, -1);
    // After a delete the first remaining title, if any, is chosen.
    if (cbProg->count() > 0)
        cbProg->setCurrentIndex(0);
}

void TfrmList::btnOkClick()
{
    // OK needs at least one entry and a chosen title. Otherwise the dialog stays open with a
    // warning.
    if (LBD->count() == 0 || cbProg->currentIndex() < 0) {
        Messages::warning(this, m_texts, m_texts.Text("missFields"));
        return;
    }
    accept();
}

void TfrmList::btnCancelClick()
{
    reject();
}

void TfrmList::showEvent(QShowEvent *event)
{
    setLabels();
    const bool create = m_tag == CreateMode;
    // Import is offered only for a new playlist. In edit mode its choice is cleared as well.
    cbImport->setEnabled(create);
    btnImport->setEnabled(create);
    if (!create)
        cbImport->setCurrentIndex(-1);
    // Captions and the date format are applied on every show, so they follow the current texts.
    ApplyCaptions(this, m_texts);
    chbTarget->setText(m_texts.Text("targetLength"));
    cbSearch->setCurrentIndex(0);
    dtp1->setDisplayFormat(datePattern(m_texts));
    QDialog::showEvent(event);
}

bool TfrmList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edSS && event->type() == QEvent::KeyRelease) {
        // The key is handled and then passed on to the base filter, so the line edit still
        // receives it.
        edSSKeyUp(static_cast<QKeyEvent *>(event)->key());
    }
    return QDialog::eventFilter(watched, event);
}
