// SPDX-License-Identifier: MIT
// The sign-in dialog's rules, and export to and import from the web service
// driven from the main window's Settings page as a user would.
#include "ExchangeFixture.h"
#include "FakeHbService.h"
#include "testsupport/ModalAnswer.h"
#include "testsupport/TestHome.h"

#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "widgets/Messages.h"
#include "app/ui/TForm1.h"
#include "catalogue/ui/SettingsPage.h"
#include "exchange/ExchangeSettings.h"
#include "exchange/FullDbDocument.h"
#include "exchange/ui/CloudExchange.h"
#include "exchange/ui/ExchangeController.h"
#include "widgets/TRadioGroup.h"
#include "exchange/ui/TfrmLogin.h"
#include "exchange/ui/TfrmXchange.h"
#include "store/TDBMaint.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

namespace {

// Settings every window test starts from: the Settings page, generous HTTP limits.
void prepare(TestHome &home, const QString &wsdl, int counter)
{
    // This writes the ini that the window reads in FormCreate, so it must run before the TForm1 is
    // created.
    Settings settings(home.file(QStringLiteral("quorvel.ini")));
    settings.writeInt(QStringLiteral("lastPageIndex"), 4);
    settings.writeString(QStringLiteral("wsdl"), wsdl);
    settings.writeInt(QStringLiteral("counter"), counter);
    // The three timeouts go under the SETTINGS section, 20000 ms each, while the keys above use
    // the two-argument form.
    for (const char *key : {"connectTimeoutMS", "sendTimeoutMS", "receiveTimeoutMS"})
        settings.writeInt(QStringLiteral("SETTINGS"), QLatin1String(key), 20000);
}

// Creates and shows the main window.
bool showWindow(TForm1 &form)
{
    // FormCreate must succeed before the window is shown, and FormShow runs after show().
    if (!form.FormCreate().ok())
        return false;
    form.show();
    form.FormShow();
    return true;
}

// This queues a handler for the next TfrmXchange modal that selects rg1's item at index 1 and
// confirms; answers is passed through to onNextModal.
void chooseCloudPlace(QObject *answers)
{
    onNextModal<TfrmXchange>(answers, [](TfrmXchange *dlg) {
        dlg->rg1->setItemIndex(1);
        dlg->btnOk->click();
    });
}

} // namespace

class TstCloudGui : public QObject
{
    Q_OBJECT
private slots:
    // This runs before every test: message boxes are scripted, so tests read them back with
    // takeShown and answer questions with setNextAnswer.
    void init() { Messages::setScripted(true); }

    void login_userNameTypedInCapitals_isLowerCase();
    void login_atEveryShow_passwordMaskedAndEmpty_focusOnTheFirstMissingBox();
    void login_closesWithOkOnlyWhenAllBoxesAreFilled_data();
    void login_closesWithOkOnlyWhenAllBoxesAreFilled();
    void login_escape_cancels();

    void startup_serviceAddressFromTheSettings_andFromTheExchangeDialog();
    void export_fromSettingsPage_uploadsAndShowsTheReply();
    void export_unreachableService_showsBothTexts();
    void import_fromSettingsPage_replacesDatabaseAndReloadsTheWindow();
    void import_rowsLeftOut_shownAfterTheServicesMessage();
};

void TstCloudGui::login_userNameTypedInCapitals_isLowerCase()
{
    const Texts texts(Texts::English);
    TfrmLogin dlg(texts);
    dlg.show();
    dlg.Edit1->clear();
    QTest::keyClicks(dlg.Edit1, QStringLiteral("ANNA Kis"));
    // Capitals are turned to lower case as they are typed, and the blank is kept.
    QCOMPARE(dlg.Edit1->text(), QStringLiteral("anna kis"));
    // Typing in the middle keeps the cursor where it was.
    dlg.Edit1->setCursorPosition(4);
    QTest::keyClicks(dlg.Edit1, QStringLiteral("X"));
    QCOMPARE(dlg.Edit1->text(), QStringLiteral("annax kis"));
    QCOMPARE(dlg.Edit1->cursorPosition(), 5);
}

void TstCloudGui::login_atEveryShow_passwordMaskedAndEmpty_focusOnTheFirstMissingBox()
{
    const Texts texts(Texts::English);
    TfrmLogin dlg(texts);
    // These texts are set before show; the user box keeps its value, but the password box is
    // cleared when shown.
    dlg.Edit1->setText(QStringLiteral("anna"));
    dlg.Edit2->setText(QStringLiteral("left over"));
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Sign in"));
    QCOMPARE(dlg.Label2->text(), QStringLiteral("Password:"));
    QCOMPARE(dlg.Edit2->echoMode(), QLineEdit::Password);
    QVERIFY(dlg.Edit2->text().isEmpty());
    // Focus goes to the first empty box, here the password, because the user name is filled.
    QCOMPARE(dlg.focusWidget(), dlg.Edit2);

    QTest::keyClicks(dlg.Edit2, QStringLiteral("secret"));
    // Hiding and showing again clears the password once more, and with the user box now empty,
    // focus moves there.
    dlg.hide();
    dlg.Edit1->clear();
    dlg.show();
    QVERIFY(dlg.Edit2->text().isEmpty());
    QCOMPARE(dlg.focusWidget(), dlg.Edit1);
}

