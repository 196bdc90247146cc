// SPDX-License-Identifier: MIT
#include "testsupport/HeadlessBrowser.h"

#include <QProcess>
#include <QTest>

QString HeadlessBrowser::dom(const QString &url)
{
    QProcess browser;
    // 360 pixels wide; nothing fetched but the page itself.
    browser.start(QStringLiteral("chromium"),
                  {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                   QStringLiteral("--disable-quic"), QStringLiteral("--no-first-run"),
                   QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
                   QStringLiteral("--disable-sync"), QStringLiteral("--user-data-dir=") + m_profile.path(),
                   QStringLiteral("--window-size=360,800"), QStringLiteral("--virtual-time-budget=5000"),
                   QStringLiteral("--dump-dom"), url});
    if (!browser.waitForStarted(10000) || !QTest::qWaitFor([&] { return browser.state() == QProcess::NotRunning; }, 90000))
        qWarning("chromium did not run: %s", qPrintable(browser.errorString()));
    return QString::fromUtf8(browser.readAllStandardOutput());
}
