// SPDX-License-Identifier: MIT
#include "playlists/ui/TfrmList.h"

#include "base/texts/Texts.h"
#include "base/texts/Texts.h"
#include "store/FieldLimits.h"
#include "widgets/Captions.h"
#include "widgets/ComboList.h"
#include "widgets/Messages.h"
#include "catalogue/ArtistOps.h"
#include "catalogue/ui/TfrmName.h"
#include "playlists/SetLength.h"
#include "playlists/ui/EntryLists.h"
#include "store/Database.h"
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


int idOf(const QListWidgetItem *item)
{
    return item->data(TfrmList::IdRole).toInt();
}

// Text after the first period of a caption (all of it when there is none).
QString afterFirstPeriod(const QString &caption)
{
    return caption.mid(caption.indexOf(QLatin1Char('.')) + 1);
}

// `item` with the entry's data.
QListWidgetItem *entry(QListWidgetItem *item, const QVariant &id, const QVariant &captionValue, const QString &duration)
{
    item->setData(TfrmList::IdRole, id);
    item->setData(TfrmList::CaptionValueRole, captionValue);
    item->setData(TfrmList::DurationRole, duration);
    return item;
}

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

TfrmList::TfrmList(const Texts &texts, TDBMaint &db, TfrmName &names, QWidget *parent) : QDialog(parent), m_texts(texts), m_db(db), m_names(names)
{
    setObjectName(QStringLiteral("frmList"));
    setWindowTitle(QStringLiteral("Edit playlist"));
    buildControls();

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
    auto *entries = static_cast<EntryLists::EntryList *>(LBD);
    entries->pressed = [this] { LBDMouseDown(); };
    entries->released = [this] { LBDMouseUp(); };
    entries->keyReleased = [this](int key, Qt::KeyboardModifiers modifiers) { LBDKeyUp(key, modifiers); };
}

void TfrmList::prepareCreate(BandId bandId, const TDBList &playlists)
{
    m_bandId = bandId;
    m_tag = CreateMode;
    setWindowTitle(m_texts.Text("hntNewPlaylist"));
    fillRepertoire(PlaylistOps::repertoireForNew(m_db, bandId));
    selectFirst(LBS);
    LBD->clear();
    edLocation->clear();
    loadTitles(true, -1);
    cbProg->setEnabled(true);
    ComboList::fill(cbImport, playlists);
    cbImport->setCurrentIndex(-1);
    dtp1->setDate(QDate::currentDate());
    dtp2->setTime(QTime(19, 0));
    setTarget(-1);
}

void TfrmList::prepareEdit(BandId bandId, int programmeId)
{
    m_bandId = bandId;
    m_tag = EditMode;
    setWindowTitle(m_texts.Text("hntModPlaylist"));
    fillRepertoire(PlaylistOps::repertoireForEdit(m_db, bandId, programmeId));
    fillEntries(PlaylistOps::entries(m_db, bandId, programmeId));
    selectFirst(LBS);
    selectFirst(LBD);
    const PlaylistOps::Header h = PlaylistOps::header(m_db, programmeId);
    loadTitles(true, h.titleId);
    const QDateTime when = h.when.isValid() ? h.when : QDateTime(QDate::currentDate(), QTime(19, 0));
    dtp1->setDate(when.date());
    dtp2->setTime(QTime(when.time().hour(), when.time().minute()));
    edLocation->setText(h.location);
    setTarget(SetLength::target(m_db, programmeId));
}

void TfrmList::setTarget(int minutes)
{
    chbTarget->setChecked(minutes >= 0);
    if (minutes >= 0)
        teTarget->setTime(QTime(minutes / 60, minutes % 60));
    setLabels();
}

int TfrmList::targetMinutes() const
{
    return chbTarget->isChecked() ? teTarget->time().hour() * 60 + teTarget->time().minute() : -1;
}

PlaylistOps::PlaylistInput TfrmList::input() const
{
    PlaylistOps::PlaylistInput in;
    in.titleId = cbProg->currentIndex() < 0 ? -1 : ComboList::selectedId(cbProg).toInt();
    // The time picker's time goes with the date picker's date.
    in.when = QDateTime(dtp1->date(), dtp2->time());
    in.location = edLocation->text();
    for (int i = 0; i < LBD->count(); ++i)
        in.songIds << idOf(LBD->item(i));
    in.targetMinutes = targetMinutes();
    return in;
}

