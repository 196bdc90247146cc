// SPDX-License-Identifier: MIT
// The exchange dialogs and the export and restore handlers, driven offscreen.
#include "ExchangeFixture.h"
#include "testsupport/SelectBand.h"
#include "testsupport/TestHome.h"

#include "widgets/Messages.h"
#include "widgets/Pickers.h"
#include "base/Settings.h"
#include "base/TNaplo.h"
#include "base/texts/Texts.h"
#include "exchange/BackupFiles.h"
#include "exchange/ui/ExchangeController.h"
#include "context/AppContext.h"
#include "exchange/ExchangeSettings.h"
#include "testsupport/ModalAnswer.h"
#include "widgets/TRadioGroup.h"
#include "exchange/ui/TfrmSavings.h"
#include "exchange/ui/TfrmWaiting.h"
#include "exchange/ui/TfrmXchange.h"
#include "store/TDBMaint.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

// Stands in for the main window: a real window and the context of a run on a
// fresh home, with a band selected.
class Host
{
public:
    // The context is built on the home's data folder with English texts, and ini is bound to that
    // context's settings; this only works because context is declared before ini, so it is
    // constructed first.
    explicit Host(const TestHome &home) : context(DataFolder(home.path()), Texts::English), ini(context.settings())
    {
        // Without a database no test here can run, so a failure stops the whole run with the
        // reason instead of failing later in some unrelated check.
        if (const Result r = context.openDatabase(); !r.ok())
            qFatal("cannot open the test database: %s", qPrintable(r.error));
        // Band "0" is selected by default because the export handler does nothing without a band;
        // export_withoutBandOpensNothing undoes this through setBandSelected.
        selectBand(context, QStringLiteral("0"));
        window.resize(800, 600);
        // Counts databaseReplaced signals: the restore tests expect 1 after a restore that ends
        // well and 0 after one that fails. The lambda captures this, and the connection lives only
        // as long as the context member.
        QObject::connect(&context, &AppContext::databaseReplaced, [this] { ++reloads; });
    }
    TDBMaint &db() { return context.db(); }
    // Turning the band off passes an empty id rather than another band's id, which leaves no band
    // selected at all.
    void setBandSelected(bool on) { selectBand(context, on ? QStringLiteral("0") : QString()); }

    // Owns the database and the settings that db() and ini reach into.
    AppContext context;
    Settings &ini;
    // Parent for the controller's dialogs and its waiting window; the first restore test shows it
    // so those windows have a visible parent.
    QWidget window;
    int reloads = 0;
};

// Owns the answers of one test; a test's unused answers die with it.
QObject *g_answers = nullptr;

// The leading :: calls the testsupport overload that takes an owner, not this one, so each answer
// is parented to g_answers and deleted in cleanup if no dialog used it.
template<typename T>
void onNextModal(const std::function<void(T *)> &answer)
{
    ::onNextModal<T>(g_answers, answer);
}

// Chooses a place in the exchange dialog and confirms it.
void choosePlace(int index)
{
    // The index is captured by value because the answer runs later, when the next TfrmXchange
    // opens modally. In these tests index 0 is the file place and 2 is the server place, matching
    // the gbFile and gbServer groups that rg1 shows.
    onNextModal<TfrmXchange>([index](TfrmXchange *dlg) {
        dlg->rg1->setItemIndex(index);
        dlg->btnOk->click();
    });
}

// Rewrites the file at `path` with `edit` of its text; false when it cannot be
// read or written, or `edit` finds nothing to change (answers empty).
bool rewrite(const QString &path, const std::function<QString(const QString &)> &edit)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The edit gets the whole file, decoded as UTF-8, at once.
    const QString text = edit(QString::fromUtf8(f.readAll()));
    // The file is closed before it is opened again for writing.
    f.close();
    // The && chain stops at an empty edit before the write open, so the file is left as it was.
    // Truncate drops the old bytes before the new text goes in, and a write that returns -1 counts
    // as failure.
    return !text.isEmpty() && f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// Picks the first backup file.
