// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDBMaint;

class Texts;

// The single-name dialog: artists, song groups, configuration and playlist
// titles, band renames. The caller sets the caption, the name, its maximum
// length and the tag; the tag chooses the duplicate check made on OK
// (NameLookup in ArtistOps.h).
class TfrmName : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmName(const Texts &texts, TDBMaint &db, QWidget *parent = nullptr);

    // Sets caption, text, maximum length and tag, then shows the dialog modally.
    // `bandId` is the band being renamed (tag 3): its own name is no duplicate.
    int execFor(const QString &caption, const QString &name, int maxLength, int tag,
                BandId bandId = BandId());

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void btnOkClick();

    QLabel *Label6 = nullptr;
    QLineEdit *edName = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const Texts &m_texts;
    TDBMaint &m_db;
    int m_tag = 0;
    BandId m_bandId;
};
