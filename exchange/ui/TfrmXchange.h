// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class Settings;
class TRadioGroup;

class Texts;

// The data-exchange dialog: the user picks a place (file, web service,
// server) in rg1 and edits that place's settings. OK stores the server and
// web-service settings; the caller carries the choice out.
class TfrmXchange : public QDialog
{
    Q_OBJECT
public:
    // `savingsFolder` is the folder shown until the user picks another.
    TfrmXchange(const Texts &texts, Settings &settings, const QString &savingsFolder, QWidget *parent = nullptr);

    TRadioGroup *rg1;
    QGroupBox *gbFile;
    QLabel *Label5;
    QLineEdit *edPath;
    QToolButton *btnBrowse;
    QGroupBox *gbCloud;
    QLabel *Label3;
    QLineEdit *edNameSpace;
    QLabel *Label4;
    QLineEdit *edWsdl;
    QGroupBox *gbServer;
    QLabel *Label1;
    QSpinBox *seIp01;
    QSpinBox *seIp02;
    QSpinBox *seIp03;
    QSpinBox *seIp04;
    QLabel *Label2;
    QSpinBox *sePort;
    QPushButton *btnOk;
    QPushButton *btnCancel;

    void rg1Click(int index);
    void btnBrowseClick();
    void btnOkClick();

signals:
    // OK gives the web-service client its new description address.
    void wsdlChanged(const QString &wsdl);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    const Texts &m_texts;
    Settings &m_settings;
    QString m_savingsFolder;
};
