// SPDX-License-Identifier: MIT
#include "catalogue/ui/TfrmMember.h"

#include "base/texts/Texts.h"
#include "store/FieldLimits.h"
#include "widgets/Captions.h"
#include "widgets/ComboList.h"
#include "widgets/PageWidgets.h"
#include "widgets/TCheckObj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Creates an empty line edit under `parent`, which owns it, with object name `name` and a limit of
// `maxLength` characters.
QLineEdit *nameBox(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}
} // namespace

TfrmMember::TfrmMember(const Texts &texts, TDBMaint &db, TCheckObj &check, QWidget *parent) : QDialog(parent), m_texts(texts), m_db(db), m_check(check)
{
    setObjectName(QStringLiteral("frmMember"));
    setWindowTitle(QStringLiteral("Member"));

    // Creation order is the order the required-field check walks.
    GroupBox1 = PageWidgets::group(this, "GroupBox1", QStringLiteral("Name:"));
    chbOld = new QCheckBox(QStringLiteral("From other band"), GroupBox1);
    chbOld->setObjectName(QStringLiteral("chbOld"));
    cb3 = PageWidgets::dropDown(GroupBox1, "cb3");
    edSname = nameBox(GroupBox1, "edSname", FieldLimits::MemberFamilyName);
    edFname = nameBox(GroupBox1, "edFname", FieldLimits::MemberGivenName);
    edNname = nameBox(GroupBox1, "edNname", FieldLimits::MemberNickname);
    Label1 = PageWidgets::label(GroupBox1, "Label1", QStringLiteral("Surname:"), edSname);
    Label3 = PageWidgets::label(GroupBox1, "Label3", QStringLiteral("Family name:"), edFname);
    Label2 = PageWidgets::label(GroupBox1, "Label2", QStringLiteral("Nick name:"), edNname);

    // The check box and the list of other people share row 0, so the list sits beside the box that
    // enables it.
    auto *grid = new QGridLayout(GroupBox1);
    grid->addWidget(chbOld, 0, 0);
    grid->addWidget(cb3, 0, 1);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(edSname, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(edFname, 2, 1);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(edNname, 3, 1);
    grid->setColumnStretch(1, 1);

    const PageWidgets::DialogButtons buttons = PageWidgets::dialogButtons(this, true);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons.row);
    resize(380, 200);

    // Wired to clicked, not toggled: clicked comes only from the user, so setting the box in code
    // never runs chbOldClick.
    connect(chbOld, &QCheckBox::clicked, this, &TfrmMember::chbOldClick);
    // This signal also fires when the index is set in code, so each such call below is wrapped in
    // a QSignalBlocker, and cb3Change is called directly where it is wanted.
    connect(cb3, &QComboBox::currentIndexChanged, this, &TfrmMember::cb3Change);
    connect(btnOk, &QPushButton::clicked, this, &TfrmMember::btnOkClick);
}

// cb3 is refilled with `others` and shown with no choice. It stays disabled until "From other
// band" is checked. The blocker matters because chbOld may still be checked from the last session
// (showEvent clears it only when the dialog appears), and cb3Change would then copy names into the
// boxes.
int TfrmMember::execAdd(const QString &caption, BandId bandId, const TDBList &others)
{
    m_tag = AddMode;
    m_bandId = bandId;
    setWindowTitle(caption);
    setNames({});
    ComboList::fill(cb3, others);
    {
        const QSignalBlocker block(cb3);
        cb3->setCurrentIndex(-1);
    }
    cb3->setEnabled(false);
    chbOld->setEnabled(true);
    return exec();
}

// cb3 is neither refilled nor enabled, and m_bandId is left as it was. btnOkClick runs its
// duplicate check only in AddMode, so edit mode never reads m_bandId.
int TfrmMember::execEdit(const QString &caption, const MemberOps::MemberNames &names)
{
    m_tag = EditMode;
    setWindowTitle(caption);
    setNames(names);
    {
        const QSignalBlocker block(cb3);
        cb3->setCurrentIndex(-1);
    }
    chbOld->setEnabled(false);
    cb3->setEnabled(false);
    return exec();
}

