// SPDX-License-Identifier: MIT
#include "catalogue/ui/TfrmRep.h"

#include "base/texts/Texts.h"
#include "base/texts/Texts.h"
#include "store/FieldLimits.h"
#include "widgets/Captions.h"
#include "widgets/ComboList.h"
#include "widgets/Messages.h"
#include "widgets/PageWidgets.h"
#include "catalogue/ArtistOps.h"
#include "catalogue/ui/CopyPasteMenu.h"
#include "catalogue/ui/TfrmName.h"
#include "widgets/TCheckObj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Reads the selected item's id as an int; an id that does not parse as a whole number gives -1, so
// every caller sees "nothing selected" as -1.
int selectedInt(const QComboBox *combo)
{
    const QString id = ComboList::selectedId(combo);
    bool ok = false;
    const int n = id.toInt(&ok);
    return ok ? n : -1;
}

} // namespace

// The dialog keeps references to texts, db, names and check and does not own them, so they must
// outlive it. OK is routed through btnOkClick, which runs the checks before accepting.
TfrmRep::TfrmRep(const Texts &texts, TDBMaint &db, TfrmName &names, TCheckObj &check, QWidget *parent)
    : QDialog(parent), m_texts(texts), m_db(db), m_names(names), m_check(check)
{
    setObjectName(QStringLiteral("frmRep"));
    setWindowTitle(QStringLiteral("Edit repertoire"));
    buildControls();

    connect(btnOk, &QPushButton::clicked, this, &TfrmRep::btnOkClick);
    connect(btnAdd, &QToolButton::clicked, this, &TfrmRep::btnAddClick);
    connect(btnMod, &QToolButton::clicked, this, &TfrmRep::btnModClick);
    connect(btnDel, &QToolButton::clicked, this, &TfrmRep::btnDelClick);
}

void TfrmRep::buildControls()
{
    Label2 = PageWidgets::label(this, "Label2", QStringLiteral("Title:"));
    cbTitle = PageWidgets::dropDown(this, "cbTitle");
    Label7 = PageWidgets::label(this, "Label7", QStringLiteral("Group:"));
    cbGroup = PageWidgets::dropDown(this, "cbGroup");
    btnAdd = PageWidgets::toolButton(this, "btnAdd", QStringLiteral("+"), QStringLiteral("Add new group"));
    btnMod = PageWidgets::toolButton(this, "btnMod", QStringLiteral("\u270E"), QStringLiteral("Edit group"));
    btnDel = PageWidgets::toolButton(this, "btnDel", QStringLiteral("\u2212"), QStringLiteral("Delete group"));
    Label3 = PageWidgets::label(this, "Label3", QStringLiteral("Singer:"));
    cbSinger = PageWidgets::dropDown(this, "cbSinger");
    Label1 = PageWidgets::label(this, "Label1", QStringLiteral("Key:"));
    cbKey = PageWidgets::dropDown(this, "cbKey");
    Label4 = PageWidgets::label(this, "Label4", QStringLiteral("Tempo:"));
    // The range matches the bounds given to m_tapTempo in the header.
    seTempo = new QSpinBox(this);
    seTempo->setObjectName(QStringLiteral("seTempo"));
    seTempo->setRange(0, 280);
    seTempo->setValue(60);
    Label5 = PageWidgets::label(this, "Label5", QStringLiteral("Measure"));
    cbMeas = PageWidgets::dropDown(this, "cbMeas");
    Label6 = PageWidgets::label(this, "Label6", QStringLiteral("Info:"));
    edInfo = new QLineEdit(this);
    edInfo->setObjectName(QStringLiteral("edInfo"));
    edInfo->setMaxLength(FieldLimits::SongInfo);
    edInfo->setFrame(false); // borderless: optional for the required-field check
    CopyPasteMenu::attach(edInfo);
    cbActive = new QCheckBox(QStringLiteral("Active"), this);
    cbActive->setObjectName(QStringLiteral("cbActive"));

    const PageWidgets::DialogButtons buttons = PageWidgets::dialogButtons(this, true);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    // Made last: the required-field check counts the controls before it.
    btnTap = new QPushButton(QStringLiteral("Tap"), this);
    btnTap->setObjectName(QStringLiteral("btnTap"));
    // Not auto-default, so Enter in another box does not count as a tap.
    btnTap->setAutoDefault(false);
    // Tab focus only: clicking Tap does not take focus from the box being edited, so repeated taps
    // leave the focus where it was.
    btnTap->setFocusPolicy(Qt::TabFocus);
    // Timed on press rather than on click, so each tap is stamped when the button goes down. tap()
    // gets the milliseconds since m_tapClock started. A negative result means no tempo yet, for
    // example before enough taps, and leaves the spin box unchanged.
    connect(btnTap, &QPushButton::pressed, this, [this] {
        const int tempo = m_tapTempo.tap(m_tapClock.elapsed());
        if (tempo >= 0)
            seTempo->setValue(tempo);
    });
    // Started once, when the dialog is built. Only the tap state is reset on each show; the clock
    // keeps running.
    m_tapClock.start();

    // Labels sit in column 0 and fields in column 1. Only column 1 stretches, so the fields take
    // the extra width.
    auto *grid = new QGridLayout;
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(cbTitle, 0, 1);
    auto *groupRow = new QHBoxLayout;
    groupRow->addWidget(cbGroup, 1);
    groupRow->addWidget(btnAdd);
    groupRow->addWidget(btnMod);
    groupRow->addWidget(btnDel);
    grid->addWidget(Label7, 1, 0);
    grid->addLayout(groupRow, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(cbSinger, 2, 1);
    grid->addWidget(Label1, 3, 0);
    grid->addWidget(cbKey, 3, 1);
    grid->addWidget(Label4, 4, 0);
    auto *tempoRow = new QHBoxLayout;
    tempoRow->addWidget(seTempo);
    tempoRow->addWidget(btnTap);
    tempoRow->addStretch(1);
    grid->addLayout(tempoRow, 4, 1);
    grid->addWidget(Label5, 5, 0);
    grid->addWidget(cbMeas, 5, 1);
    grid->addWidget(Label6, 6, 0);
    grid->addWidget(edInfo, 6, 1);
    grid->addWidget(cbActive, 7, 1);
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons.row);
    resize(440, 300);
}

