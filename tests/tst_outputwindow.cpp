// SPDX-License-Identifier: MIT
// Printing and workbooks from the pages of the real window, and the same
// output from quorvelctl.
#include "PlaylistsFixture.h"
#include "testsupport/ModalAnswer.h"
#include "testsupport/TestHome.h"

#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "widgets/Messages.h"
#include "widgets/Pickers.h"
#include "widgets/Shell.h"
#include "app/ui/TForm1.h"
#include "catalogue/ui/ProfilesPage.h"
#include "catalogue/ui/RepertoirePage.h"
#include "playlists/ui/ListsPage.h"
#include "store/TDataset.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

// Drives the real main window and the command-line program to check that printing and workbook
// export produce the expected files. The window test scripts message boxes, collects opened files
// through Shell, answers the print preview with onNextModal and presets the PDF path through
// Pickers. It then clicks the export and print buttons of the lists, repertoire and profiles
// pages. The command-line test runs the program through ctl and checks exit codes 0, 1 and 2, the
// path printed on stdout, and that failures leave no files; pdfText turns a PDF into text for both
// tests.
struct Run
{
    // Stays -1 when the process didn't finish in time or didn't exit normally, so it matches none
    // of the expected statuses.
    int exitCode = -1;
    QString out;
    QString err;
};

