// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <memory>

class BrowserPage;

// Debian's chromium without a display, the size of a phone: loads a page, runs
// its script and gives the document as it then stands. One browser (and one
// profile) for the object's life, so what a page keeps in the browser stays
// for the next.
class HeadlessBrowser
{
public:
    HeadlessBrowser();
    ~HeadlessBrowser();

    // The page's DOM once its script has run (it says whether the server
    // answers); empty (with a warning) when the browser did not run.
    QString dom(const QString &url);

private:
    std::unique_ptr<BrowserPage> m_page;
};
