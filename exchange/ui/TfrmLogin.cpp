// SPDX-License-Identifier: MIT
#include "exchange/ui/TfrmLogin.h"

#include "widgets/Captions.h"
#include "widgets/PageWidgets.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmLogin::TfrmLogin(const Texts &texts, QWidget *parent) : QDialog(parent), m_texts(texts)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Sign in"));
    // Builds one label and box pair; the buddy makes the label's mnemonic move focus to its box.
    auto make = [this](QLabel *&label, QLineEdit *&edit, const char *labelName, const char *editName,
                       const QString &caption) {
        label = new QLabel(caption, this);
        label->setObjectName(QLatin1String(labelName));
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(editName));
        label->setBuddy(edit);
    };
    make(Label1, Edit1, "Label1", "Edit1", QStringLiteral("User name:"));
    make(Label2, Edit2, "Label2", "Edit2", QStringLiteral("Password:"));
    make(Label3, Edit3, "Label3", "Edit3", QStringLiteral("Database schema:"));
    Edit2->setEchoMode(QLineEdit::Password);

    // Enter in any box presses the default button, btnOk.
    const PageWidgets::DialogButtons buttons = PageWidgets::dialogButtons(this, true);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;

    auto *form = new QFormLayout;
    form->addRow(Label1, Edit1);
    form->addRow(Label2, Edit2);
    form->addRow(Label3, Edit3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    setMinimumWidth(320);

    connect(btnOk, &QPushButton::clicked, this, &TfrmLogin::btnOkClick);
    connect(Edit1, &QLineEdit::textEdited, this, &TfrmLogin::Edit1Change);
}

// Forces the user name to lower case while it is typed. textEdited fires only on user edits, so
// the setText here does not call this again. The cursor is put back because setText moves it to
// the end. Example: the cursor sits at 1 in "ab" and "X" is typed, giving "aXb"; the box becomes
// "axb" with the cursor at 2. Text that is already lower case returns at once, so the cursor is
// left alone.
void TfrmLogin::Edit1Change(const QString &text)
{
    const QString lower = text.toLower();
    if (lower == text)
        return;
    const int cursor = Edit1->cursorPosition();
    Edit1->setText(lower);
    Edit1->setCursorPosition(cursor);
}

void TfrmLogin::btnOkClick()
{
    // Any empty box keeps the dialog open without a message.
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty() || Edit3->text().isEmpty())
        return;
    accept();
}

// Runs on every show: captions are applied afresh, and the password is cleared so it is asked each
// time. Focus goes to the user name when it is empty, else to the password. The dialog is centred
// on its screen after adjustSize, so the final size is the one centred.
void TfrmLogin::showEvent(QShowEvent *event)
{
    ApplyCaptions(this, m_texts);
    Edit2->clear();
    (Edit1->text().isEmpty() ? Edit1 : Edit2)->setFocus();
    adjustSize();
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
