// SPDX-License-Identifier: MIT
#pragma once

#include "base/Version.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class Texts;

// About the program: what it is and where to read more.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char *MakerAddress = Quorvel::Homepage;

    explicit TfrmAbout(const Texts &texts, QWidget *parent = nullptr);

    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *btnOk = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const Texts &m_texts;
};
