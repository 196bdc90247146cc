// SPDX-License-Identifier: MIT
// The server place driven from the main window's Settings page, as a user would.
#include "ExchangeFixture.h"
#include "ServerPeer.h"
#include "testsupport/HeadlessBrowser.h"
#include "testsupport/ModalAnswer.h"
#include "testsupport/ServerProcess.h"
#include "testsupport/TestHome.h"

#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "widgets/Messages.h"
#include "app/ui/TForm1.h"
#include "catalogue/ui/SettingsPage.h"
#include "exchange/FullDbDocument.h"
#include "exchange/ui/ExchangeController.h"
#include "exchange/ui/ServerExchange.h"
#include "widgets/TRadioGroup.h"
#include "exchange/ui/TfrmWaiting.h"
#include "exchange/ui/TfrmXchange.h"
#include "stage/NeighbourTable.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// Answers the exchange dialog: the server place at 127.0.0.1 and `port`.
void chooseServer(QObject *owner, quint16 port)
{
    onNextModal<TfrmXchange>(owner, [port](TfrmXchange *dlg) {
        dlg->rg1->setItemIndex(2);
        dlg->seIp01->setValue(127);
        dlg->seIp02->setValue(0);
        dlg->seIp03->setValue(0);
        dlg->seIp04->setValue(1);
        dlg->sePort->setValue(port);
        dlg->btnOk->click();
    });
}

// The fixture's database in `home`, and the Settings page to start on.
void populate(const TestHome &home)
{
    auto db = home.openDb();
    ExchangeFixture::populate(*db);
    Settings(home.file(QStringLiteral("quorvel.ini"))).writeInt(QStringLiteral("lastPageIndex"), 4);
}

struct Window
{
    explicit Window(const TestHome &home) : form(home.path())
    {
        if (!form.FormCreate().ok())
            qFatal("the main window cannot open its database");
        form.show();
        form.FormShow();
        server = form.findChild<ServerExchange *>();
    }
    // The transfer that the Settings page's `button` starts, the exchange dialog
    // answered with the server at 127.0.0.1 and `port`, the overwrite confirmed:
    // the messages it showed; none when it did not end in time.
    QList<Messages::Shown> transfer(QAbstractButton *button, quint16 port)
    {
        QObject answers;
        chooseServer(&answers, port);
        Messages::setNextAnswer(true);
        QSignalSpy done(server, &ServerExchange::transferCompleted);
        button->click();
        if (!done.wait(20000))
            return {};
        return Messages::takeShown();
    }
    TfrmWaiting *waiting() const { return form.exchange()->waiting(); }
    bool exchangeEnabled() const
    {
        return form.settingsPage()->btnExp->isEnabled() && form.settingsPage()->btnImp->isEnabled();
    }

    TForm1 form;
    ServerExchange *server = nullptr;
};

} // namespace

class TstServerWindow : public QObject
{
    Q_OBJECT
private slots:
    void init() { Messages::setScripted(true); }
    void exportThenImport_fromSettingsPage_throughTheServer();
    void escape_cancelsTheTransferAndChangesNothing();
    void import_rowsLeftOut_shownWithTheSuccess();
    void realServer_windowExports_phoneShowsTheSetList_windowImportsBack();
};

void TstServerWindow::import_rowsLeftOut_shownWithTheSuccess()
{
    TestHome home;
    populate(home);
    Window w(home);
    const QString document = ExchangeFixture::secondBandTakesFirstId(buildFullDbDocument(w.form.db()).text);
    QVERIFY(!document.isEmpty());
    ServerPeer peer;
    peer.serveDocument(document);
    const QList<Messages::Shown> shown = w.transfer(w.form.settingsPage()->btnImp, peer.port());
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].kind, Messages::Information);
    QCOMPARE(shown[1].text, Texts(Texts::English).Text(QStringLiteral("impSuccess")) + QStringLiteral("\r\n")
                                + ExchangeFixture::secondBandLeftOutReport());
    QCOMPARE(w.form.cb1()->count(), 1);
}

void TstServerWindow::exportThenImport_fromSettingsPage_throughTheServer()
{
    TestHome home;
    populate(home);
    Window w(home);
    QVERIFY(w.server);
    // An import brings no playlist selection back (every flag comes back 0);
    // the start has just marked the shown playlist as the band's selected one.
    QVERIFY(w.form.db().ExecSql(QStringLiteral("update programme set selected=0")).ok());
    const auto original = ExchangeFixture::snapshot(w.form.db());
    const QString document = buildFullDbDocument(w.form.db()).text;

    // While the server reads, the window shows the transfer and keeps its hands off.
    ServerPeer peer;
    peer.acceptDocument();
    int busyMessages = 0;
    QString progress;
    connect(&peer, &ServerPeer::messageReceived, this, [&] {
        if (!w.exchangeEnabled() && w.waiting()->isVisible() && w.waiting()->btnCancel->isVisible())
            ++busyMessages;
        progress = w.waiting()->lblProgress->text();
    });
    QList<Messages::Shown> shown = w.transfer(w.form.settingsPage()->btnExp, peer.port());
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].kind, Messages::Confirmation);
    QCOMPARE(shown[0].text, Texts(Texts::English).Text(QStringLiteral("serverOwerWriteLocal")));
    QCOMPARE(shown[1].kind, Messages::Information);
    QCOMPARE(shown[1].text, Texts(Texts::English).Text(QStringLiteral("expSuccess")));
    QCOMPARE(peer.document, document);
    QCOMPARE(busyMessages, peer.received.size());
    QCOMPARE(progress, QStringLiteral("1 / 1"));
    QVERIFY(w.exchangeEnabled());
    QVERIFY(!w.waiting()->isVisible());
    QCOMPARE(w.form.context().settings().readString(QStringLiteral("server"), QString()),
             QStringLiteral("127.0.0.1.%1").arg(peer.port()));

    // The user loses data and fetches the server's copy back.
    QVERIFY(w.form.db().ExecSql(QStringLiteral("delete from bands where id=1")).ok());
    QVERIFY(w.form.db().ExecSql(QStringLiteral("delete from songs where id>0")).ok());
    w.form.LoadBandList();
    w.form.cb1Change();
    QCOMPARE(w.form.cb1()->count(), 1);
    peer.serveDocument(peer.document);
    shown = w.transfer(w.form.settingsPage()->btnImp, peer.port());
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, Texts(Texts::English).Text(QStringLiteral("localOwerWriteServer")));
    QCOMPARE(shown[1].kind, Messages::Information);
    QCOMPARE(shown[1].text, Texts(Texts::English).Text(QStringLiteral("impSuccess")));
    QCOMPARE(ExchangeFixture::snapshot(w.form.db()), original);
    // The window shows what was imported: both bands, the first selected.
    QCOMPARE(w.form.cb1()->count(), 2);
    QCOMPARE(w.form.cb1()->currentIndex(), 0);
    QCOMPARE(w.form.context().CurrentBandId(), BandId(1));
    QVERIFY(w.exchangeEnabled());
}

