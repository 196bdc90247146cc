// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTemporaryDir>

// Debian's chromium without a display, the size of a phone: loads a page, runs
// its script and gives the document as it then stands. One browser profile for
// the object's life, so what a page keeps in the browser stays for the next.
class HeadlessBrowser
{
public:
    // The page's DOM after its script ran; empty (with a warning) when the
    // browser did not run.
    QString dom(const QString &url);

private:
    QTemporaryDir m_profile;
};
