// SPDX-License-Identifier: MIT
#include "catalogue/ui/TfrmProfil.h"

#include "base/texts/Texts.h"
#include "store/FieldLimits.h"
#include "widgets/Captions.h"
#include "widgets/Messages.h"
#include "widgets/PageWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Checked becomes Unchecked. Any other state, Unchecked or PartiallyChecked, becomes Checked.
void flip(QListWidgetItem *item)
{
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

} // namespace

TfrmProfil::TfrmProfil(const Texts &texts, QWidget *parent) : QDialog(parent), m_texts(texts)
{
    setObjectName(QStringLiteral("frmProfil"));
    setWindowTitle(QStringLiteral("Edit profile"));
    Label6 = new QLabel(QStringLiteral("Profile name:"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    edtitle = new QLineEdit(this);
    edtitle->setObjectName(QStringLiteral("edtitle"));
    edtitle->setMaxLength(FieldLimits::ProfileTitle);
    Label1 = new QLabel(QStringLiteral("Selected songs:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    clbProfil = new QListWidget(this);
    clbProfil->setObjectName(QStringLiteral("clbProfil"));
    clbProfil->setUniformItemSizes(true);
    // The filter catches the space bar on the list (see eventFilter).
    clbProfil->installEventFilter(this);
    btnSelectAll = PageWidgets::toolButton(this, "btnSelectAll", QStringLiteral("\u2611"), m_texts.Text(QStringLiteral("selectall")));
    btnSelectInverse = PageWidgets::toolButton(this, "btnSelectInverse", QStringLiteral("\u21C4"),
                                   m_texts.Text(QStringLiteral("selectinvert")));
    btnSelectNone = PageWidgets::toolButton(this, "btnSelectNone", QStringLiteral("\u2610"), m_texts.Text(QStringLiteral("selectnone")));
    const PageWidgets::DialogButtons buttons = PageWidgets::dialogButtons(this, true);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;

    auto *selectRow = new QHBoxLayout;
    selectRow->addWidget(Label1, 1);
    selectRow->addWidget(btnSelectAll);
    selectRow->addWidget(btnSelectInverse);
    selectRow->addWidget(btnSelectNone);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label6);
    layout->addWidget(edtitle);
    layout->addLayout(selectRow);
    layout->addWidget(clbProfil, 1);
    layout->addLayout(buttons.row);
    resize(420, 480);

    connect(btnOk, &QPushButton::clicked, this, &TfrmProfil::btnOkClick);
    connect(btnSelectAll, &QToolButton::clicked, this, &TfrmProfil::btnSelectAllClick);
    connect(btnSelectNone, &QToolButton::clicked, this, &TfrmProfil::btnSelectNoneClick);
    connect(btnSelectInverse, &QToolButton::clicked, this, &TfrmProfil::btnSelectInverseClick);
    // Items are not user-checkable, so the check mark does not change by itself. This handler
    // alone flips it, once per click.
    connect(clbProfil, &QListWidget::itemClicked, this, &TfrmProfil::clbProfilClick);
}

// The list is rebuilt from scratch. Each item keeps its song's id under Qt::UserRole, and
// `checked` is matched against that id as an int. The tag that chooses the first focus is set
// apart, through setTag.
void TfrmProfil::prepare(const QString &caption, const TDBList &songs, const QSet<int> &checked, const QString &title)
{
    setWindowTitle(caption);
    clbProfil->clear();
    for (const TDBObjlist &song : songs) {
        auto *item = new QListWidgetItem(song.caption);
        item->setData(Qt::UserRole, song.id);
        // Not user-checkable: a click anywhere on the row flips it once (clbProfilClick).
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(checked.contains(song.id.toInt()) ? Qt::Checked : Qt::Unchecked);
        clbProfil->addItem(item);
    }
    edtitle->setText(title);
}

QString TfrmProfil::title() const
{
    return edtitle->text();
}

// Ids are read back from Qt::UserRole with toInt. An id that is no number gives 0.
QList<int> TfrmProfil::checkedSongs() const
{
    QList<int> ids;
    for (int i = 0; i < clbProfil->count(); ++i) {
        if (clbProfil->item(i)->checkState() == Qt::Checked)
            ids << clbProfil->item(i)->data(Qt::UserRole).toInt();
    }
    return ids;
}

// Both a title and at least one checked song are needed. The focus goes to the title even when
// only the songs are missing.
void TfrmProfil::btnOkClick()
{
    if (edtitle->text().isEmpty() || checkedSongs().isEmpty()) {
        Messages::warning(this, m_texts, m_texts.Text(QStringLiteral("missFields")));
        edtitle->setFocus();
        return;
    }
    accept();
}

// Every entry is checked, whatever its state was.
void TfrmProfil::btnSelectAllClick()
{
    for (int i = 0; i < clbProfil->count(); ++i)
        clbProfil->item(i)->setCheckState(Qt::Checked);
}

// Every entry is unchecked.
void TfrmProfil::btnSelectNoneClick()
{
    for (int i = 0; i < clbProfil->count(); ++i)
        clbProfil->item(i)->setCheckState(Qt::Unchecked);
}

// Each entry flips on its own, so checked and unchecked swap places.
void TfrmProfil::btnSelectInverseClick()
{
    for (int i = 0; i < clbProfil->count(); ++i)
        flip(clbProfil->item(i));
}

// A null item, as when space is pressed with no current row, is ignored.
void TfrmProfil::clbProfilClick(QListWidgetItem *item)
{
    if (item)
        flip(item);
}

// Tag 0 starts in the title box; any other tag starts in the song list.
void TfrmProfil::showEvent(QShowEvent *event)
{
    if (m_tag == 0)
        edtitle->setFocus();
    else
        clbProfil->setFocus();
    ApplyCaptions(this, m_texts);
    QDialog::showEvent(event);
}

// Only key presses are caught, and the space press is consumed, so the list's own handling of
// space never runs.
bool TfrmProfil::eventFilter(QObject *watched, QEvent *event)
{
    // The space bar flips the current entry, as a click does.
    if (watched == clbProfil && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        clbProfilClick(clbProfil->currentItem());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
