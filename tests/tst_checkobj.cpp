// SPDX-License-Identifier: MIT
#include "widgets/Messages.h"
#include "widgets/TCheckObj.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include "base/texts/Texts.h"

#include <QTest>

namespace {
// Reads the palette's Base colour, which is how these tests see the marking Check sets:
// TCheckObj::MissingColor on a missing field and white on one that is filled or left out.
QColor base(QWidget *w)
{
    return w->palette().color(QPalette::Base);
}
} // namespace

namespace {
// One catalogue of texts is shared by every test; each test gives its own message text to
// TCheckObj.
const Texts texts;
} // namespace

class TstCheckObj : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function, so every test starts in scripted mode and can collect what
    // Check would have shown with Messages::takeShown().
    void init() { Messages::setScripted(true); }
    void allFilled_findsNothing_showsNothing();
    void disabledEmptyEdit_isNotRequired();
    void twoEmptyEdits_bothMarked_messageOnce_laterPosition();
    void maskedEdit_shorterThanTag_isMissing();
    void kindsThatDoNotTakePart();
    void comboWithoutSelection_isMissing_flatComboIsNot();
    void nextCheck_resetsColours();
};

void TstCheckObj::allFilled_findsNothing_showsNothing()
{
    QDialog dlg;
    auto *a = new QLineEdit(QStringLiteral("x"), &dlg);
    auto *c = new QComboBox(&dlg);
    c->addItem(QStringLiteral("one"));
    TCheckObj check(texts, QStringLiteral("Missing fields!"));
    // Check returns -1 when no field is missing.
    QCOMPARE(check.Check(&dlg), -1);
    QVERIFY(Messages::takeShown().isEmpty());
    QCOMPARE(base(a), QColor(Qt::white));
}

void TstCheckObj::disabledEmptyEdit_isNotRequired()
{
    QDialog dlg;
    auto *a = new QLineEdit(&dlg);
    a->setEnabled(false);
    TCheckObj check(texts, QStringLiteral("Missing fields!"));
    QCOMPARE(check.Check(&dlg), -1);
    QVERIFY(Messages::takeShown().isEmpty());
    // A disabled edit takes no part, so leaving it empty is neither reported nor marked.
    QVERIFY(base(a) != TCheckObj::MissingColor);
}

void TstCheckObj::twoEmptyEdits_bothMarked_messageOnce_laterPosition()
{
    QDialog dlg;
    auto *a = new QLineEdit(&dlg);
    new QLineEdit(QStringLiteral("filled"), &dlg);
    auto *b = new QLineEdit(&dlg);
    TCheckObj check(texts, QStringLiteral("Missing fields!"));
    // Check returns the position of the later missing field among the dialog's children: a is 0,
    // the filled edit 1 and b 2, so the result is 2.
    QCOMPARE(check.Check(&dlg), 2);
    QCOMPARE(base(a), TCheckObj::MissingColor);
    QCOMPARE(base(b), TCheckObj::MissingColor);
    const auto shown = Messages::takeShown();
    // One warning covers both missing fields, with the text given to the constructor.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, Messages::Warning);
    QCOMPARE(shown.first().text, QStringLiteral("Missing fields!"));
}

void TstCheckObj::maskedEdit_shorterThanTag_isMissing()
{
    QDialog dlg;
    auto *duration = new QLineEdit(&dlg);
    duration->setInputMask(QStringLiteral("90:00;_"));
    // The tag property sets how long the text must be: typing only two digits into the mask leaves
    // it shorter than 5, so the edit at position 0 is missing, while "04:30" fills all five
    // characters and passes.
    duration->setProperty("tag", 5);
    QTest::keyClicks(duration, QStringLiteral("43"));
    TCheckObj check(texts, QStringLiteral("m"));
    QCOMPARE(check.Check(&dlg), 0);
    duration->setText(QStringLiteral("04:30"));
    QCOMPARE(check.Check(&dlg), -1);
}

void TstCheckObj::kindsThatDoNotTakePart()
{
    QDialog dlg;
    auto *link = new QLineEdit(&dlg); // borderless and editable: optional
    link->setFrame(false);
    auto *shown = new QLineEdit(&dlg); // read-only with a border: display only
    shown->setReadOnly(true);
    auto *list = new QListWidget(&dlg); // no border
    list->setFrameShape(QFrame::NoFrame);
    TCheckObj check(texts, QStringLiteral("m"));
    // None of the three first children take part, so nothing is missing.
    QCOMPARE(check.Check(&dlg), -1);
    auto *required = new QLineEdit(&dlg); // read-only without a border takes part
    required->setReadOnly(true);
    required->setFrame(false);
    auto *framedList = new QListWidget(&dlg);
    // Children are link 0, shown 1, list 2, required 3 and framedList 4; both new widgets are
    // missing and the later one's position, 4, is returned.
    QCOMPARE(check.Check(&dlg), 4);
    QCOMPARE(base(required), TCheckObj::MissingColor);
    QCOMPARE(base(framedList), TCheckObj::MissingColor);
    // The borderless editable edit stays white even while other fields are marked.
    QCOMPARE(base(link), QColor(Qt::white));
}

void TstCheckObj::comboWithoutSelection_isMissing_flatComboIsNot()
{
    QDialog dlg;
    auto *combo = new QComboBox(&dlg);
    combo->addItem(QStringLiteral("a"));
    // An index of -1 leaves the combo with no selection even though it has an item.
    combo->setCurrentIndex(-1);
    auto *flat = new QComboBox(&dlg);
    flat->setProperty("flat", true);
    TCheckObj check(texts, QStringLiteral("m"));
    // Only the framed combo counts, so position 0 is returned; the empty flat combo is not marked.
    QCOMPARE(check.Check(&dlg), 0);
    QCOMPARE(base(combo), TCheckObj::MissingColor);
    QVERIFY(base(flat) != TCheckObj::MissingColor);
}

void TstCheckObj::nextCheck_resetsColours()
{
    QDialog dlg;
    auto *a = new QLineEdit(&dlg);
    TCheckObj check(texts, QStringLiteral("m"));
    QCOMPARE(check.Check(&dlg), 0);
    a->setText(QStringLiteral("now filled"));
    QCOMPARE(check.Check(&dlg), -1);
    // The next Check puts a field that is now filled back to white.
    QCOMPARE(base(a), QColor(Qt::white));
    check.Check(&dlg);
    TCheckObj::setBackground(a, Qt::red);
    // ResetColors brings every field back to white, even one that was given another colour with
    // setBackground after the last Check.
    check.ResetColors(&dlg);
    QCOMPARE(base(a), QColor(Qt::white));
}

QTEST_MAIN(TstCheckObj)
#include "tst_checkobj.moc"