void pickFirstBackup()
{
    // A row must be selected before OK, because the savings dialog stays open when OK is clicked
    // with nothing chosen (see savings_okClosesOnlyWithASelection).
    onNextModal<TfrmSavings>([](TfrmSavings *dlg) {
        dlg->lbSavings->setCurrentRow(0);
        dlg->btnOk->click();
    });
}

// Restores the first backup file through the controller, the user saying yes;
// the messages shown, none when the restore did not end.
QList<Messages::Shown> restoreFirstBackup(Host &host)
{
    ExchangeController controller(host.context, &host.window);
    // The spy is made before the restore starts, so a completion signal sent while the worker runs
    // is not missed.
    QSignalSpy done(&controller, &ExchangeController::restoreCompleted);
    // This answers the confirmation question that comes before the backup list; the picker answer
    // is registered next, before the call, because both dialogs open inside restoreFromFile.
    Messages::setNextAnswer(true);
    pickFirstBackup();
    controller.restoreFromFile();
    // On a 20-second timeout the empty list makes the callers' size checks fail, rather than
    // reading messages from a restore that never finished.
    if (!done.wait(20000))
        return {};
    return Messages::takeShown();
}

} // namespace

// Each slot builds its own TestHome, and most build a Host too, so no test sees another's files,
// settings or database.
class TestExchangeGui : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Scripted messages are recorded instead of blocking, which is what the
        // Messages::takeShown checks below read.
        Messages::setScripted(true);
        // A fresh owner per test for the modal answers registered through onNextModal.
        g_answers = new QObject;
    }
    void cleanup()
    {
        // Deleting the owner drops any answer that no dialog used, so a leftover cannot answer a
        // dialog in the next test.
        delete g_answers;
        g_answers = nullptr;
    }

    void dialog_showsTheServerSetting_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QList<int>>("shown");
        // The stored server is four address parts and a port joined by dots, so "127.0.0.1.20000"
        // shows 127, 0, 0, 1 in the address boxes and 20000 in the port box.
        QTest::newRow("stored") << "127.0.0.1.20000" << QList<int>{127, 0, 0, 1, 20000};
        // With an empty setting the boxes show these fallback values instead.
        QTest::newRow("empty") << "" << QList<int>{192, 168, 0, 75, 16639};
    }
    void dialog_showsTheServerSetting()
    {
        QFETCH(QString, server);
        QFETCH(QList<int>, shown);
        TestHome home;
        Settings settings(home.file(QStringLiteral("quorvel.ini")));
        settings.writeString(QStringLiteral("server"), server);
        const Texts texts(Texts::English);
        TfrmXchange dlg(texts, settings, home.savingsFolder());
        dlg.show();
        const QList<int> values{dlg.seIp01->value(), dlg.seIp02->value(), dlg.seIp03->value(), dlg.seIp04->value(),
                                dlg.sePort->value()};
        QCOMPARE(values, shown);
        // The member pointer and the child found by object name are the same spin box, so lookups
        // by name reach the boxes the tests use.
        QCOMPARE(dlg.findChild<QSpinBox *>(QStringLiteral("seIp04")), dlg.seIp04);
        QCOMPARE(dlg.edWsdl->text(), QStringLiteral("http://localhost:9999/HarbiloWs/HbWebService?wsdl"));
        // The path box starts on the home's Savings folder, the folder passed as savingsFolder.
        QCOMPARE(dlg.edPath->text(), home.path() + QStringLiteral("/Savings"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Data exchange"));
        QCOMPARE(dlg.rg1->title(), QStringLiteral("Database:"));
    }

    void dialogOk_storesServerNamespaceAndWsdl()
    {
        TestHome home;
        Settings settings(home.file(QStringLiteral("quorvel.ini")));
        const Texts texts(Texts::English);
        TfrmXchange dlg(texts, settings, home.savingsFolder());
        QSignalSpy wsdl(&dlg, &TfrmXchange::wsdlChanged);
        dlg.show();
        dlg.seIp01->setValue(127);
        dlg.seIp02->setValue(0);
        dlg.seIp03->setValue(0);
        dlg.seIp04->setValue(1);
        dlg.sePort->setValue(6000);
        dlg.edNameSpace->setText(QStringLiteral("urn:test"));
        dlg.edWsdl->setText(QStringLiteral("http://127.0.0.1:1/x?wsdl"));
        // The path is typed only to show that OK does not store it: exportdir stays unset below,
        // and only the Browse button writes it.
        dlg.edPath->setText(QStringLiteral("/not/stored"));
        dlg.btnOk->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The five boxes are saved in the same dotted form that dialog_showsTheServerSetting reads
        // back.
        QCOMPARE(settings.readString(QStringLiteral("server"), QString()), QStringLiteral("127.0.0.1.6000"));
        QCOMPARE(settings.readString(QStringLiteral("wsNameSpace"), QString()), QStringLiteral("urn:test"));
        QCOMPARE(settings.readString(QStringLiteral("wsdl"), QString()), QStringLiteral("http://127.0.0.1:1/x?wsdl"));
        QCOMPARE(settings.readString(QStringLiteral("exportdir"), QStringLiteral("unset")), QStringLiteral("unset"));
        // Changing the WSDL text and confirming sends wsdlChanged exactly once.
        QCOMPARE(wsdl.count(), 1);
    }

    void rg1_showsOnlyTheChosenPlace_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("visible");
        QTest::newRow("file") << 0 << "gbFile";
        QTest::newRow("cloud") << 1 << "gbCloud";
        QTest::newRow("server") << 2 << "gbServer";
    }
    void rg1_showsOnlyTheChosenPlace()
    {
        QFETCH(int, index);
        QFETCH(QString, visible);
        TestHome home;
        Settings settings(home.file(QStringLiteral("quorvel.ini")));
        const Texts texts(Texts::English);
        TfrmXchange dlg(texts, settings, home.savingsFolder());
        // Three items make indexes 0 to 2 valid, one for each group box.
        dlg.rg1->setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        dlg.show();
        dlg.rg1->setItemIndex(index);
        // Exactly one group, the one named for the index, is visible and the other two are hidden.
        for (QGroupBox *g : {dlg.gbFile, dlg.gbCloud, dlg.gbServer})
            QCOMPARE(g->isVisible(), g->objectName() == visible);
        // rg1Click with 7, beyond the three items, must leave the visibility exactly as it was.
        dlg.rg1Click(7);
        for (QGroupBox *g : {dlg.gbFile, dlg.gbCloud, dlg.gbServer})
            QCOMPARE(g->isVisible(), g->objectName() == visible);
    }

    void addressBox_thirdCharacterMovesOn()
    {
        TestHome home;
        Settings settings(home.file(QStringLiteral("quorvel.ini")));
        const Texts texts(Texts::English);
        TfrmXchange dlg(texts, settings, home.savingsFolder());
        dlg.show();
        // The dialog must be the active window, offscreen too, for the key clicks to arrive and
        // for focus changes to show up in focusWidget.
        QApplication::setActiveWindow(&dlg);
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QSpinBox *boxes[] = {dlg.seIp01, dlg.seIp02, dlg.seIp03, dlg.seIp04, dlg.sePort};
        for (int i = 0; i < 4; ++i) {
            QSpinBox *box = boxes[i];
            box->setFocus();
            // The text is set directly and then deselected so the caret sits after "12" and the
            // typed 3 is added to it: "123" is the third character, so the value is 123 and focus
            // moves on. The loop stops at 4, so the last step checks the move from seIp04 to
            // sePort.
            box->findChild<QLineEdit *>()->setText(QStringLiteral("12"));
            box->findChild<QLineEdit *>()->deselect();
            QTest::keyClick(box, Qt::Key_3);
            QCOMPARE(box->value(), 123);
            QCOMPARE(QApplication::focusWidget(), boxes[i + 1]);
        }
        // With the text selected the typed character replaces it and the focus stays.
        dlg.seIp01->setFocus();
        dlg.seIp01->findChild<QLineEdit *>()->setText(QStringLiteral("12"));
        dlg.seIp01->findChild<QLineEdit *>()->selectAll();
        // The selected "12" is replaced by the 7, so the box holds a single character: its value
        // is 7 and it keeps the focus.
        QTest::keyClick(dlg.seIp01, Qt::Key_7);
        QCOMPARE(dlg.seIp01->value(), 7);
        QCOMPARE(QApplication::focusWidget(), dlg.seIp01);
    }

    void browse_storesThePickedFolder()
    {
        TestHome home;
        Settings settings(home.file(QStringLiteral("quorvel.ini")));
        const Texts texts(Texts::English);
        TfrmXchange dlg(texts, settings, home.savingsFolder());
        dlg.show();
        // This scripts the folder picker's answer; Browse both shows the folder and stores it as
        // exportdir at once, without waiting for OK.
        Pickers::setNextPath(home.path());
        dlg.btnBrowse->click();
        QCOMPARE(dlg.edPath->text(), home.path());
        QCOMPARE(settings.readString(QStringLiteral("exportdir"), QString()), home.path());
    }

    void savings_okClosesOnlyWithASelection()
    {
        const Texts texts(Texts::English);
        TfrmSavings dlg(texts);
        dlg.setNames({QStringLiteral("export_1.exp"), QStringLiteral("export_2.exp")});
        // open() returns at once, so the test can click the dialog's buttons while it is shown.
        dlg.open();
        dlg.btnOk->click();
        QVERIFY(dlg.isVisible());
        dlg.lbSavings->setCurrentRow(1);
        dlg.btnOk->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.selectedName(), QStringLiteral("export_2.exp"));
        QCOMPARE(dlg.Label1->text(), QStringLiteral("Previous exports:"));
    }

    void export_withoutBandOpensNothing()
    {
        TestHome home;
        Host host(home);
        host.setBandSelected(false);
        ExchangeController controller(host.context, &host.window);
        bool opened = false;
        // Any dialog at all would set the flag, so this catches the exchange dialog or any other
        // one opening.
        onNextModal<QDialog>([&opened](QDialog *w) {
            opened = true;
            w->reject();
        });
        controller.btnExpClick();
        // The short wait gives a dialog that would open later a chance to appear before the
        // checks.
        QTest::qWait(50);
        QVERIFY(!opened);
        QVERIFY(Messages::takeShown().isEmpty());
    }

    void exportToFile_writesABackupAndSaysWhere()
    {
        TestHome home;
        Host host(home);
        ExchangeFixture::populate(host.db());
        ExchangeController controller(host.context, &host.window);
        // Place 0 writes a backup file into the home's Savings folder.
        choosePlace(0);
        controller.btnExpClick();
        const QStringList files = BackupFiles::listBackupFiles(home.savingsFolder());
        QCOMPARE(files.size(), 1);
        const QString path = home.path() + QStringLiteral("/Savings/") + files.first();
        const QList<Messages::Shown> shown = Messages::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, Messages::Information);
        // The text, with its \r\n and the quoted full path of the one new file, must match
        // exactly.
        QCOMPARE(shown[0].text, QStringLiteral("Export was succesful.\r\nThe file can be found here: \"") + path
                                    + QLatin1Char('"'));
        // The chosen place is remembered as exportIndex.
        QCOMPARE(host.ini.readInt(QStringLiteral("exportIndex"), -1), 0);
    }

    void exportToServer_onlyStoresTheChoice()
    {
        TestHome home;
        Host host(home);
        ExchangeController controller(host.context, &host.window);
        QSignalSpy server(&controller, &ExchangeController::serverTransferRequested);
        // Place 2 only asks for a server transfer through the signal; nothing is written to disk.
        choosePlace(2);
        controller.btnExpClick();
        QCOMPARE(server.count(), 1);
        QCOMPARE(host.ini.readInt(QStringLiteral("exportIndex"), -1), 2);
        // Confirming the dialog stores its server boxes, which on a fresh home hold
        // ExchangeSettings::DefaultServer.
        QCOMPARE(host.ini.readString(QStringLiteral("server"), QString()), QLatin1String(ExchangeSettings::DefaultServer));
        QVERIFY(BackupFiles::listBackupFiles(home.savingsFolder()).isEmpty());
    }

    void exportFailure_saysExportFailedAndWritesNothing()
    {
        TestHome home;
        Host host(home);
        // Dropping songcfg makes the export fail partway; exportToFile is called directly, so no
        // place dialog is opened.
        QVERIFY(host.db().ExecSql(QStringLiteral("drop table songcfg")).ok());
        ExchangeController controller(host.context, &host.window);
        controller.exportToFile();
        const QList<Messages::Shown> shown = Messages::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, Messages::Error);
        QCOMPARE(shown[0].text, QStringLiteral("Export failed!"));
        // A failed export leaves no backup file behind.
        QVERIFY(BackupFiles::listBackupFiles(home.savingsFolder()).isEmpty());
    }

    void restore_runsOnTheWorkerBehindTheWaitingWindow()
    {
        TestHome home;
        Host host(home);
        ExchangeFixture::populate(host.db());
        const auto original = ExchangeFixture::snapshot(host.db());
        QVERIFY(BackupFiles::writeBackupFile(host.db(), home.savingsFolder()).ok());
        // The tables are emptied after the backup is written, so only a real restore can bring
        // back the original snapshot.
        ExchangeFixture::emptyAll(host.db());

        ExchangeController controller(host.context, &host.window);
        QSignalSpy done(&controller, &ExchangeController::restoreCompleted);
        Messages::setNextAnswer(true);
        // The answers are used in the order the dialogs open: first the place dialog, then the
        // backup list.
        choosePlace(0);
        pickFirstBackup();
        host.window.show();
        controller.btnImpClick();
        // btnImpClick returns while the restore still runs on a worker: the controller is busy and
        // the waiting window shows an animation with more than one frame.
        QVERIFY(controller.isBusy());
        QVERIFY(controller.waiting()->isVisible());
        QCOMPARE(controller.waiting()->windowTitle(), QStringLiteral("Downloading"));
        QVERIFY(controller.waiting()->movie()->isValid());
        QVERIFY(controller.waiting()->movie()->frameCount() > 1);

        QVERIFY(done.wait(20000));
        // Once the restore has completed, the waiting window is hidden and the database was
        // replaced once.
        QVERIFY(!controller.waiting()->isVisible());
        QCOMPARE(host.reloads, 1);
        const QList<Messages::Shown> shown = Messages::takeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, Messages::Confirmation);
        QCOMPARE(shown[1].kind, Messages::Information);
        QCOMPARE(shown[1].text, QStringLiteral("Restoring is over! Result:\r\nImport was succesful! :-) \r\n"));
        // The restored data equals the state before emptyAll, and importIndex records the file
        // place.
        QCOMPARE(ExchangeFixture::snapshot(host.db()), original);
        QCOMPARE(host.ini.readInt(QStringLiteral("importIndex"), -1), 0);
    }

    void restore_tamperedFileIsRefusedWithTheDatabaseUntouched()
    {
        TestHome home;
        Host host(home);
        ExchangeFixture::populate(host.db());
        const QString path = BackupFiles::writeBackupFile(host.db(), home.savingsFolder()).path;
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        // Appending a line break changes the file after it was written, so its checksum no longer
        // matches.
        f.write("\r\n");
        f.close();
        // Deleting lists makes the current state differ from the backup, so any partial restore
        // would show up in the comparison below.
        QVERIFY(host.db().ExecSql(QStringLiteral("delete from lists")).ok());
        const auto before = ExchangeFixture::snapshot(host.db());

        ExchangeController controller(host.context, &host.window);
        Messages::setNextAnswer(true);
        pickFirstBackup();
        controller.restoreFromFile();
        // A bad checksum is refused before any worker starts, so the controller is not busy when
        // restoreFromFile returns.
        QVERIFY(!controller.isBusy());
        const QList<Messages::Shown> shown = Messages::takeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].kind, Messages::Error);
        QCOMPARE(shown[1].text, QStringLiteral("Invalid checksum!"));
        QCOMPARE(ExchangeFixture::snapshot(host.db()), before);
    }

    void restore_failedImport_isAnErrorWithTheReport_databaseUnchanged()
    {
        TestHome home;
        Host host(home);
        ExchangeFixture::populate(host.db());
        const QString path = BackupFiles::writeBackupFile(host.db(), home.savingsFolder()).path;
        // A member renamed in place keeps the line count (so the checksum) but fails the import.
        QVERIFY(rewrite(path, [](QString text) {
            // An empty result when the member name is absent makes rewrite fail, and so the
            // QVERIFY, instead of quietly testing an unchanged file.
            return text.contains(QStringLiteral("\"disp_number\""))
                       ? text.replace(QStringLiteral("\"disp_number\""), QStringLiteral("\"disp_numbr\""))
                       : QString();
        }));
        // Removing these rows makes a partly applied import visible in the snapshot comparison.
        QVERIFY(host.db().ExecSql(QStringLiteral("delete from lists where prog_id=2")).ok());
        const auto before = ExchangeFixture::snapshot(host.db());

        const QList<Messages::Shown> shown = restoreFirstBackup(host);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].kind, Messages::Error);
        QVERIFY2(shown[1].text.startsWith(QStringLiteral("Restoring failed!\r\nImport was failed!")),
                 qPrintable(shown[1].text));
        // The error report names the member that failed.
        QVERIFY(shown[1].text.contains(QStringLiteral("disp_number")));
        // A failed import does not replace the database.
        QCOMPARE(host.reloads, 0);
        QCOMPARE(ExchangeFixture::snapshot(host.db()), before);
    }

    void restore_rowsLeftOut_areListedWithTheSuccess()
    {
        TestHome home;
        Host host(home);
        ExchangeFixture::populate(host.db());
        const QString path = BackupFiles::writeBackupFile(host.db(), home.savingsFolder()).path;
        // A band id taken twice keeps the line count (so the checksum); its second row is left out.
        QVERIFY(rewrite(path, &ExchangeFixture::secondBandTakesFirstId));

        const QList<Messages::Shown> shown = restoreFirstBackup(host);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].kind, Messages::Information);
        QCOMPARE(shown[1].text, QStringLiteral("Restoring is over! Result:\r\nImport was succesful! :-) \r\n")
                                    + ExchangeFixture::secondBandLeftOutReport());
        QCOMPARE(host.reloads, 1);
        // After the restore only the first band is left: group_concat of id||name yields "1Alpha",
        // one band with id 1 named Alpha.
        QCOMPARE(host.db().FirstRowText(QStringLiteral("select group_concat(id||name) from bands")).value, QStringLiteral("1Alpha"));
    }

    void restore_withoutFilesOrConfirmationStops()
    {
        TestHome home;
        Host host(home);
        ExchangeController controller(host.context, &host.window);
        // Saying no to the confirmation stops at once, leaving that question as the only message.
        Messages::setNextAnswer(false);
        controller.restoreFromFile();
        QCOMPARE(Messages::takeShown().size(), 1);
        Messages::setNextAnswer(true);
        // With yes, and no backup in the Savings folder, the confirmation is followed by an error
        // and no backup list opens; this is why no picker answer is registered.
        controller.restoreFromFile();
        const QList<Messages::Shown> shown = Messages::takeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].kind, Messages::Error);
        QCOMPARE(shown[1].text, QStringLiteral("No files restoring!"));
    }

    void waitingWindow_uploadAnimationAndMissingPicture()
    {
        TestHome home;
        Host host(home);
        ExchangeController controller(host.context, &host.window);
        // With true the window is titled "Uploading" and runs the upload animation; the restore
        // above shows "Downloading" instead.
        controller.showDownLoadprogress(true);
        QVERIFY(controller.waiting()->isVisible());
        QCOMPARE(controller.waiting()->windowTitle(), QStringLiteral("Uploading"));
        QCOMPARE(controller.waiting()->movie()->fileName(), QStringLiteral(":/anim/UPLOAD.gif"));
        QCOMPARE(controller.waiting()->movie()->state(), QMovie::Running);
        // A missing animation resource leaves the waiting window on screen.
        controller.waiting()->playAnimation(QStringLiteral(":/anim/NONE.gif"));
        QVERIFY(controller.waiting()->isVisible());
        controller.hideWaiting();
        QVERIFY(!controller.waiting()->isVisible());
    }
};

// QTEST_MAIN creates the QApplication that the widgets and dialogs need.
QTEST_MAIN(TestExchangeGui)
#include "tst_exchange_gui.moc"
