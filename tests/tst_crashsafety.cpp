// SPDX-License-Identifier: MIT
// A restore killed at any moment leaves the database as it was before or as
// the backup holds it, never between, and the database always opens.
#include "testsupport/TestHome.h"

#include "base/texts/Texts.h"
#include "exchange/BackupFiles.h"
#include "exchange/FullDbDocument.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTest>

namespace {

QProcess *startRestore(const QString &home, const QString &file)
{
    auto *p = new QProcess;
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->setStandardOutputFile(QProcess::nullDevice());
    p->start(QStringLiteral(QUORVEL_CTL_PATH), {QStringLiteral("--home"), home, QStringLiteral("restore"), file});
    if (!p->waitForStarted())
        qFatal("quorvelctl did not start");
    return p;
}

// The state of the database: a digest of its document; empty when it does not open.
QByteArray fingerprint(const QString &dbFile, QString *integrity = nullptr)
{
    TDBMaint db;
    if (!Database::connect(db, dbFile).ok())
        return {};
    if (integrity)
        *integrity = db.FirstRowText(QStringLiteral("pragma integrity_check")).value;
    const FullDbDocumentResult doc = buildFullDbDocument(db);
    if (!doc.ok())
        return {};
    return QCryptographicHash::hash(doc.text.toUtf8(), QCryptographicHash::Sha1).toHex();
}

// A catalogue large enough that a restore takes a while.
void fill(TDBMaint &db, int songs)
{
    TDBTransaction tx(db);
    for (int b = 1; b <= 5; ++b)
        db.ExecSql(QStringLiteral("insert into bands values(?,?)"), {b, QStringLiteral("Band %1").arg(b)});
    for (int a = 1; a <= 100; ++a)
        db.ExecSql(QStringLiteral("insert into artists values(?,?)"), {a, QStringLiteral("Artist %1").arg(a)});
    const QString lyrics = QStringLiteral("la la la\r\n").repeated(20);
    for (int s = 1; s <= songs; ++s) {
        db.ExecSql(QStringLiteral("insert into songs values(?,?,?,'',?,'00:03:00')"),
                   {s, QStringLiteral("Song %1").arg(s), 1 + s % 100, lyrics});
        db.ExecSql(QStringLiteral("insert into repertoire values(?,?,1,1)"), {1 + s % 5, s});
        db.ExecSql(QStringLiteral("insert into songcfg values(?,?,-1,120,0,0,'')"), {1 + s % 5, s});
        db.ExecSql(QStringLiteral("insert into lists values(?,?,?,'')"), {s, s % 50, s});
    }
    if (const Result r = tx.commit(); !r.ok())
        qFatal("fill failed: %s", qPrintable(r.error));
}

} // namespace

class TestCrashSafety : public QObject
{
    Q_OBJECT

private slots:

    void restoreKilledAtRandomMoments_databaseIsBeforeOrAfterAndOpens()
    {
        TestHome home;
        QString backup;
        {
            auto db = home.openDb();
            fill(*db, 2500);
            const BackupFiles::WriteResult written = BackupFiles::writeBackupFile(*db, home.savingsFolder());
            QVERIFY2(written.ok(), qPrintable(written.error));
            backup = written.path;
            // The state before the restore: a smaller, different catalogue.
            QVERIFY(db->ExecSql(QStringLiteral("delete from songs where id > 100")).ok());
            QVERIFY(db->ExecSql(QStringLiteral("update bands set name='Before'")).ok());
        }
        const QString dbFile = home.dbFile();
        const QString beforeCopy = home.file(QStringLiteral("before.db"));
        QVERIFY(QFile::copy(dbFile, beforeCopy));
        const QByteArray before = fingerprint(dbFile);
        QVERIFY(!before.isEmpty());

        auto resetDatabase = [&] {
            for (const char *suffix : {"", "-wal", "-shm", "-journal"})
                QFile::remove(dbFile + QLatin1String(suffix));
            QVERIFY(QFile::copy(beforeCopy, dbFile));
        };

        // One whole restore: how long it takes, and the state after it.
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QProcess> whole(startRestore(home.path(), backup));
        QVERIFY(whole->waitForFinished(120000));
        QCOMPARE(whole->exitCode(), 0);
        const qint64 runtime = timer.elapsed();
        const QByteArray after = fingerprint(dbFile);
        QVERIFY(!after.isEmpty() && after != before);

        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("restore takes %lld ms; kill moments from seed %u", runtime, seed);
        QRandomGenerator random(seed);
        // Twenty moments over the restore and a little past its end; while
        // kills of one kind (before the end, after it) are still missing, up
        // to twenty more moments aimed at that kind.
        int killedRunning = 0, endedFirst = 0;
        for (int i = 0; i < 20 || ((killedRunning == 0 || endedFirst == 0) && i < 40); ++i) {
            resetDatabase();
            int delay = random.bounded(int(runtime * 5 / 4) + 1);
            if (i >= 20)
                delay = killedRunning == 0 ? random.bounded(int(runtime / 2) + 1) : int(runtime * 2) + 50 * (i - 19);
            std::unique_ptr<QProcess> p(startRestore(home.path(), backup));
            QThread::msleep(ulong(delay));
            p->kill(); // SIGKILL
            QVERIFY(p->waitForFinished(30000));
            // The process's own end tells where the kill landed: killed, it
            // was still running; a restore that had ended exited by itself.
            const bool wasRunning = p->exitStatus() == QProcess::CrashExit;
            if (!wasRunning)
                QCOMPARE(p->exitCode(), 0);
            QString integrity;
            const QByteArray state = fingerprint(dbFile, &integrity);
            QVERIFY2(!state.isEmpty(), qPrintable(QStringLiteral("the database does not open after a kill at %1 ms").arg(delay)));
            QCOMPARE(integrity, QStringLiteral("ok"));
            QVERIFY2(state == before || state == after,
                     qPrintable(QStringLiteral("a kill at %1 ms left a state between").arg(delay)));
            if (!wasRunning)
                QVERIFY2(state == after, "a restore that ended left the database as before");
            (wasRunning ? killedRunning : endedFirst)++;
        }
        qInfo("kills before the restore's end: %d, after it: %d", killedRunning, endedFirst);
        QVERIFY2(killedRunning > 0, "no kill landed while the restore ran");
        QVERIFY2(endedFirst > 0, "no kill came after the restore had ended");
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
