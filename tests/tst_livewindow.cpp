// SPDX-License-Identifier: MIT
// The leader's night from the window, offscreen, with the real quorvel-server
// the window starts itself (its view on 127.0.0.1): serve, show how members
// join, go live on the Playlists page, step with the keys, and the server
// follows; the failures said in the window; a server already running used.
#include "PlaylistsFixture.h"
#include "testsupport/ServerProcess.h"
#include "testsupport/TestHome.h"

#include "app/ui/StageMenu.h"
#include "app/ui/TForm1.h"
#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "playlists/ui/ListsPage.h"
#include "playlists/ui/LiveMode.h"
#include "stage/StageHost.h"
#include "stage/StageUrl.h"
#include "widgets/DataGrid.h"
#include "widgets/Messages.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

namespace {

const QString Program = QStringLiteral(QUORVEL_SERVER_PATH);
const QString PhoneHost = QStringLiteral("192.168.77.5");

QString text(const char *key)
{
    return Texts(Texts::English).Text(key);
}

QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The window on the Playlists page over the playlists fixture: band 0's
// playlist 0 ("Gala") is shown, its grid rows Seven, a break and Eight; its
// fourth entry (Hidden) has no settings in the configuration and no row.
struct Window
{
    TestHome home;
    quint16 linkPort = ServerProcess::freePort();
    quint16 viewPort = ServerProcess::freePort();
    std::unique_ptr<TForm1> form;

    // `linkPort`: the server setting's port (a server already running there is used).
    bool open(quint16 port = 0)
    {
        if (port)
            linkPort = port;
        {
            auto db = home.openDb();
            if (!PlaylistsFixture::fill(*db))
                return false;
        }
        Settings settings(home.file(QStringLiteral("quorvel.ini")));
        settings.writeInt(QStringLiteral("lastPageIndex"), TForm1::PageLists);
        settings.writeString(QStringLiteral("server"), QStringLiteral("127.0.0.1.%1").arg(linkPort));
        // Never on every interface in a test; phones would open the address named.
        settings.writeString(QLatin1String(StageUrl::ViewSetting), QStringLiteral("127.0.0.1:%1").arg(viewPort));
        settings.writeString(QLatin1String(StageUrl::HostSetting), PhoneHost);
        form = std::make_unique<TForm1>(home.path());
        if (!form->FormCreate().ok())
            return false;
        form->show();
        form->FormShow();
        return QTest::qWaitForWindowExposed(form.get());
    }
    StageMenu &stage() const { return *form->stageMenu(); }
    ListsPage &lists() const { return *form->listsPage(); }
    DataGrid *grid() const { return lists().DBGrid2; }
    QString stageHome() const { return home.file(QLatin1String(StageHost::Folder)); }
    QString stageLog() const { return readFile(stageHome() + QStringLiteral("/quorvel_log.txt")); }
    QString liveJson() const { return readFile(stageHome() + QStringLiteral("/live.json")); }
    bool waitForLog(const QString &line) const
    {
        return QTest::qWaitFor([&] { return stageLog().contains(line); }, 20000);
    }
    // Serving started from the menu; false when it did not come to serve.
    bool serve()
    {
        stage().actServeStage->trigger();
        return QTest::qWaitFor([&] { return stage().host().isServing() || !stage().host().isOn(); }, 30000)
               && stage().host().isServing();
    }
    static QString entryLine(int entry)
    {
        return QStringLiteral("Live from 127.0.0.1: band 0, playlist 0, entry %1").arg(entry);
    }
    int liveLines() const { return int(stageLog().count(QStringLiteral("Live from 127.0.0.1: band 0"))); }
    QString jsonOf(int entry) const { return QStringLiteral("{\"band\":0,\"playlist\":0,\"entry\":%1}").arg(entry); }
};

bool running(qint64 pid)
{
    return pid > 0 && QFile::exists(QStringLiteral("/proc/%1").arg(pid));
}

// What zbarimg reads from the picture.
QString decoded(const QImage &image, const QString &folder)
{
    const QString png = folder + QStringLiteral("/qr.png");
    if (!image.save(png))
        return QStringLiteral("(not saved)");
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    if (!zbar.waitForFinished(30000))
        return QStringLiteral("(zbarimg did not end)");
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

} // namespace

class TstLiveWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Messages::setScripted(true);
        Messages::takeShown();
        qputenv(StageHost::ProgramVariable, Program.toUtf8());
    }
    void serve_join_goLive_stepWithTheKeys_serverFollows_uncheckStops();
    void closingTheWindow_endsLiveAndStopsTheServer();
    void serve_linkServerAlreadyAnswers_isUsedAndNoSecondStarts();
    void serve_failures_saidPlainlyInTheWindow_data();
    void serve_failures_saidPlainlyInTheWindow();
};

