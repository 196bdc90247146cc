// SPDX-License-Identifier: MIT
#pragma once

#include "base/Version.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class Texts;

// About the program: what it is and where to read more; its version, the
// versions of the libraries it runs with and was built with, the licences of
// what it ships, and the data folder of the run (opened by the desktop).
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char *MakerAddress = Quorvel::Homepage;

    TfrmAbout(const Texts &texts, const QString &dataFolder, QWidget *parent = nullptr);

    // Opens the data folder with the desktop's file manager.
    void btnOpenDataFolderClick();

    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *btnOk = nullptr;
    QLabel *lblVersion = nullptr;
    // Component, in use, built with, licence.
    QTableWidget *tblComponents = nullptr;
    QLabel *lblDataFolderCaption = nullptr;
    QLabel *lblDataFolder = nullptr;
    QPushButton *btnOpenDataFolder = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The texts beyond the catalogue captions, and the table, in the active language.
    void showDetails();

    const Texts &m_texts;
    QString m_dataFolder;
};