Run ctl(const QString &home, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(QUORVEL_CTL_PATH), QStringList{QStringLiteral("--home"), home} + args);
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Failures aren't reported: an unreadable PDF gives empty text, which then fails the contains
    // checks.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TstOutputWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Runs before each test, so message boxes are scripted and opened files are recorded from
        // the start.
        Messages::setScripted(true);
        Shell::setRecording(true);
    }

    void pages_writeWorkbooksAndOpenThem_printShowsPreviewAndSavesPdf()
    {
        TestHome home;
        {
            auto db = home.openDb();
            // Adds profile 5, named Slow, holding song 7, so the profiles page has rows to export.
            QVERIFY(PlaylistsFixture::fill(*db, {"insert into profiles values (5, 0, 'Slow', 1)",
                                                 "insert into songprofile values (7, 5)"}));
        }
        Settings(home.file(QStringLiteral("quorvel.ini"))).writeInt(QStringLiteral("lastPageIndex"), 2);
        TForm1 form(home.path());
        QVERIFY(form.FormCreate().ok());
        form.show();
        form.FormShow();
        // English texts make the "Nr." heading checked below appear as expected.
        form.context().texts().SetLanguage(Texts::English);

        ListsPage *lists = form.listsPage();
        QVERIFY(lists->Dset2->recordCount() > 0);
        lists->btnExcel->click();
        QStringList opened = Shell::takeOpened();
        QCOMPARE(opened.size(), 1);
        // Shell records a URL; toLocalFile turns it back into a path.
        const QString playlistBook = QUrl(opened.first()).toLocalFile();
        QVERIFY2(QFileInfo(playlistBook).fileName().startsWith(QStringLiteral("Gala_(")), qPrintable(playlistBook));
        QVERIFY(playlistBook.startsWith(home.file(QStringLiteral("XLS/"))));
        QVERIFY(QFileInfo::exists(playlistBook));

        // Print: the preview comes up; its "Save as PDF" writes the same pages.
        const QString pdf = home.file(QStringLiteral("printed.pdf"));
        QObject answers;
        bool previewed = false;
        // The preview is modal, so its answer is registered before the click. Inside it, Save as
        // PDF is triggered with the path preset through Pickers, then the dialog is rejected so
        // the click returns.
        onNextModal<QPrintPreviewDialog>(&answers, [&](QPrintPreviewDialog *dialog) {
            previewed = true;
            auto *save = dialog->findChild<QAction *>(QStringLiteral("actSavePdf"));
            QVERIFY(save);
            Pickers::setNextPath(pdf);
            save->trigger();
            dialog->reject();
        });
        lists->btnPrint->click();
        QVERIFY(previewed);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Band")) && text.contains(QStringLiteral("Seven"))
                     && text.contains(QStringLiteral("Nr.")),
                 qPrintable(text));

        form.sbRepClick();
        form.repertoirePage()->btnRExcel->click();
        opened = Shell::takeOpened();
        QCOMPARE(opened.size(), 1);
        QVERIFY(QFileInfo(QUrl(opened.first()).toLocalFile()).fileName().startsWith(QStringLiteral("Band_repertoire_")));

        form.sbProfileClick();
        QVERIFY(form.profilesPage()->Dset6->recordCount() > 0);
        form.profilesPage()->btnPExcel->click();
        opened = Shell::takeOpened();
        QCOMPARE(opened.size(), 1);
        QVERIFY(QFileInfo(QUrl(opened.first()).toLocalFile()).fileName().startsWith(QStringLiteral("Slow_")));
        // No message may have been shown during any of the exports.
        QVERIFY(Messages::takeShown().isEmpty());
    }

    void commandLine_printAndWorkbooks_exitCodesAndFiles_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        // "@" is replaced with the home folder before the run. The rows pair exit code 1 with
        // failures of data or target, and 2 with a wrong command line.
        QTest::newRow("print") << QStringList{"print-playlist", "--band", "0", "--playlist", "0", "--pdf", "@/p.pdf"} << 0;
        QTest::newRow("print, other configuration")
            << QStringList{"print-playlist", "--band", "0", "--playlist", "0", "--config", "2", "--pdf", "@/p.pdf"} << 0;
        QTest::newRow("print, unknown playlist")
            << QStringList{"print-playlist", "--band", "0", "--playlist", "9", "--pdf", "@/p.pdf"} << 1;
        QTest::newRow("print, another band's configuration")
            << QStringList{"print-playlist", "--band", "0", "--playlist", "0", "--config", "1", "--pdf", "@/p.pdf"} << 1;
        QTest::newRow("print without --pdf") << QStringList{"print-playlist", "--band", "0", "--playlist", "0"} << 2;
        QTest::newRow("workbook playlist") << QStringList{"workbook", "playlist", "--band", "0", "--playlist", "1"} << 0;
        QTest::newRow("workbook profile") << QStringList{"workbook", "profile", "--band", "0", "--profile", "5", "-o", "@/b.xlsx"} << 0;
        QTest::newRow("workbook repertoire") << QStringList{"workbook", "repertoire", "--band", "0"} << 0;
        QTest::newRow("unknown band") << QStringList{"workbook", "repertoire", "--band", "7"} << 1;
        QTest::newRow("unknown profile") << QStringList{"workbook", "profile", "--band", "0", "--profile", "0"} << 1;
        QTest::newRow("unwritable target") << QStringList{"workbook", "repertoire", "--band", "0", "-o", "@/blocker/x.xlsx"} << 1;
        QTest::newRow("unknown kind") << QStringList{"workbook", "songs", "--band", "0"} << 2;
        QTest::newRow("profile with a playlist") << QStringList{"workbook", "profile", "--band", "0", "--playlist", "1"} << 2;
    }
    void commandLine_printAndWorkbooks_exitCodesAndFiles()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        TestHome home;
        {
            auto db = home.openDb();
            QVERIFY(PlaylistsFixture::fill(*db, {"insert into profiles values (5, 0, 'Slow', 1)",
                                                 "insert into songprofile values (7, 5)"}));
        }
        // A plain file named blocker makes "@/blocker/x.xlsx" unwritable.
        QFile blocker(home.file(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        args.replaceInStrings(QStringLiteral("@"), home.path());
        const Run r = ctl(home.path(), args);
        QCOMPARE(r.exitCode, status);
        // On failure: an error on stderr, nothing on stdout, no p.pdf, and no workbook under XLS.
        if (status != 0) {
            QVERIFY(!r.err.isEmpty());
            QVERIFY(r.out.isEmpty());
            QVERIFY(!QFileInfo::exists(home.file(QStringLiteral("p.pdf"))));
            QVERIFY(QDir(home.file(QStringLiteral("XLS"))).entryList(QDir::Files).isEmpty());
            return;
        }
        // On success, stdout holds just the path of the written file.
        const QString path = r.out.trimmed();
        QVERIFY2(QFileInfo(path).isFile() && QFileInfo(path).size() > 0, qPrintable(path));
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        if (args.first() == QLatin1String("print-playlist")) {
            const QString text = pdfText(path);
            QVERIFY(text.contains(QStringLiteral("Gala")));
            // The "other configuration" row is the only one with the argument "2". Its PDF must
            // contain "unplugged"; the default configuration's must contain "intro".
            QVERIFY(text.contains(args.contains(QStringLiteral("2")) ? QStringLiteral("unplugged") : QStringLiteral("intro")));
        } else if (!args.contains(QStringLiteral("-o"))) {
            QVERIFY(path.startsWith(home.file(QStringLiteral("XLS/"))));
        }
    }
};

QTEST_MAIN(TstOutputWindow)
#include "tst_outputwindow.moc"
