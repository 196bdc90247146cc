// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QWebSocket;

// One page of Debian's headless chromium, the size of a phone, driven as a
// member would use it: over the browser's DevTools protocol (a WebSocket to
// the page), the test opens addresses, reads the document and clicks.
class BrowserPage
{
public:
    BrowserPage();
    ~BrowserPage();

    // Starts the browser on an empty page; false (with a warning) when it does not run.
    bool start();
    // Opens `url` and waits until its document has loaded.
    bool open(const QString &url);
    // The value of `expression` in the page (a promise is awaited); undefined
    // when it throws or the page does not answer.
    QJsonValue evaluate(const QString &expression);
    // Waits until `expression` is true in the page.
    bool waitFor(const QString &expression, int timeoutMs = 10000);
    // How many documents the page has loaded: a reload or a new address counts one.
    int loads();

private:
    QJsonValue call(const QString &method, const QJsonObject &params);

    QTemporaryDir m_profile;
    QProcess m_browser;
    std::unique_ptr<QWebSocket> m_socket;
    int m_nextId = 1;
    int m_loads = 0;
};