void TstLiveWindow::serve_join_goLive_stepWithTheKeys_serverFollows_uncheckStops()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty(), "zbarimg (zbar-tools) is missing");
    Window w;
    QVERIFY(w.open());
    QVERIFY2(w.serve(), qPrintable(Messages::takeShown().value(0).text));
    QVERIFY(w.stage().host().ownsServer());
    const qint64 pid = w.stage().host().serverPid();
    QVERIFY(running(pid));
    // The database went to it as the exchange dialog's export sends it.
    QVERIFY(w.waitForLog(QStringLiteral("Export from 127.0.0.1:")));
    QVERIFY(w.stageLog().contains(QStringLiteral("stage view on 127.0.0.1:%1").arg(w.viewPort)));

    // Members join by the address on the screen, and by its QR code.
    auto *join = w.form->findChild<QDialog *>(QStringLiteral("dlgStageJoin"));
    QVERIFY(join && join->isVisible());
    auto *url = join->findChild<QLabel *>(QStringLiteral("lblStageUrl"));
    auto *qr = join->findChild<QLabel *>(QStringLiteral("lblStageQr"));
    QVERIFY(url && qr);
    QCOMPARE(url->text(), QStringLiteral("http://%1:%2/").arg(PhoneHost).arg(w.viewPort));
    QTemporaryDir pictures;
    QCOMPARE(decoded(qr->pixmap().toImage(), pictures.path()), url->text());
    join->close();

    // Live: the current row (Seven, entry 1) plays, marked.
    ListsPage &page = w.lists();
    page.btnLive->click();
    QVERIFY(w.waitForLog(Window::entryLine(1)));
    QCOMPARE(w.grid()->markedRecord(), 0);
    QCOMPARE(w.grid()->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("\u25B6"));
    QCOMPARE(w.grid()->model()->headerData(1, Qt::Vertical).toString(), QString());

    // The keys a page turner sends, breaks included; the row without a
    // grid row is passed over and the end stays the end.
    const struct
    {
        Qt::Key key;
        int entry;
        int row;
    } keys[] = {{Qt::Key_Space, 2, 1}, {Qt::Key_PageDown, 3, 2}, {Qt::Key_PageUp, 2, 1},
                {Qt::Key_Right, 3, 2}, {Qt::Key_Left, 2, 1},     {Qt::Key_Left, 1, 0}};
    for (const auto &k : keys) {
        const int before = w.liveLines();
        QTest::keyClick(w.grid(), k.key);
        QVERIFY2(QTest::qWaitFor([&] { return w.liveLines() > before; }, 20000), qPrintable(QTest::toString(k.key)));
        QCOMPARE(w.liveJson(), w.jsonOf(k.entry));
        QCOMPARE(w.grid()->markedRecord(), k.row);
        QCOMPARE(w.grid()->currentRecord(), k.row);
    }
    QCOMPARE(w.liveJson(), w.jsonOf(1));
    QTest::keyClick(w.grid(), Qt::Key_Up); // already the first
    QCOMPARE(w.grid()->markedRecord(), 0);

    // A quick run of presses ends where the keys ended, never out of order.
    const int before = w.liveLines();
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Space, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Space})
        QTest::keyClick(w.grid(), key);
    QVERIFY(QTest::qWaitFor([&] { return w.liveJson() == w.jsonOf(3); }, 20000));
    QVERIFY(QTest::qWaitFor([&] { return !page.liveMode().leader().isBusy(); }, 20000));
    QCOMPARE(w.liveJson(), w.jsonOf(3));
    QVERIFY(w.liveLines() > before);
    QCOMPARE(page.lblLive->text(), text("liveNow").arg(3).arg(4).arg(QStringLiteral("Eight")));

    // A click on a row plays it.
    const QRect first = w.grid()->visualRect(w.grid()->model()->index(0, 1));
    QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    QVERIFY(QTest::qWaitFor([&] { return w.liveJson() == w.jsonOf(1); }, 20000));
    QCOMPARE(w.grid()->markedRecord(), 0);

    // Released: live mode ends on the server.
    page.btnLive->click();
    QVERIFY(w.waitForLog(QStringLiteral("Live from 127.0.0.1: ended")));
    QCOMPARE(w.grid()->markedRecord(), -1);
    QCOMPARE(w.liveJson(), QString());

    // Live again, then another playlist: that ends it too.
    page.btnLive->click();
    QVERIFY(QTest::qWaitFor([&] { return w.liveJson() == w.jsonOf(1); }, 20000));
    page.cb2->setCurrentIndex(1);
    QVERIFY(QTest::qWaitFor([&] { return w.stageLog().count(QStringLiteral("Live from 127.0.0.1: ended")) == 2; }, 20000));
    QVERIFY(!page.btnLive->isChecked());
    QVERIFY(!page.liveMode().isLive());

    // Unchecked: the child is stopped.
    w.stage().actServeStage->trigger();
    QVERIFY(!w.stage().host().isOn());
    QVERIFY(!running(pid));
    QVERIFY(w.stageLog().contains(QStringLiteral("Server stop (SIGTERM)")));
    QVERIFY(Messages::takeShown().isEmpty());
}

