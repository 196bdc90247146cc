// SPDX-License-Identifier: MIT
#include "exchange/ui/TfrmStageJoin.h"

#include "base/texts/Texts.h"
#include "exchange/ui/StageQr.h"
#include "stage/StageUrl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

// Only the layout is built here; titles and texts are set in showFor, so they are current each
// time the dialog opens. The address can be selected with the mouse to copy it. The QR label takes
// the spare height.
TfrmStageJoin::TfrmStageJoin(const Texts &texts, QWidget *parent) : QDialog(parent), m_texts(texts)
{
    setObjectName(QStringLiteral("dlgStageJoin"));
    lblStageUrl = new QLabel(this);
    lblStageUrl->setObjectName(QStringLiteral("lblStageUrl"));
    lblStageUrl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblStageUrl->setAlignment(Qt::AlignCenter);
    lblStageQr = new QLabel(this);
    lblStageQr->setObjectName(QStringLiteral("lblStageQr"));
    lblStageQr->setAlignment(Qt::AlignCenter);
    lblStageHint = new QLabel(this);
    lblStageHint->setObjectName(QStringLiteral("lblStageHint"));
    lblStageHint->setWordWrap(true);
    lblStageHint->setAlignment(Qt::AlignCenter);
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblStageUrl);
    layout->addWidget(lblStageQr, 1);
    layout->addWidget(lblStageHint);
    layout->addLayout(buttons);
}

// The font starts from the dialog's own each time and is enlarged only for an address, so a reason
// shown after an address is back at normal size. An address stays on one line, while a reason
// wraps. The QR pixmap uses the default scale of 8; a null image leaves the label empty.
// adjustSize refits the dialog to whichever content is shown. The dialog is shown modeless, and
// raise and activateWindow bring an already open dialog forward.
void TfrmStageJoin::showFor(const StageUrl::Found &found)
{
    setWindowTitle(m_texts.Text("stageJoinTitle"));
    btnClose->setText(m_texts.Text("close"));
    QFont big = font();
    if (found.ok()) {
        // Read from across a rehearsal room.
        big.setPointSizeF(big.pointSizeF() * 2);
        big.setBold(true);
        lblStageUrl->setWordWrap(false);
        lblStageUrl->setText(found.url);
        lblStageQr->setPixmap(QPixmap::fromImage(stageQrImage(found.url)));
        lblStageQr->show();
        lblStageHint->setText(m_texts.Text("stageJoinHint"));
        lblStageHint->show();
    } else {
        lblStageUrl->setWordWrap(true);
        lblStageUrl->setText(found.why);
        lblStageQr->clear();
        lblStageQr->hide();
        lblStageHint->hide();
    }
    lblStageUrl->setFont(big);
    adjustSize();
    show();
    raise();
    activateWindow();
}