// m_bandId must be set before this runs, because the singers and groups are read for that band.
// Keys, singers and groups are refilled on every call and left with nothing selected.
void TfrmRep::loadChoices()
{
    // The measures never change: filled once, at the first use (the database
    // opens after the dialogs are made).
    if (cbMeas->count() == 0) {
        ComboList::fill(cbMeas, RepertoireOps::measureList(m_db));
        // This runs only on the first fill. Later joins keep the measure chosen last time.
        cbMeas->setCurrentIndex(-1);
    }
    ComboList::fill(cbKey, RepertoireOps::keyList(m_db));
    ComboList::fill(cbSinger, RepertoireOps::singerChoices(m_db, m_bandId));
    loadGroups(-1);
    cbKey->setCurrentIndex(-1);
    cbSinger->setCurrentIndex(-1);
}

void TfrmRep::loadGroups(int groupId)
{
    ComboList::fill(cbGroup, RepertoireOps::groupChoices(m_db, m_bandId));
    // Ids are matched as strings against the list's ids; -1 leaves no group selected.
    cbGroup->setCurrentIndex(groupId < 0 ? -1 : ComboList::indexOfId(cbGroup, QString::number(groupId)));
}

// m_bandId is set even when this returns false. Titles are filled first, so an empty list returns
// before any other box is touched.
bool TfrmRep::prepareJoin(BandId bandId)
{
    m_bandId = bandId;
    setWindowTitle(m_texts.Text(QStringLiteral("hntJoinSong")));
    ComboList::fill(cbTitle, RepertoireOps::songsToJoin(m_db, bandId));
    if (cbTitle->count() == 0)
        return false;
    cbTitle->setCurrentIndex(-1);
    cbTitle->setEnabled(true);
    loadChoices();
    edInfo->clear();
    cbActive->setChecked(true);
    return true;
}

// The choices are loaded first, because the singer has to be found in the fresh list. On false,
// m_bandId and the reloaded choices stay as they are, but the title and the rest are not filled.
bool TfrmRep::prepareEdit(BandId bandId, const Row &row)
{
    m_bandId = bandId;
    loadChoices();
    const int singer = ComboList::indexOfId(cbSinger, QString::number(row.singerId));
    if (singer < 0)
        return false;
    setWindowTitle(m_texts.Text(QStringLiteral("hntModSong")));
    ComboList::fill(cbTitle, RepertoireOps::repertoireSongs(m_db, bandId));
    cbTitle->setCurrentIndex(ComboList::indexOfId(cbTitle, QString::number(row.songId)));
    // The title is disabled, so the OK focus loop skips it and showEvent puts the focus on the
    // singer.
    cbTitle->setEnabled(false);
    // Group, key and measure are matched by exact text. A text missing from its list gives index
    // -1, which leaves the box empty for the required-field check to catch.
    cbGroup->setCurrentIndex(row.groupName.isEmpty() ? -1 : cbGroup->findText(row.groupName, Qt::MatchExactly));
    cbSinger->setCurrentIndex(singer);
    cbKey->setCurrentIndex(row.key.isEmpty() ? -1 : cbKey->findText(row.key, Qt::MatchExactly));
    cbMeas->setCurrentIndex(row.measure.isEmpty() ? -1 : cbMeas->findText(row.measure, Qt::MatchExactly));
    seTempo->setValue(row.tempo);
    edInfo->setText(row.info);
    cbActive->setChecked(row.active);
    return true;
}