void TfrmList::fillRepertoire(const TDBList &songs)
{
    LBS->setUpdatesEnabled(false);
    LBS->setSortingEnabled(false);
    LBS->clear();
    m_order = EntryLists::collatorFor(Database::sortLanguage(m_db));
    for (const TDBObjlist &s : songs)
        LBS->addItem(entry(new EntryLists::SortedItem(s.caption, m_order), s.id, s.captionValue, s.extra));
    LBS->setSortingEnabled(true);
    LBS->setUpdatesEnabled(true);
}

void TfrmList::fillEntries(const TDBList &entries)
{
    LBD->clear();
    for (const TDBObjlist &e : entries)
        LBD->addItem(entry(new QListWidgetItem(e.caption), e.id, e.captionValue, e.extra));
}

void TfrmList::loadTitles(bool byName, int selectId)
{
    ComboList::fill(cbProg, PlaylistOps::titles(m_db, byName));
    cbProg->setCurrentIndex(ComboList::indexOfId(cbProg, QString::number(selectId)));
}

int TfrmList::songCount() const
{
    int songs = 0;
    for (int i = 0; i < LBD->count(); ++i)
        songs += idOf(LBD->item(i)) > 0 ? 1 : 0;
    return songs;
}

void TfrmList::renumber(bool breakTitles, const QList<int> &rows)
{
    int k = 0;
    for (int row = 0; row < LBD->count(); ++row) {
        QListWidgetItem *item = LBD->item(row);
        if (idOf(item) > 0) {
            ++k;
            if (rows.isEmpty() || rows.contains(row))
                item->setText(QString::number(k) + QLatin1Char('.') + afterFirstPeriod(item->text()));
        } else if (breakTitles) {
            item->setText(m_texts.Text("titleBreak"));
        }
    }
}

void TfrmList::setLabels()
{
    QStringList durations;
    for (int i = 0; i < LBD->count(); ++i) {
        if (idOf(LBD->item(i)) > 0)
            durations << LBD->item(i)->data(DurationRole).toString();
    }
    // An unreadable duration adds nothing; the songs dialog never stores one.
    const PlaylistOps::RunningTime time = PlaylistOps::sumStoredDurations(durations);
    lblS->setText(QString::number(LBS->count()) + QLatin1Char(' ') + m_texts.Text("song"));
    const SetLength::Comparison target = SetLength::compare(time.hours * 60 + time.minutes, targetMinutes(), m_texts);
    lblD->setText(QString::number(songCount()) + QLatin1Char(' ') + m_texts.Text("song") + QLatin1Char(' ') + m_texts.Text("duration")
                  + QStringLiteral(": ") + time.padded()
                  + (target.text.isEmpty() ? QString() : QStringLiteral(" (") + target.text + QLatin1Char(')')));
    lblD->setStyleSheet(target.over ? QStringLiteral("color: red") : QString());
}

void TfrmList::sbInClick()
{
    const int row = selectedRow(LBS);
    if (row < 0)
        return;
    edSS->clear();
    const QListWidgetItem *song = LBS->item(row);
    // A new entry always goes to the end of the playlist.
    LBD->addItem(entry(new QListWidgetItem(QString::number(songCount() + 1) + QStringLiteral(". ") + song->text()),
                       song->data(IdRole), song->text(), song->data(DurationRole).toString()));
    delete LBS->takeItem(row);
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
    const QListWidgetItem *gone = LBD->item(row);
    // A break goes nowhere; a song goes back to its alphabetical place.
    if (idOf(gone) != 0)
        LBS->addItem(entry(new EntryLists::SortedItem(afterFirstPeriod(gone->text()).trimmed(), m_order),
                           gone->data(IdRole), gone->data(CaptionValueRole), gone->data(DurationRole).toString()));
    delete LBD->takeItem(row);
    selectRow(LBD, row < LBD->count() ? row : LBD->count() - 1);
    if (selectedRow(LBS) < 0)
        selectFirst(LBS);
    renumber(false);
    setLabels();
}

void TfrmList::sbBreakClick()
{
    edSS->clear();
    LBD->addItem(entry(new QListWidgetItem(m_texts.Text("titleBreak")), 0, QString(), QString()));
    if (selectedRow(LBD) < 0)
        selectFirst(LBD);
}

void TfrmList::btnUpClick()
{
    const int row = selectedRow(LBD);
    if (row > 0) {
        LBD->insertItem(row - 1, LBD->takeItem(row));
        selectRow(LBD, row - 1);
        renumber(true);
    }
    LBD->setFocus();
}