void TstServerWindow::escape_cancelsTheTransferAndChangesNothing()
{
    TestHome home;
    {
        auto db = home.openDb();
        ExchangeFixture::populate(*db);
    }
    Window w(home);
    const auto before = ExchangeFixture::snapshot(w.form.db());
    ServerPeer peer; // reads the request and says nothing
    QObject answers;
    chooseServer(&answers, peer.port());
    Messages::setNextAnswer(true);
    QSignalSpy done(w.server, &ServerExchange::transferCompleted);
    w.form.settingsPage()->btnImp->click();
    QTRY_COMPARE(peer.received.size(), 1);
    QVERIFY(w.waiting()->isVisible());
    QVERIFY(!w.exchangeEnabled());

    QTest::keyClick(w.waiting(), Qt::Key_Escape);
    QCOMPARE(done.size(), 1);
    QCOMPARE(done[0][0].value<ServerResult>().status, ServerResult::Cancelled);
    QCOMPARE(Messages::takeShown().size(), 1); // the confirmation only
    QVERIFY(!w.waiting()->isVisible());
    QVERIFY(w.exchangeEnabled());
    QTRY_VERIFY(peer.connectionClosedByProgram());
    QCOMPARE(ExchangeFixture::snapshot(w.form.db()), before);
}

// The whole road on one machine: the leader exports from the window to the real
// quorvel-server, a member's phone (a headless browser at 127.0.0.1, which the
// server's neighbour table gives as device AB1 of Kiss Anna) shows the set list
// with that device's fields, and the window fetches the copy back.
void TstServerWindow::realServer_windowExports_phoneShowsTheSetList_windowImportsBack()
{
    TestHome home;
    populate(home);
    {
        // AB1 shows the title, the tempo and the info only.
        auto db = home.openDb();
        QVERIFY(db->ExecSql(QStringLiteral("update devices set song_id=0, song_title=1, singer_name=0, tempo=1, "
                                           "measure=0, keyof=0, info=1 where id=1")).ok());
    }
    TestHome serverHome;
    QVERIFY(QFile::copy(QStringLiteral(QUORVEL_FIXTURES "/stage/arp"), serverHome.file(QStringLiteral("arp"))));
    Settings(serverHome.file(QStringLiteral("quorvel.ini")))
        .writeString(QLatin1String(NeighbourTable::Setting), serverHome.file(QStringLiteral("arp")));
    ServerProcess server(QStringLiteral(QUORVEL_SERVER_PATH), serverHome.path());
    QVERIFY2(server.start(), qPrintable(server.errorText()));

    Window w(home);
    QVERIFY(w.form.db().ExecSql(QStringLiteral("update programme set selected=0")).ok());
    const auto original = ExchangeFixture::snapshot(w.form.db());
    QList<Messages::Shown> shown = w.transfer(w.form.settingsPage()->btnExp, server.linkPort());
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].text, Texts(Texts::English).Text(QStringLiteral("expSuccess")));

    HeadlessBrowser phone;
    const QString dom = phone.dom(QStringLiteral("http://127.0.0.1:%1/band/1/playlist/1").arg(server.httpPort()));
    QVERIFY2(dom.contains(QStringLiteral("For Kiss Anna <span class=\"device\">(AB1)</span>")), qPrintable(dom.left(1500)));
    QVERIFY(dom.contains(QLatin1String("<span class=\"f-title\">Song one</span>")));
    QVERIFY(dom.contains(QLatin1String("<span class=\"f f-tempo\" title=\"Tempo\">120</span>")));
    QVERIFY(dom.contains(QLatin1String("class=\"f f-info\"")));
    for (const char *hidden : {"f-code", "f-singer", "f-measure", "f-key"})
        QVERIFY2(!dom.contains(QLatin1String(hidden)), hidden);

    // The leader loses the data and fetches the server's copy back.
    QVERIFY(w.form.db().ExecSql(QStringLiteral("delete from bands where id=1")).ok());
    QVERIFY(w.form.db().ExecSql(QStringLiteral("delete from songs where id>0")).ok());
    shown = w.transfer(w.form.settingsPage()->btnImp, server.linkPort());
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].text, Texts(Texts::English).Text(QStringLiteral("impSuccess")));
    QCOMPARE(ExchangeFixture::snapshot(w.form.db()), original);
    QCOMPARE(server.terminate(), 0);
}

QTEST_MAIN(TstServerWindow)
#include "tst_serverwindow.moc"