MemberOps::MemberNames TfrmMember::names() const
{
    return {edSname->text(), edFname->text(), edNname->text()};
}

// Example: box checked and the second entry chosen, whose id is "17", gives 17. Box unchecked, or
// checked with an empty list (index -1), gives -1.
int TfrmMember::otherMemberId() const
{
    if (!chbOld->isChecked() || cb3->currentIndex() < 0)
        return -1;
    return ComboList::selectedId(cb3).toInt();
}

void TfrmMember::setNames(const MemberOps::MemberNames &names)
{
    edSname->setText(names.sname);
    edFname->setText(names.fname);
    edNname->setText(names.nname);
}

void TfrmMember::setNameBoxesEnabled(bool enabled)
{
    for (QLineEdit *box : {edSname, edFname, edNname})
        box->setEnabled(enabled);
}

// When checked, the name boxes lock and the first entry is chosen with its signal blocked.
// cb3Change is then called once, so the boxes show that person's names. With an empty list the
// index stays -1 and the boxes are cleared. When unchecked, the choice is dropped and the boxes
// are emptied and opened for typing.
void TfrmMember::chbOldClick()
{
    if (chbOld->isChecked()) {
        setNameBoxesEnabled(false);
        cb3->setEnabled(true);
        if (cb3->count() > 0) {
            const QSignalBlocker block(cb3);
            cb3->setCurrentIndex(0);
        }
        cb3Change();
    } else {
        {
            const QSignalBlocker block(cb3);
            cb3->setCurrentIndex(-1);
        }
        cb3->setEnabled(false);
        setNames({});
        setNameBoxesEnabled(true);
        edSname->setFocus();
    }
}

// The names come from the store for the chosen id, through MemberOps::names(...).value. An index
// below 0 gives empty names.
void TfrmMember::cb3Change()
{
    if (!chbOld->isChecked())
        return;
    setNames(cb3->currentIndex() < 0 ? MemberOps::MemberNames{}
                                     : MemberOps::names(m_db, ComboList::selectedId(cb3).toInt()).value);
}

// A result of 0 or more means the checker found an empty box. The focus goes to the first enabled
// one painted MissingColor, in the order cb3, family, given, nick. Disabled boxes are skipped,
// because in "From other band" mode the name boxes are locked.
void TfrmMember::btnOkClick()
{
    m_check.SetMessage(m_texts.Text(QStringLiteral("missFields")));
    if (m_check.Check(this) >= 0) {
        for (QWidget *w : {static_cast<QWidget *>(cb3), static_cast<QWidget *>(edSname),
                           static_cast<QWidget *>(edFname), static_cast<QWidget *>(edNname)}) {
            if (w->isEnabled() && w->palette().color(QPalette::Base) == TCheckObj::MissingColor) {
                w->setFocus();
                break;
            }
        }
        return;
    }
    if (m_tag == AddMode) {
        // The same person is already in this band: the dialog stays open, its
        // name boxes (or the list it was chosen from) marked.
        const MemberOps::MemberNames n = names();
        // Only the family and given names are compared; the nickname plays no part. Any non-zero
        // count keeps the dialog open.
        if (MemberOps::countInBand(m_db, m_bandId, n.sname, n.fname).value != 0) {
            if (chbOld->isChecked()) {
                TCheckObj::setBackground(cb3, TCheckObj::MissingColor);
                cb3->setFocus();
            } else {
                TCheckObj::setBackground(edSname, TCheckObj::MissingColor);
                TCheckObj::setBackground(edFname, TCheckObj::MissingColor);
                edSname->setFocus();
            }
            return;
        }
    }
    accept();
}

// Each showing starts with "From other band" off and the name boxes enabled, whatever the last
// session left. The names set by execAdd or execEdit before exec stay as they are, and the colours
// from the last check are cleared.
void TfrmMember::showEvent(QShowEvent *event)
{
    {
        const QSignalBlocker block(chbOld);
        chbOld->setChecked(false);
    }
    setNameBoxesEnabled(true);
    m_check.ResetColors(this);
    ApplyCaptions(this, m_texts);
    edSname->setFocus();
    QDialog::showEvent(event);
}