void TfrmList::btnDownClick()
{
    const int row = selectedRow(LBD);
    if (row >= 0 && row < LBD->count() - 1) {
        LBD->insertItem(row + 1, LBD->takeItem(row));
        selectRow(LBD, row + 1);
        renumber(true);
    }
    LBD->setFocus();
}

void TfrmList::LBDKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    if ((modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return;
    // The arrow key has already moved the selection one row; the entry follows
    // it, but never into the first or the last row.
    const int row = selectedRow(LBD);
    int other = -1;
    if (key == Qt::Key_Up && row > 0 && row + 1 < LBD->count())
        other = row + 1;
    else if (key == Qt::Key_Down && row > 0 && row < LBD->count() - 1)
        other = row - 1;
    if (other < 0)
        return;
    LBD->insertItem(row, LBD->takeItem(other));
    selectRow(LBD, row);
    renumber(true, {row, other});
}

void TfrmList::LBDMouseDown()
{
    LBD->setProperty("tag", selectedRow(LBD));
}

void TfrmList::LBDMouseUp()
{
    const int from = LBD->property("tag").toInt();
    const int to = selectedRow(LBD);
    // The selection followed a drag with the button held: the entry goes there.
    if (from < 0 || to < 0 || from == to || from >= LBD->count())
        return;
    LBD->insertItem(to, LBD->takeItem(from));
    selectRow(LBD, to);
    renumber(false);
}

void TfrmList::btnImportClick()
{
    if (cbImport->currentIndex() < 0)
        return;
    if (Messages::confirm(this, m_texts, m_texts.Text("listOverWrite"))) {
        const PlaylistOps::ImportLists lists =
            PlaylistOps::importFrom(m_db, m_bandId, ComboList::selectedId(cbImport).toInt());
        fillRepertoire(lists.repertoire);
        fillEntries(lists.entries);
        selectFirst(LBS);
        selectFirst(LBD);
    }
    setLabels();
}

bool TfrmList::matches(const QListWidgetItem *item, const QString &search) const
{
    if (cbSearch->currentIndex() == 0)
        return QString::number(idOf(item)) == search;
    const QString caption = item->text();
    return caption.left(caption.indexOf(QLatin1Char('('))).toLower().contains(search.toLower());
}

void TfrmList::edSSKeyUp(int key)
{
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || LBS->count() == 0)
        return;
    if (selectedRow(LBS) < 0)
        selectFirst(LBS);
    const int remembered = selectedRow(LBS);
    const QString search = edSS->text();
    // Every match becomes the selection in turn: the last one wins.
    for (int i = 0; i < LBS->count(); ++i) {
        if (matches(LBS->item(i), search)) {
            selectRow(LBS, i);
            edSS->selectAll();
        }
    }
    // A second Enter on the same hit clears the box for the next search.
    const int now = selectedRow(LBS);
    if (now == remembered && now >= 0 && matches(LBS->item(now), search))
        edSS->clear();
}

void TfrmList::cbSearchChange()
{
    edSS->setFocus();
}

void TfrmList::btnAddClick()
{
    if (m_names.execFor(m_texts.Text("hntListAddEvent"), QString(), FieldLimits::PlaylistTitle, NameLookup::PlaylistTitle) == QDialog::Accepted) {
        int id = -1;
        const Result r = PlaylistOps::addTitle(m_db, m_names.edName->text(), &id);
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
    if (r.outcome == Result::Refused) {
        Messages::warning(this, m_texts, m_texts.Text("delProhibit"));
        return;
    }
    if (!r.ok())
        Messages::error(this, m_texts, r.error);
    loadTitles(true, -1);
    if (cbProg->count() > 0)
        cbProg->setCurrentIndex(0);
}

void TfrmList::btnOkClick()
{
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
    cbImport->setEnabled(create);
    btnImport->setEnabled(create);
    if (!create)
        cbImport->setCurrentIndex(-1);
    ApplyCaptions(this, m_texts);
    chbTarget->setText(m_texts.Text("targetLength"));
    cbSearch->setCurrentIndex(0);
    dtp1->setDisplayFormat(datePattern(m_texts));
    QDialog::showEvent(event);
}

bool TfrmList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edSS && event->type() == QEvent::KeyRelease) {
        edSSKeyUp(static_cast<QKeyEvent *>(event)->key());
    }
    return QDialog::eventFilter(watched, event);
}
