// SPDX-License-Identifier: MIT
#include "testsupport/HeadlessBrowser.h"

#include "testsupport/BrowserPage.h"

#include <QJsonValue>

HeadlessBrowser::HeadlessBrowser() = default;

HeadlessBrowser::~HeadlessBrowser() = default;

QString HeadlessBrowser::dom(const QString &url)
{
    // Driven over DevTools rather than --dump-dom: a page keeps a connection
    // open for news, and a dump waits for the network to go quiet.
    if (!m_page) {
        m_page = std::make_unique<BrowserPage>();
        if (!m_page->start()) {
            m_page.reset();
            qWarning("chromium did not run");
            return {};
        }
    }
    if (!m_page->open(url)) {
        qWarning("chromium did not load %s", qPrintable(url));
        return {};
    }
    // The stage view's script marks the page once it knows whether the server answers.
    if (!m_page->waitFor(QStringLiteral("document.documentElement.dataset.live !== undefined"), 5000))
        qWarning("the page's script did not say whether the server answers");
    return m_page->evaluate(QStringLiteral("document.documentElement.outerHTML")).toString();
}
