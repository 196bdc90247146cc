// SPDX-License-Identifier: MIT
#include "catalogue/ui/TfrmSongImport.h"

#include "base/texts/MoreTexts.h"
#include "base/texts/Texts.h"
#include "store/Utils.h"
#include "widgets/PageWidgets.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QString outcome(const SongTransfer::Row &row)
{
    switch (row.outcome) {
    case SongTransfer::NewSong:
        return MoreTexts::Text("outcomeNewSong");
    case SongTransfer::NewSongNewArtist:
        return MoreTexts::Text("outcomeNewArtist");
    case SongTransfer::AlreadyThere:
        return MoreTexts::Text("outcomeThere");
    case SongTransfer::Refused:
        break;
    }
    return MoreTexts::Text("outcomeRefused").arg(row.reason);
}
} // namespace

TfrmSongImport::TfrmSongImport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSongImport"));
    lblFile = new QLabel(this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    tblRows = new QTableWidget(this);
    tblRows->setObjectName(QStringLiteral("tblRows"));
    tblRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblRows->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblRows->verticalHeader()->setVisible(false);
    tblRows->horizontalHeader()->setStretchLastSection(true);
    chbSkipRefused = new QCheckBox(this);
    chbSkipRefused->setObjectName(QStringLiteral("chbSkipRefused"));
    const PageWidgets::DialogButtons buttons = PageWidgets::dialogButtons(this, false);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(chbSkipRefused, &QCheckBox::toggled, this, &TfrmSongImport::updateOk);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblFile);
    layout->addWidget(tblRows, 1);
    layout->addWidget(chbSkipRefused);
    layout->addLayout(buttons.row);
    resize(760, 460);
}

void TfrmSongImport::setPlan(const QString &fileName, const SongTransfer::Plan &plan)
{
    setWindowTitle(MoreTexts::Text("importSongsTitle"));
    lblFile->setText(fileName);
    btnOk->setText(MoreTexts::Text("importSongsButton"));
    btnCancel->setText(Texts::Text(QStringLiteral("cancel")));
    chbSkipRefused->setText(MoreTexts::Text("importSkipRefused"));
    tblRows->clear();
    tblRows->setColumnCount(6);
    tblRows->setHorizontalHeaderLabels({MoreTexts::Text("colLine"), Texts::Text(QStringLiteral("colCode")),
                                        Texts::Text(QStringLiteral("colTitle")), Texts::Text(QStringLiteral("colArtist")),
                                        Texts::Text(QStringLiteral("coldur")), MoreTexts::Text("colOutcome")});
    tblRows->setRowCount(int(plan.rows.size()));
    for (int r = 0; r < plan.rows.size(); ++r) {
        const SongTransfer::Row &row = plan.rows.at(r);
        const QStringList cells{QString::number(row.line), row.code, row.title, row.artist, row.duration, outcome(row)};
        for (int c = 0; c < cells.size(); ++c) {
            // What the file holds is shown, control characters as escapes.
            auto *item = new QTableWidgetItem(VisibleText(cells.at(c)));
            if (row.outcome == SongTransfer::Refused)
                item->setForeground(Qt::red);
            tblRows->setItem(r, c, item);
        }
    }
    tblRows->resizeColumnsToContents();
    m_refused = plan.count(SongTransfer::Refused);
    chbSkipRefused->setChecked(false);
    chbSkipRefused->setVisible(m_refused > 0);
    updateOk();
}

bool TfrmSongImport::skipRefused() const
{
    return chbSkipRefused->isChecked();
}

void TfrmSongImport::updateOk()
{
    btnOk->setEnabled(m_refused == 0 || chbSkipRefused->isChecked());
}