// Any box with nothing selected yields -1 for its id. The title is read even when it is disabled.
RepertoireInput TfrmRep::input() const
{
    RepertoireInput in;
    in.songId = selectedInt(cbTitle);
    in.groupId = selectedInt(cbGroup);
    in.singerId = selectedInt(cbSinger);
    in.tempo = seTempo->value();
    in.measureId = selectedInt(cbMeas);
    in.keyId = selectedInt(cbKey);
    in.info = edInfo->text();
    in.active = cbActive->isChecked();
    return in;
}

void TfrmRep::btnOkClick()
{
    m_check.SetMessage(m_texts.Text(QStringLiteral("missFields")));
    // A result of 0 or above means a required field is empty. Focus then goes to the first enabled
    // combo with no selection, in the order title, group, singer, key, measure. If none of them is
    // empty, the focus stays where it is.
    if (m_check.Check(this) >= 0) {
        for (QComboBox *c : {cbTitle, cbGroup, cbSinger, cbKey, cbMeas}) {
            if (c->isEnabled() && c->currentIndex() < 0) {
                c->setFocus();
                break;
            }
        }
        return;
    }
    // The tempo is checked only after every required field is present.
    if (!RepertoireOps::tempoAccepted(seTempo->value())) {
        Messages::warning(this, m_texts, m_texts.Text(QStringLiteral("badTempo")));
        seTempo->setFocus();
        return;
    }
    accept();
}

// loadGroups runs whether or not the add succeeds, so the list shows what the database holds. A
// failed add selects whatever id addGroup left, which is -1 when it was never set.
void TfrmRep::btnAddClick()
{
    if (m_names.execFor(m_texts.Text(QStringLiteral("hntGroupAdd")), QString(), FieldLimits::SongGroupName, NameLookup::SongGroup)
        != QDialog::Accepted)
        return;
    int id = -1;
    const Result r = RepertoireOps::addGroup(m_db, m_bandId, m_names.edName->text(), &id);
    if (!r.ok())
        Messages::error(this, m_texts, r.error);
    loadGroups(id);
}

void TfrmRep::btnModClick()
{
    if (cbGroup->currentIndex() < 0)
        return;
    // The id is taken before the name dialog runs. It is used both for the rename and to select
    // the same group again after the reload.
    const int id = selectedInt(cbGroup);
    if (m_names.execFor(m_texts.Text(QStringLiteral("hntGroupMod")), cbGroup->currentText(), FieldLimits::SongGroupName,
                        NameLookup::SongGroup)
        != QDialog::Accepted)
        return;
    const Result r = RepertoireOps::renameGroup(m_db, id, m_names.edName->text());
    if (!r.ok())
        Messages::error(this, m_texts, r.error);
    loadGroups(id);
}

// Outcomes after confirmation: Refused shows a warning and leaves the list and selection as they
// are. Any other failure shows the error and reloads with the same group selected. Success reloads
// with no group selected.
void TfrmRep::btnDelClick()
{
    if (cbGroup->currentIndex() < 0)
        return;
    if (!Messages::confirmFor(this, m_texts, "delGroupConfirm", cbGroup->currentText()))
        return;
    const int id = selectedInt(cbGroup);
    const Result r = RepertoireOps::deleteGroup(m_db, id);
    if (r.outcome == Result::Refused) {
        Messages::warning(this, m_texts, m_texts.Text(QStringLiteral("delProhibit")));
        return;
    }
    if (!r.ok()) {
        Messages::error(this, m_texts, r.error);
        loadGroups(id);
        return;
    }
    loadGroups(-1);
}

// Focus goes to the title when joining, where the title is enabled, and to the singer when
// editing. Captions are applied again on each show, so the current texts are used.
void TfrmRep::showEvent(QShowEvent *event)
{
    m_check.ResetColors(this); // no marks left from an earlier use
    if (cbTitle->isEnabled())
        cbTitle->setFocus();
    else
        cbSinger->setFocus();
    ApplyCaptions(this, m_texts);
    btnTap->setText(m_texts.Text("tap"));
    btnTap->setToolTip(m_texts.Text("tapHint"));
    // Clears earlier taps, so an interval never spans two openings of the dialog.
    m_tapTempo.reset();
    QDialog::showEvent(event);
}