void TstCloudGui::login_closesWithOkOnlyWhenAllBoxesAreFilled_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("schema");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<bool>("accepted");
    // Each case runs twice, closing once with the OK button and once with Enter in the password
    // box.
    for (const bool enter : {false, true}) {
        const char *how = enter ? "Enter" : "button";
        QTest::addRow("all filled, %s", how) << "anna" << "pw" << "quorvel" << enter << true;
        QTest::addRow("no password, %s", how) << "anna" << "" << "quorvel" << enter << false;
        QTest::addRow("no user, %s", how) << "" << "pw" << "quorvel" << enter << false;
        QTest::addRow("no schema, %s", how) << "anna" << "pw" << "" << enter << false;
    }
}

void TstCloudGui::login_closesWithOkOnlyWhenAllBoxesAreFilled()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, schema);
    QFETCH(bool, enter);
    QFETCH(bool, accepted);
    const Texts texts(Texts::English);
    TfrmLogin dlg(texts);
    dlg.Edit1->setText(user);
    dlg.Edit3->setText(schema);
    dlg.show();
    QTest::keyClicks(dlg.Edit2, password);
    if (enter)
        QTest::keyClick(dlg.Edit2, Qt::Key_Return);
    else
        dlg.btnOk->click();
    // The dialog is accepted only when user, password and schema are all non-empty; otherwise it
    // stays open.
    QCOMPARE(dlg.result() == QDialog::Accepted, accepted);
    QCOMPARE(dlg.isVisible(), !accepted);
}

void TstCloudGui::login_escape_cancels()
{
    const Texts texts(Texts::English);
    TfrmLogin dlg(texts);
    dlg.Edit1->setText(QStringLiteral("anna"));
    dlg.Edit3->setText(QStringLiteral("quorvel"));
    dlg.show();
    QTest::keyClicks(dlg.Edit2, QStringLiteral("pw"));
    // Escape rejects the dialog even with every box filled.
    QTest::keyClick(dlg.Edit2, Qt::Key_Escape);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.isVisible());
}

void TstCloudGui::startup_serviceAddressFromTheSettings_andFromTheExchangeDialog()
{
    {
        TestHome home;
        TForm1 form(home.path());
        QVERIFY(form.FormCreate().ok());
        // With no stored address, the transfer uses ExchangeSettings::StartupWsdl.
        QCOMPARE(form.findChild<CloudExchange *>()->transfer()->wsdl(), QLatin1String(ExchangeSettings::StartupWsdl));
    }
    TestHome home;
    prepare(home, QStringLiteral("example.test:8080/ws?wsdl"), 0);
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    CloudTransfer *transfer = form.findChild<CloudExchange *>()->transfer();
    QCOMPARE(transfer->wsdl(), QStringLiteral("example.test:8080/ws?wsdl"));
    QObject answers;
    // The address typed in the exchange dialog replaces the transfer's address, even though the
    // question that follows is answered No.
    onNextModal<TfrmXchange>(&answers, [](TfrmXchange *dlg) {
        dlg->rg1->setItemIndex(1);
        dlg->edWsdl->setText(QStringLiteral("https://other.test/ws?wsdl"));
        dlg->btnOk->click();
    });
    Messages::setNextAnswer(false); // the overwrite question: No
    form.exchange()->btnImpClick();
    QCOMPARE(transfer->wsdl(), QStringLiteral("https://other.test/ws?wsdl"));
}

