// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/SongTransfer.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

class Texts;

// The preview of a songs import: every row of the file with its outcome,
// before anything changes. Import runs the plan; Cancel leaves all as it was.
class TfrmSongImport : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSongImport(const Texts &texts, QWidget *parent = nullptr);

    // Shows the plan; Import is possible when no row is refused, or when the
    // user chooses to skip the refused ones.
    void setPlan(const QString &fileName, const SongTransfer::Plan &plan);
    bool skipRefused() const;

    QLabel *lblFile = nullptr;
    QTableWidget *tblRows = nullptr;
    QCheckBox *chbSkipRefused = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void updateOk();
    const Texts &m_texts;
    int m_refused = 0;
};
