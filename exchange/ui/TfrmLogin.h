// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Texts;

// Sign-in to the web service: user name, password and database schema. The
// caller fills the user name and the schema; the password is asked every time.
class TfrmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmLogin(const Texts &texts, QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Edit1; // user name, lower case as typed
    QLabel *Label2;
    QLineEdit *Edit2; // password, masked
    QLabel *Label3;
    QLineEdit *Edit3; // database schema
    QPushButton *btnOk;
    QPushButton *btnCancel;

    // Closes with OK only when all three boxes are filled. Enter in a box does the same.
    void btnOkClick();
    void Edit1Change(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    const Texts &m_texts;
};
