// SPDX-License-Identifier: MIT
#include "catalogue/ui/TfrmSongImport.h"

#include "base/texts/Texts.h"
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
// The "outcomeRefused" text gets the row's reason in its lowest-numbered placeholder. Refused, and
// any outcome the switch does not name, both end at that return.
QString outcome(const Texts &texts, const SongTransfer::Row &row)
{
    switch (row.outcome) {
    case SongTransfer::NewSong:
        return texts.Text("outcomeNewSong");
    case SongTransfer::NewSongNewArtist:
        return texts.Text("outcomeNewArtist");
    case SongTransfer::AlreadyThere:
        return texts.Text("outcomeThere");
    case SongTransfer::Refused:
        break;
    }
    return texts.Text("outcomeRefused").arg(row.reason);
}
} // namespace

// Rows are read-only and selected whole. OK accepts directly, because the plan has already been
// checked; toggling the skip box re-evaluates OK.
TfrmSongImport::TfrmSongImport(const Texts &texts, QWidget *parent) : QDialog(parent), m_texts(texts)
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

// Texts and the whole table are rebuilt on each call, so the dialog can be reused for another
// file. Six header labels match the six cells built per row.
void TfrmSongImport::setPlan(const QString &fileName, const SongTransfer::Plan &plan)
{
    setWindowTitle(m_texts.Text("importSongsTitle"));
    lblFile->setText(fileName);
    btnOk->setText(m_texts.Text("importSongsButton"));
    btnCancel->setText(m_texts.Text(QStringLiteral("cancel")));
    chbSkipRefused->setText(m_texts.Text("importSkipRefused"));
    tblRows->clear();
    tblRows->setColumnCount(6);
    tblRows->setHorizontalHeaderLabels({m_texts.Text("colLine"), m_texts.Text(QStringLiteral("colCode")),
                                        m_texts.Text(QStringLiteral("colTitle")), m_texts.Text(QStringLiteral("colArtist")),
                                        m_texts.Text(QStringLiteral("coldur")), m_texts.Text("colOutcome")});
    tblRows->setRowCount(int(plan.rows.size()));
    for (int r = 0; r < plan.rows.size(); ++r) {
        const SongTransfer::Row &row = plan.rows.at(r);
        const QStringList cells{QString::number(row.line), row.code, row.title, row.artist, row.duration, outcome(m_texts, row)};
        for (int c = 0; c < cells.size(); ++c) {
            // What the file holds is shown, control characters as escapes.
            auto *item = new QTableWidgetItem(VisibleText(cells.at(c)));
            // Refused rows show in red in every cell.
            if (row.outcome == SongTransfer::Refused)
                item->setForeground(Qt::red);
            tblRows->setItem(r, c, item);
        }
    }
    tblRows->resizeColumnsToContents();
    // Example: 10 rows with 2 refused give m_refused = 2. The skip box is shown unticked and OK is
    // disabled until the user ticks it.
    m_refused = plan.count(SongTransfer::Refused);
    chbSkipRefused->setChecked(false);
    chbSkipRefused->setVisible(m_refused > 0);
    updateOk();
}

// The caller reads this after accept to decide whether refused rows are left out.
bool TfrmSongImport::skipRefused() const
{
    return chbSkipRefused->isChecked();
}

void TfrmSongImport::updateOk()
{
    // OK is enabled when there is nothing refused, or when the user chose to skip the refused
    // rows.
    btnOk->setEnabled(m_refused == 0 || chbSkipRefused->isChecked());
}
