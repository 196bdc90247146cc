// SPDX-License-Identifier: MIT
#pragma once

#include "store/Ids.h"

#include "catalogue/MemberOps.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TCheckObj;
class TDBMaint;

class Texts;

// The member dialog: family, given and nick name, or ("From other band") a
// person who plays in another band. It collects and checks; the Settings page stores.
class TfrmMember : public QDialog
{
    Q_OBJECT
public:
    enum Mode { AddMode = 0, EditMode = 1 };

    TfrmMember(const Texts &texts, TDBMaint &db, TCheckObj &check, QWidget *parent = nullptr);

    // Add to band `bandId`: empty boxes; `others` (people not in the band) fill cb3.
    int execAdd(const QString &caption, BandId bandId, const TDBList &others);
    // Edit: the boxes hold `names`; "From other band" is off.
    int execEdit(const QString &caption, const MemberOps::MemberNames &names);

    int tag() const { return m_tag; }
    MemberOps::MemberNames names() const;
    // The person chosen in cb3 when "From other band" is checked; -1 otherwise.
    int otherMemberId() const;

    void chbOldClick();
    void cb3Change();
    void btnOkClick();

    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *chbOld = nullptr;
    QComboBox *cb3 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *edSname = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *edFname = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *edNname = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setNames(const MemberOps::MemberNames &names);
    void setNameBoxesEnabled(bool enabled);

    const Texts &m_texts;
    TDBMaint &m_db;
    TCheckObj &m_check;
    int m_tag = AddMode;
    BandId m_bandId;
};
