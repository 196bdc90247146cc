// SPDX-License-Identifier: MIT
// Tempo by tapping: the mean of the last four taps, a pause starting anew.
#include "catalogue/TapTempo.h"

#include <QTest>

class TstTapTempo : public QObject
{
    Q_OBJECT
private slots:
    void taps_data()
    {
        // Four taps make three intervals, so the first three taps give -1.
        QTest::addColumn<QList<int>>("intervals"); // milliseconds between taps
        QTest::addColumn<QList<int>>("tempos");    // after each tap, -1 while too few
        QTest::newRow("steady 120") << QList<int>{500, 500, 500} << QList<int>{-1, -1, -1, 120};
        QTest::newRow("mean of the last four taps") << QList<int>{500, 500, 500, 400, 400}
                                                    << QList<int>{-1, -1, -1, 120, 129, 138};
        QTest::newRow("rounded") << QList<int>{700, 700, 700} << QList<int>{-1, -1, -1, 86};
        QTest::newRow("a pause over 2 s starts a new count")
            << QList<int>{500, 500, 500, 2001, 600, 600, 600} << QList<int>{-1, -1, -1, 120, -1, -1, -1, 100};
        QTest::newRow("exactly 2 s still counts") << QList<int>{2000, 2000, 2000} << QList<int>{-1, -1, -1, 30};
        // 60000 / 100 = 600, which is cut to 280, the constructor's second argument.
        QTest::newRow("too fast is kept within the box") << QList<int>{100, 100, 100} << QList<int>{-1, -1, -1, 280};
    }
    void taps()
    {
        QFETCH(QList<int>, intervals);
        QFETCH(QList<int>, tempos);
        TapTempo tapper(0, 280);
        qint64 now = 10000;
        // The first tap has no interval before it, so tempos holds one more value than intervals.
        QList<int> got{tapper.tap(now)};
        for (int gap : intervals)
            got << tapper.tap(now += gap);
        QCOMPARE(got, tempos);
    }
};

QTEST_GUILESS_MAIN(TstTapTempo)
#include "tst_taptempo.moc"
