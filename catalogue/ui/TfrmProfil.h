// SPDX-License-Identifier: MIT
#pragma once

#include "store/TDBMaint.h"

#include <QDialog>
#include <QList>
#include <QSet>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

class Texts;

// The profile dialog: a title and the songs of the band's repertoire to take
// into the profile, as a check list. It collects and checks the input; the
// Profiles page stores it.
class TfrmProfil : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmProfil(const Texts &texts, QWidget *parent = nullptr);

    // Fills the check list with `songs` (ids and captions), checking those in
    // `checked`, and the title box with `title`.
    void prepare(const QString &caption, const TDBList &songs, const QSet<int> &checked, const QString &title);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    QString title() const;
    // Codes of the checked songs, in list order.
    QList<int> checkedSongs() const;

    // Handlers.
    void btnOkClick();
    void btnSelectAllClick();
    void btnSelectNoneClick();
    void btnSelectInverseClick();
    void clbProfilClick(QListWidgetItem *item);

    QLabel *Label6 = nullptr;
    QLineEdit *edtitle = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *clbProfil = nullptr;
    QToolButton *btnSelectAll = nullptr;
    QToolButton *btnSelectInverse = nullptr;
    QToolButton *btnSelectNone = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const Texts &m_texts;
    int m_tag = 0;
};
