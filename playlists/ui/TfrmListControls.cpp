// SPDX-License-Identifier: MIT
// The playlist editor's controls and their layout.
#include "playlists/ui/TfrmList.h"

#include "store/FieldLimits.h"
#include "widgets/Icons.h"
#include "widgets/PageWidgets.h"
#include "playlists/ui/EntryLists.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Reparents the list to the dialog, which then owns it. Single selection keeps selectedRow to one
// row.
QListWidget *listBox(QWidget *parent, const char *name, QListWidget *list)
{
    list->setParent(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    list->setMinimumWidth(260);
    return list;
}

} // namespace

void TfrmList::buildControls()
{
    using PageWidgets::button;
    // Every widget pointer of the dialog is assigned here, and they are null until this runs.
    GroupBox1 = PageWidgets::group(this, "GroupBox1", QStringLiteral("Performance"));
    Label1 = PageWidgets::label(GroupBox1, "Label1", QStringLiteral("Title:"));
    cbProg = PageWidgets::dropDown(GroupBox1, "cbProg");
    cbProg->setMinimumContentsLength(30);
    const PageWidgets::EditButtons titles = PageWidgets::editButtons(GroupBox1, "btnAdd", "btnMod", "btnDel");
    btnAdd = titles.add;
    btnMod = titles.mod;
    btnDel = titles.del;
    Label2 = PageWidgets::label(GroupBox1, "Label2", QStringLiteral("Date:"));
    dtp1 = new QDateEdit(GroupBox1);
    dtp1->setObjectName(QStringLiteral("dtp1"));
    dtp1->setCalendarPopup(true);
    Label4 = PageWidgets::label(GroupBox1, "Label4", QStringLiteral("Time:"));
    dtp2 = new QTimeEdit(GroupBox1);
    dtp2->setObjectName(QStringLiteral("dtp2"));
    // The performance time is shown in 12-hour form with AM/PM.
    dtp2->setDisplayFormat(QStringLiteral("hh:mm AP"));
    Label3 = PageWidgets::label(GroupBox1, "Label3", QStringLiteral("Location:"));
    edLocation = new QLineEdit(GroupBox1);
    edLocation->setObjectName(QStringLiteral("edLocation"));
    // The location cannot be longer than the stored field allows.
    edLocation->setMaxLength(FieldLimits::PlaylistLocation);
    Label5 = PageWidgets::label(GroupBox1, "Label5", QStringLiteral("Import:"));
    cbImport = PageWidgets::dropDown(GroupBox1, "cbImport");
    btnImport = button(GroupBox1, "btnImport", QStringLiteral("\u2713"));

    // The grid has four columns: labels in column 0, and fields in columns 1 and 3. Date and time
    // share row 1, while the title, location and import rows span columns 1 to 3.
    auto *perf = new QGridLayout(GroupBox1);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(cbProg, 1);
    for (QToolButton *b : {btnAdd, btnMod, btnDel})
        titleRow->addWidget(b);
    perf->addWidget(Label1, 0, 0);
    perf->addLayout(titleRow, 0, 1, 1, 3);
    perf->addWidget(Label2, 1, 0);
    perf->addWidget(dtp1, 1, 1);
    perf->addWidget(Label4, 1, 2);
    perf->addWidget(dtp2, 1, 3);
    perf->addWidget(Label3, 2, 0);
    perf->addWidget(edLocation, 2, 1, 1, 3);
    auto *importRow = new QHBoxLayout;
    importRow->addWidget(cbImport, 1);
    importRow->addWidget(btnImport);
    perf->addWidget(Label5, 3, 0);
    perf->addLayout(importRow, 3, 1, 1, 3);
    // Only the two field columns grow when the dialog widens.
    perf->setColumnStretch(1, 1);
    perf->setColumnStretch(3, 1);

    Label17 = PageWidgets::label(this, "Label17", QStringLiteral("Repertoire:"));
    // LBS is a plain list. LBD is an EntryList, whose callbacks the dialog hooks up for drag and
    // Ctrl+arrow moves.
    LBS = listBox(this, "LBS", new QListWidget);
    lblS = PageWidgets::label(this, "lblS", QString());
    Label22 = PageWidgets::label(this, "Label22", QStringLiteral("List:"));
    LBD = listBox(this, "LBD", new EntryLists::EntryList);
    lblD = PageWidgets::label(this, "lblD", QString());

    // Right moves a song into the list, left takes an entry back out, and "||" adds a break.
    sbIn = button(this, "sbIn", QStringLiteral("\u2192"));
    sbOut = button(this, "sbOut", QStringLiteral("\u2190"));
    sbBreak = button(this, "sbBreak", QStringLiteral("||"));
    btnUp = button(this, "btnUp", QStringLiteral("\u2191"));
    btnDown = button(this, "btnDown", QStringLiteral("\u2193"));

    GroupBox2 = PageWidgets::group(this, "GroupBox2", QStringLiteral("Search for song:"));
    cbSearch = PageWidgets::dropDown(GroupBox2, "cbSearch");
    cbSearch->setMinimumContentsLength(6);
    // The order matters: edSSKeyUp searches by code at index 0 and by title at any other index.
    cbSearch->addItems({QStringLiteral("Code"), QStringLiteral("Title")});
    edSS = new QLineEdit(GroupBox2);
    edSS->setObjectName(QStringLiteral("edSS"));
    // A search text is at most 20 characters.
    edSS->setMaxLength(20);
    PageWidgets::row(GroupBox2, {edSS, cbSearch});

    // Stretch at both ends centres the buttons vertically beside the lists. The 16-pixel gap sets
    // the in, out and break buttons apart from up and down.
    auto *moves = new QVBoxLayout;
    moves->addStretch(1);
    for (QToolButton *b : {sbIn, sbOut, sbBreak})
        moves->addWidget(b);
    moves->addSpacing(16);
    for (QToolButton *b : {btnUp, btnDown})
        moves->addWidget(b);
    moves->addStretch(1);

    // Three columns: the repertoire, the move buttons, and the playlist. The list row takes all
    // spare height, and both list columns share the spare width.
    auto *lists = new QGridLayout;
    lists->addWidget(Label17, 0, 0);
    lists->addWidget(Label22, 0, 2);
    lists->addWidget(LBS, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(LBD, 1, 2);
    lists->addWidget(lblS, 2, 0);
    lists->addWidget(lblD, 2, 2);
    lists->addWidget(GroupBox2, 3, 0);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(2, 1);
    lists->setRowStretch(1, 1);

    // Enter belongs to the search box; no button takes it.
    const PageWidgets::DialogButtons buttons = PageWidgets::dialogButtons(this, false);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    // The direct link from Cancel to reject is swapped for btnCancelClick, so Cancel goes through
    // the dialog's own handler.
    disconnect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmList::btnCancelClick);

    // Made after the rest: the required-field check counts the controls before them.
    chbTarget = new QCheckBox(this);
    chbTarget->setObjectName(QStringLiteral("chbTarget"));
    teTarget = new QTimeEdit(this);
    teTarget->setObjectName(QStringLiteral("teTarget"));
    teTarget->setDisplayFormat(QStringLiteral("H:mm"));
    // The target starts at 1:30 and stays disabled until the box is ticked.
    teTarget->setTime(QTime(1, 30));
    teTarget->setEnabled(false);
    // Ticking enables the time editor. Ticking and time changes both refresh the labels, so the
    // comparison with the target follows at once.
    connect(chbTarget, &QCheckBox::toggled, teTarget, &QWidget::setEnabled);
    connect(chbTarget, &QCheckBox::toggled, this, &TfrmList::setLabels);
    connect(teTarget, &QTimeEdit::timeChanged, this, &TfrmList::setLabels);
    auto *targetRow = new QHBoxLayout;
    targetRow->addWidget(chbTarget);
    targetRow->addWidget(teTarget);
    targetRow->addStretch(1);
    // The target row sits under the playlist, beside the search group.
    lists->addLayout(targetRow, 3, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons.row);
    resize(720, 640);
    // The moves and the title buttons carry the icons every page uses; their hints stay.
    Icons::apply(this);
}
