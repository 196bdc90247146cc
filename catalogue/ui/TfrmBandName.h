// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDBMaint;

class Texts;

// The name of a new band. OK refuses an empty name (the box keeps the focus)
// and a name another band has (mwBandNameExist).
class TfrmBandName : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBandName(const Texts &texts, TDBMaint &db, QWidget *parent = nullptr);

    // Sets the caption, clears the box, limits it to `maxLength` characters and
    // shows the dialog modally.
    int execFor(const QString &caption, int maxLength);
    QString name() const;

    void btnOkClick();

    QLabel *Label6 = nullptr;
    QLineEdit *edName = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    const Texts &m_texts;
    TDBMaint &m_db;
};
