// SPDX-License-Identifier: MIT
#include "base/TNaplo.h"
#include "testsupport/TestHome.h"

#include <QFile>
#include <QTest>

namespace {
// Returns an empty array when the file cannot be opened, so a log that was never created reads as
// empty.
QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TstNaplo : public QObject
{
    Q_OBJECT
private slots:
    void controlCharacters_areSpelledOut_onOneLine();
    void disabledLog_writesNothing();
    void stamps_followTheTickCounter_betweenResyncs();
    void stamps_resync_whenClockDrifts_orAfterTwoSeconds();
    void passingMaximum_keepsLastHalf_thenAppends();
    void unwritableFolder_losesLinesSilently();
};

void TstNaplo::controlCharacters_areSpelledOut_onOneLine()
{
    TestHome home;
    TNaplo log;
    log.FileName = home.file(QStringLiteral("quorvel_log.txt"));
    log.Enabled = true;
    // Time stamps are off, so each line is exactly the text; every control character is spelled as
    // chr(n), and each line ends with CR LF.
    log.TimeStamps = false;
    log.AddLine(QStringLiteral("a\tb\r\nc") + QChar(u'\0') + QStringLiteral("d"));
    log.AddLine(QStringLiteral("Program close"));
    QCOMPARE(readAll(log.FileName), QByteArray("achr(9)bchr(13)chr(10)cchr(0)d\r\nProgram close\r\n"));
}

void TstNaplo::disabledLog_writesNothing()
{
    // Enabled is left as constructed, and AddLine must then never create the file.
    TestHome home;
    TNaplo log;
    log.FileName = home.file(QStringLiteral("quorvel_log.txt"));
    log.AddLine(QStringLiteral("x"));
    QVERIFY(!QFile::exists(log.FileName));
}

void TstNaplo::stamps_followTheTickCounter_betweenResyncs()
{
    TestHome home;
    TNaplo log;
    log.FileName = home.file(QStringLiteral("quorvel_log.txt"));
    log.Enabled = true;
    // A coarse wall clock that stands still; the tick counter moves on.
    const QDateTime wall(QDate(2026, 3, 7), QTime(20, 0, 0, 0));
    uint32_t tick = 5000;
    // The wall clock and the tick counter are injected, so the test decides both times.
    log.now = [&] { return wall; };
    log.ticks = [&] { return tick; };
    log.AddLine(QStringLiteral("one"));
    tick += 37;
    log.AddLine(QStringLiteral("two"));
    tick += 45;
    log.AddLine(QStringLiteral("three"));
    // With the wall clock still, the stamps advance by the ticks alone: 37 ms, then 37 + 45 = 82
    // ms.
    QCOMPARE(readAll(log.FileName), QByteArray("26.03.07 20:00:00.000  one\r\n"
                                               "26.03.07 20:00:00.037  two\r\n"
                                               "26.03.07 20:00:00.082  three\r\n"));
}

void TstNaplo::stamps_resync_whenClockDrifts_orAfterTwoSeconds()
{
    TestHome home;
    TNaplo log;
    log.FileName = home.file(QStringLiteral("quorvel_log.txt"));
    log.Enabled = true;
    QDateTime wall(QDate(2026, 3, 7), QTime(20, 0, 0, 0));
    uint32_t tick = 100;
    log.now = [&] { return wall; };
    log.ticks = [&] { return tick; };
    log.AddLine(QStringLiteral("a"));
    // With 500 ms on the wall clock and 0 on the ticks, the drift exceeds 120 ms, so the stamp
    // takes the wall time .500.
    wall = wall.addMSecs(500); // the wall clock jumps, the ticks do not: drift above 120 ms
    log.AddLine(QStringLiteral("b"));
    tick += 2001; // more than 2000 ms since the last sync: the wall clock wins again
    wall = wall.addMSecs(3000);
    // By the ticks alone this stamp would be 0.500 + 2.001 = 2.501 s; it resyncs to the wall time,
    // 3.500 s.
    log.AddLine(QStringLiteral("c"));
    QCOMPARE(readAll(log.FileName), QByteArray("26.03.07 20:00:00.000  a\r\n"
                                               "26.03.07 20:00:00.500  b\r\n"
                                               "26.03.07 20:00:03.500  c\r\n"));
}

void TstNaplo::passingMaximum_keepsLastHalf_thenAppends()
{
    TestHome home;
    const QString file = home.file(QStringLiteral("quorvel_log.txt"));
    QByteArray old;
    // 150 lines of 9 digits plus a newline give 1500 bytes.
    for (int i = 0; i < 150; ++i)
        old += QByteArray::number(i).rightJustified(9, '0') + '\n';
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    TNaplo log;
    log.FileName = file;
    log.Enabled = true;
    log.TimeStamps = false;
    log.MaxSize = 1000; // 1500 bytes already there: the next line passes the maximum
    // The file grows to 1500 + 3 bytes, past MaxSize, so only its last 500 bytes, half the
    // maximum, are kept, and no .tmp file is left behind.
    log.AddLine(QStringLiteral("x"));
    const QByteArray before = old + "x\r\n";
    QCOMPARE(readAll(file), before.right(500));
    QVERIFY(!QFile::exists(file + QStringLiteral(".tmp")));
    log.AddLine(QStringLiteral("next"));
    QCOMPARE(readAll(file), before.right(500) + "next\r\n");
    // Trimming neither turns the log off nor stops later lines from being appended.
    QVERIFY(log.Enabled);
}

void TstNaplo::unwritableFolder_losesLinesSilently()
{
    TNaplo log;
    // The folder does not exist, so the line is dropped without an error and no file appears.
    log.FileName = QStringLiteral("/nonexistent-folder/quorvel_log.txt");
    log.Enabled = true;
    log.AddLine(QStringLiteral("lost"));
    QVERIFY(!QFile::exists(log.FileName));
}

// The log needs no widgets, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TstNaplo)
#include "tst_naplo.moc"
