// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

class Texts;

// Chooses one of the backup files to restore.
class TfrmSavings : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSavings(const Texts &texts, QWidget *parent = nullptr);

    QLabel *Label1;
    QListWidget *lbSavings;
    QPushButton *btnOk;
    QPushButton *btnCancel;

    void setNames(const QStringList &names);
    // The selected name; empty when none.
    QString selectedName() const;

    // Closes with OK only when a name is selected.
    void btnOkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    const Texts &m_texts;
};