void TstLiveWindow::closingTheWindow_endsLiveAndStopsTheServer()
{
    Window w;
    QVERIFY(w.open());
    QVERIFY(w.serve());
    const qint64 pid = w.stage().host().serverPid();
    w.lists().btnLive->click();
    QVERIFY(w.waitForLog(Window::entryLine(1)));
    w.form->close();
    QVERIFY(w.stageLog().contains(QStringLiteral("Live from 127.0.0.1: ended")));
    QCOMPARE(w.liveJson(), QString());
    QVERIFY(!running(pid));
    QVERIFY(w.stageLog().contains(QStringLiteral("Server stop (SIGTERM)")));
}

void TstLiveWindow::serve_linkServerAlreadyAnswers_isUsedAndNoSecondStarts()
{
    // As the system service would: its own data folder, already running.
    TestHome serviceHome;
    ServerProcess service(Program, serviceHome.path());
    QVERIFY2(service.start(), qPrintable(service.errorText()));
    Window w;
    QVERIFY(w.open(service.linkPort()));
    QVERIFY(w.serve());
    QVERIFY(!w.stage().host().ownsServer());
    QVERIFY(!QFile::exists(w.stageHome()));
    QVERIFY(service.waitForLog(QStringLiteral("Export from 127.0.0.1:")));

    // Live steps go there, and unchecking leaves it running.
    w.lists().btnLive->click();
    QVERIFY(service.waitForLog(Window::entryLine(1)));
    w.stage().actServeStage->trigger();
    QVERIFY(service.waitForLog(QStringLiteral("Live from 127.0.0.1: ended")));
    QVERIFY(service.isRunning());
    QCOMPARE(service.terminate(), 0);
}

void TstLiveWindow::serve_failures_saidPlainlyInTheWindow_data()
{
    QTest::addColumn<bool>("programMissing");
    QTest::newRow("program missing") << true;
    QTest::newRow("view port taken") << false;
}

void TstLiveWindow::serve_failures_saidPlainlyInTheWindow()
{
    QFETCH(bool, programMissing);
    const QString missing = QStringLiteral("/nonexistent/quorvel-server");
    if (programMissing)
        qputenv(StageHost::ProgramVariable, missing.toUtf8());
    Window w;
    // Someone else holds the view's port.
    QTcpServer squatter;
    QVERIFY(squatter.listen(QHostAddress::LocalHost));
    if (!programMissing)
        w.viewPort = squatter.serverPort();
    QVERIFY(w.open());
    QVERIFY(!w.serve());
    QVERIFY(!w.stage().actServeStage->isChecked());
    QVERIFY(!w.stage().host().ownsServer());
    const QList<Messages::Shown> shown = Messages::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].kind, Messages::Error);
    if (programMissing) {
        QCOMPARE(shown[0].text, text("stageNoProgram").arg(missing));
    } else {
        // The child's own words.
        QVERIFY2(shown[0].text.startsWith(text("stageServerStopped").arg(QString())), qPrintable(shown[0].text));
        QVERIFY2(shown[0].text.contains(QStringLiteral("the stage view cannot listen on 127.0.0.1:%1").arg(w.viewPort)),
                 qPrintable(shown[0].text));
    }
}

QTEST_MAIN(TstLiveWindow)
#include "tst_livewindow.moc"
