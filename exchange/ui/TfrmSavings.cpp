// SPDX-License-Identifier: MIT
#include "exchange/ui/TfrmSavings.h"

#include "widgets/PageWidgets.h"
#include "widgets/Captions.h"
#include "base/texts/Texts.h"
#include "exchange/BackupFiles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// With single selection, selectedName can take the first selected item. A double click goes
// through the same check as OK.
TfrmSavings::TfrmSavings(const Texts &texts, QWidget *parent) : QDialog(parent), m_texts(texts)
{
    setObjectName(QStringLiteral("frmSavings"));
    setWindowTitle(QStringLiteral("Import database"));
    Label1 = new QLabel(QStringLiteral("Previous export:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lbSavings = new QListWidget(this);
    lbSavings->setObjectName(QStringLiteral("lbSavings"));
    lbSavings->setSelectionMode(QAbstractItemView::SingleSelection);
    const PageWidgets::DialogButtons buttons = PageWidgets::dialogButtons(this, true);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lbSavings);
    layout->addLayout(buttons.row);
    resize(360, 300);

    connect(btnOk, &QPushButton::clicked, this, &TfrmSavings::btnOkClick);
    connect(lbSavings, &QListWidget::itemDoubleClicked, this, &TfrmSavings::btnOkClick);
}

// Clears first, so repeated calls replace the list rather than add to it, and keeps the order
// given. Automatic backups are marked four ways: italic, the disabled text colour, a tooltip and
// Qt::UserRole set to true. Other items carry no UserRole data. Both kinds stay selectable.
void TfrmSavings::setNames(const QStringList &names)
{
    lbSavings->clear();
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, lbSavings);
        // The backups taken before an import stand apart from the user's own.
        if (BackupFiles::isAutomatic(name)) {
            QFont italic = item->font();
            italic.setItalic(true);
            item->setFont(italic);
            item->setForeground(lbSavings->palette().color(QPalette::Disabled, QPalette::Text));
            item->setToolTip(m_texts.Text("autoBackup"));
            item->setData(Qt::UserRole, true);
        }
    }
}

QString TfrmSavings::selectedName() const
{
    const QList<QListWidgetItem *> selected = lbSavings->selectedItems();
    // Under single selection there is at most one selected item; with none, the result is an empty
    // string.
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// Without a selection the dialog stays open.
void TfrmSavings::btnOkClick()
{
    if (!selectedName().isEmpty())
        accept();
}

void TfrmSavings::showEvent(QShowEvent *event)
{
    // Captions are applied on every show.
    ApplyCaptions(this, m_texts);
    QDialog::showEvent(event);
}
