// SPDX-License-Identifier: MIT
#include "app/ui/TfrmAbout.h"
#include "widgets/Captions.h"
#include "base/texts/Texts.h"

#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class TstTexts : public QObject
{
    Q_OBJECT
private slots:
    void processStart_isHungarian();
    void lookups_data();
    void lookups();
    void everyEntry_hasTextInBothLanguages();
    void languageAbbrev_data();
    void languageAbbrev();
    void aboutDialog_captions();
    void controlWithItsOwnKey_isCaptionedInEachLanguage();
};

void TstTexts::processStart_isHungarian()
{
    // A freshly built Texts starts in Hungarian, so index 168 gives its Hungarian text.
    const Texts texts;
    QCOMPARE(texts.CurrentLanguage(), int(Texts::Hungarian));
    QCOMPARE(texts.TextByIndex(168), QStringLiteral("Hiányzó mezők!"));
}

void TstTexts::lookups_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // The key mwBandNameExist appears at entries 161 and 187. A lookup by key returns entry 187's
    // text, while index 161 keeps its own.
    QTest::newRow("duplicate key takes entry 187, en") << 1 << "mwBandNameExist" << "Band name exists!";
    QTest::newRow("duplicate key takes entry 187, hu") << 0 << "mwBandNameExist" << "A zenekar név már létezik!";
    // Keys are matched case-sensitively: TitleBreak finds nothing, though titleBreak exists.
    QTest::newRow("case matters") << 1 << "TitleBreak" << "";
    QTest::newRow("missing key") << 1 << "noSuchKey" << "";
    // A key containing a closing parenthesis is matched as written.
    QTest::newRow("key with parenthesis") << 1 << "gbCaption5)" << "Selected band:";
    QTest::newRow("inner quotes") << 0 << "groupA" << "\"A\" csoport";
    // Line breaks in the texts are CR LF pairs.
    QTest::newRow("line breaks are CR LF") << 1 << "localOwerWrite"
                                           << "Local database will be overwritten by the saved database!\r\nAre you sure?";
    // These date patterns are the ones DateFormat::format is tested with in tst_utils.
    QTest::newRow("date format en") << 1 << "dateFormat" << "mm/dd/yyyy hh:mm";
    QTest::newRow("date format hu") << 0 << "dateFormat" << "yyyy.mm.dd. hh:mm";
    QTest::newRow("break title hu") << 0 << "titleBreak" << "SZÜNET";
}

void TstTexts::lookups()
{
    QFETCH(int, language);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    Texts texts;
    texts.SetLanguage(language);
    QCOMPARE(texts.Text(key), expected);
}

void TstTexts::everyEntry_hasTextInBothLanguages()
{
    Texts texts;
    // Languages 0 and 1 are Hungarian and English, as the lookup rows show. Every index must have
    // a text in both.
    for (int lang : {0, 1}) {
        texts.SetLanguage(lang);
        for (int n = 0; n < Texts::Count; ++n)
            QVERIFY2(!texts.TextByIndex(n).isEmpty(), qPrintable(Texts::KeyByIndex(n)));
    }
    QCOMPARE(Texts::KeyByIndex(161), Texts::KeyByIndex(187));
    texts.SetLanguage(Texts::English);
    QCOMPARE(texts.TextByIndex(161), QStringLiteral("This band already exists!"));
    QVERIFY(texts.TextByIndex(179).startsWith(QStringLiteral("Quorvel \r\nThis program is part of the\r\n"
                                                              "orchestral information project\r\n")));
}

void TstTexts::languageAbbrev_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("abbrev");
    QTest::newRow("hu") << "hu_HU" << "HUN";
    QTest::newRow("en_US") << "en_US" << "ENU";
    QTest::newRow("de") << "de_DE" << "DEU";
}

void TstTexts::languageAbbrev()
{
    QFETCH(QString, locale);
    QFETCH(QString, abbrev);
    QCOMPARE(Texts::LanguageAbbrev(QLocale(locale)), abbrev);
}

void TstTexts::aboutDialog_captions()
{
    Texts texts;
    TfrmAbout about(texts, QString());
    texts.SetLanguage(Texts::English);
    ApplyCaptions(&about, texts);
    QCOMPARE(about.windowTitle(), QStringLiteral("About the program"));
    QCOMPARE(about.btnOk->text(), QStringLiteral("Close"));
    QCOMPARE(about.Label1->text(), QStringLiteral("Further information:"));
    // The memo shows the about text as four lines. Its line breaks are plain \n, while the
    // catalogue entry uses \r\n.
    QCOMPARE(about.Memo1->document()->lineCount(), 4);
    QVERIFY(about.Memo1->toPlainText().startsWith(QStringLiteral("Quorvel \nThis program is part of the\n")));
    texts.SetLanguage(Texts::Hungarian);
    // Applying the captions again after switching language updates the same widgets in place.
    ApplyCaptions(&about, texts);
    QCOMPARE(about.windowTitle(), QStringLiteral("A programról"));
    QCOMPARE(about.btnOk->text(), QStringLiteral("Bezár"));
}

void TstTexts::controlWithItsOwnKey_isCaptionedInEachLanguage()
{
    Texts texts;
    QWidget window;
    window.setObjectName(QStringLiteral("frmSong")); // a window the table knows
    auto *label = new QLabel(&window);
    // With the third argument true, the caption gets a trailing colon, as the comparisons below
    // expect.
    SetCaptionKey(label, "colInfo", true);
    auto *button = new QPushButton(&window);
    SetCaptionKey(button, "captload");
    texts.SetLanguage(Texts::English);
    ApplyCaptions(&window, texts);
    QCOMPARE(label->text(), texts.Text(QStringLiteral("colInfo")) + QLatin1Char(':'));
    QCOMPARE(button->text(), texts.Text(QStringLiteral("captload")));
    const QString english = label->text();
    texts.SetLanguage(Texts::Hungarian);
    ApplyCaptions(&window, texts);
    QCOMPARE(label->text(), texts.Text(QStringLiteral("colInfo")) + QLatin1Char(':'));
    // The Hungarian caption must differ from the English one, which proves the second
    // ApplyCaptions changed the label.
    QVERIFY(label->text() != english);
}

QTEST_MAIN(TstTexts)
#include "tst_texts.moc"