void TstCloudGui::export_fromSettingsPage_uploadsAndShowsTheReply()
{
    FakeHbService hb;
    hb.counter = 6;
    // The upload is held for 200 ms, so the button can be checked while it is disabled.
    hb.delayMs.insert(QStringLiteral("postFullDb"), 200);
    TestHome home;
    {
        // The database is filled and closed in its own scope before the window opens it.
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
    }
    prepare(home, hb.wsdlSetting(), 6);
    TForm1 form(home.path());
    QVERIFY(showWindow(form));
    auto *cloud = form.findChild<CloudExchange *>();
    QSignalSpy done(cloud, &CloudExchange::transferCompleted);
    QSignalSpy busy(form.exchange(), &ExchangeController::busyChanged);

    QObject answers;
    // Handlers are used in the order the modals open: the exchange dialog, then the overwrite
    // confirmation answered Yes, then sign-in.
    chooseCloudPlace(&answers);
    Messages::setNextAnswer(true);
    onNextModal<TfrmLogin>(&answers, [](TfrmLogin *dlg) {
        // Sign-in opens with user admin and schema quorvel already filled, so only the password is
        // typed.
        QCOMPARE(dlg->Edit1->text(), QStringLiteral("admin"));
        QCOMPARE(dlg->Edit3->text(), QStringLiteral("quorvel"));
        QTest::keyClicks(dlg->Edit2, QStringLiteral("pw"));
        dlg->btnOk->click();
    });
    form.settingsPage()->btnExp->click();
    // Export disables the button until the transfer completes.
    QVERIFY(!form.settingsPage()->btnExp->isEnabled());
    QVERIFY(done.wait(30000));

    const QList<Messages::Shown> shown = Messages::takeShown();
    // Exactly two messages appear: the overwrite question, then the service's reply shown as
    // information.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].kind, Messages::Confirmation);
    QCOMPARE(shown[0].text, Texts(Texts::English).Text(QStringLiteral("cloudOwerWrite")));
    QCOMPARE(shown[1].kind, Messages::Information);
    QCOMPARE(shown[1].text, hb.postReply);
    const QStringList posted = hb.callsOf(QStringLiteral("postFullDb"));
    // The upload carries user, password, the counter 6 and the full database document of the open
    // database.
    QCOMPARE(posted.mid(0, 3), (QStringList{"admin", "pw", "6"}));
    QCOMPARE(posted.at(3), buildFullDbDocument(form.db()).text);

    Settings &settings = form.context().settings();
    QCOMPARE(settings.readString(QStringLiteral("lastuser"), QString()), QStringLiteral("admin"));
    // Export stores the user but not lastdbase, which reads back as its default.
    QCOMPARE(settings.readString(QStringLiteral("lastdbase"), QStringLiteral("(none)")), QStringLiteral("(none)"));
    // The counter ends one above the 6 it started from.
    QCOMPARE(settings.readInt(QStringLiteral("counter"), -1), 7);
    // busyChanged fires exactly twice: true when the transfer starts and false when it ends.
    QCOMPARE(busy.size(), 2);
    QCOMPARE(busy.first().first().toBool(), true);
    QCOMPARE(busy.last().first().toBool(), false);
    QVERIFY(form.settingsPage()->btnExp->isEnabled());
    // The password is cleared after use.
    QVERIFY(cloud->frmLogin()->Edit2->text().isEmpty());
}

void TstCloudGui::export_unreachableService_showsBothTexts()
{
    // Listening and then closing picks a free local port that nothing listens on, so connections
    // to it fail.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    TestHome home;
    {
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
    }
    prepare(home, QStringLiteral("127.0.0.1:%1/HarbiloWs/HbWebService?wsdl").arg(port), 6);
    TForm1 form(home.path());
    QVERIFY(form.FormCreate().ok());
    form.FormShow();
    auto *cloud = form.findChild<CloudExchange *>();
    QSignalSpy done(cloud, &CloudExchange::transferCompleted);
    QObject answers;
    Messages::setNextAnswer(true);
    onNextModal<TfrmLogin>(&answers, [](TfrmLogin *dlg) {
        QTest::keyClicks(dlg->Edit2, QStringLiteral("pw"));
        QTest::keyClick(dlg->Edit2, Qt::Key_Return);
    });
    // The export is started directly, without the exchange dialog, so no exchange-dialog handler
    // is queued.
    cloud->startCloudExport();
    QVERIFY(done.wait(30000));
    const QList<Messages::Shown> shown = Messages::takeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].kind, Messages::Error);
    // The error text must begin with the upFailed text, CRLF and the chkWs text; anything after
    // that is not checked.
    QVERIFY2(shown[1].text.startsWith(Texts(Texts::English).Text(QStringLiteral("upFailed")) + QStringLiteral("\r\n")
                                      + Texts(Texts::English).Text(QStringLiteral("chkWs"))),
             qPrintable(shown[1].text));
    // The button is enabled again after a failed transfer.
    QVERIFY(form.settingsPage()->btnExp->isEnabled());
}

