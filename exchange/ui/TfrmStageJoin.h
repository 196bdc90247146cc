// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class Texts;
namespace StageUrl {
struct Found;
}

// How members join the served view: the address a phone opens, large, and
// the same address as a QR code for the phone's camera; where this machine
// has no address on a local network, it says so instead. Shown beside the
// window, never in the way of the stage.
class TfrmStageJoin : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmStageJoin(const Texts &texts, QWidget *parent = nullptr);

    // Shows `found` (the address, or why there is none).
    void showFor(const StageUrl::Found &found);

    QLabel *lblStageUrl;
    QLabel *lblStageQr;
    QLabel *lblStageHint;
    QPushButton *btnClose;

private:
    const Texts &m_texts;
};