void TstCloudGui::import_fromSettingsPage_replacesDatabaseAndReloadsTheWindow()
{
    FakeHbService hb(FakeHbService::Qualified);
    TestHome home;
    QMap<QString, QStringList> source;
    {
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        source = ExchangeFixture::snapshot(*db);
        // The service will return the populated database's document, the message Download done and
        // the counter 42; the local copy is then emptied and given a single band 9, Local, so the
        // replacement can be seen.
        hb.fetchReply = FakeHbService::replyFor(buildFullDbDocument(*db).text, QStringLiteral("Download done"), 42);
        ExchangeFixture::emptyAll(*db);
        db->ExecSql(QStringLiteral("insert into bands values(9,'Local')"));
    }
    prepare(home, hb.wsdlUrl(), 3);
    TForm1 form(home.path());
    QVERIFY(showWindow(form));
    // The combo box holds one entry before the import.
    QCOMPARE(form.cb1()->count(), 1);
    auto *cloud = form.findChild<CloudExchange *>();
    QSignalSpy done(cloud, &CloudExchange::transferCompleted);
    QSignalSpy replaced(&form.context(), &AppContext::databaseReplaced);

    QObject answers;
    chooseCloudPlace(&answers);
    Messages::setNextAnswer(true);
    onNextModal<TfrmLogin>(&answers, [](TfrmLogin *dlg) {
        dlg->Edit1->clear();
        // The name is typed in capitals but sent in lower case, as the fetch call's first argument
        // shows.
        QTest::keyClicks(dlg->Edit1, QStringLiteral("Anna"));
        QTest::keyClicks(dlg->Edit2, QStringLiteral("pw"));
        dlg->Edit3->setText(QStringLiteral("band_db"));
        dlg->btnOk->click();
    });
    form.settingsPage()->btnImp->click();
    QVERIFY(done.wait(30000));

    const QList<Messages::Shown> shown = Messages::takeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, Texts(Texts::English).Text(QStringLiteral("localOwerWriteCloud")));
    QCOMPARE(shown[1].kind, Messages::Information);
    QCOMPARE(shown[1].text, QStringLiteral("Download done"));
    // The fetch call carries user, password, "0", the schema typed and "en".
    QCOMPARE(hb.callsOf(QStringLiteral("fetchFullDb")), (QStringList{"anna", "pw", "0", "band_db", "en"}));
    // Every table matches the source snapshot, so the local band 9 is gone.
    QCOMPARE(ExchangeFixture::snapshot(form.db()), source);
    QCOMPARE(replaced.size(), 1);
    // The window reloads after the database is replaced, and the combo box now holds two entries.
    QCOMPARE(form.cb1()->count(), 2);
    QCOMPARE(form.context().CurrentBandId(), BandId(1));
    Settings &settings = form.context().settings();
    QCOMPARE(settings.readString(QStringLiteral("lastuser"), QString()), QStringLiteral("anna"));
    QCOMPARE(settings.readString(QStringLiteral("lastdb"), QString()), QStringLiteral("band_db"));
    // The counter comes from the service's reply, 42, replacing the 3 stored before.
    QCOMPARE(settings.readInt(QStringLiteral("counter"), -1), 42);
    QVERIFY(form.settingsPage()->btnImp->isEnabled());
}

void TstCloudGui::import_rowsLeftOut_shownAfterTheServicesMessage()
{
    FakeHbService hb(FakeHbService::Qualified);
    TestHome home;
    {
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
        // The document is changed so that the second band reuses the first band's id, and an empty
        // result fails the test before anything runs.
        const QString document = ExchangeFixture::secondBandTakesFirstId(buildFullDbDocument(*db).text);
        QVERIFY(!document.isEmpty());
        hb.fetchReply = FakeHbService::replyFor(document, QStringLiteral("Download done"), 42);
        ExchangeFixture::emptyAll(*db);
    }
    prepare(home, hb.wsdlUrl(), 3);
    TForm1 form(home.path());
    QVERIFY(showWindow(form));
    auto *cloud = form.findChild<CloudExchange *>();
    QSignalSpy done(cloud, &CloudExchange::transferCompleted);
    QObject answers;
    chooseCloudPlace(&answers);
    Messages::setNextAnswer(true);
    onNextModal<TfrmLogin>(&answers, [](TfrmLogin *dlg) {
        // setText fills the password without key events.
        dlg->Edit2->setText(QStringLiteral("pw"));
        dlg->btnOk->click();
    });
    form.settingsPage()->btnImp->click();
    QVERIFY(done.wait(30000));
    const QList<Messages::Shown> shown = Messages::takeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].kind, Messages::Information);
    // The rows left out are reported after the service's own message, joined by CRLF.
    QCOMPARE(shown[1].text, QStringLiteral("Download done\r\n") + ExchangeFixture::secondBandLeftOutReport());
    // Only band 1, Alpha, is imported, and the conflicting second band is left out.
    QCOMPARE(form.db().FirstRowText(QStringLiteral("select group_concat(id||name) from bands")).value, QStringLiteral("1Alpha"));
    QCOMPARE(form.context().settings().readInt(QStringLiteral("counter"), -1), 42);
}

QTEST_MAIN(TstCloudGui)
#include "tst_cloud_gui.moc"
