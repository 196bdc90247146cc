// SPDX-License-Identifier: MIT
// The main window on a fresh home, shown and active, with a way to bring up
// each page as its button does. Included by one test source per executable.
#pragma once

#include "app/ui/TForm1.h"
#include "base/texts/Texts.h"
#include "widgets/PageBase.h"
#include "testsupport/TestHome.h"

#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

inline QString text(const char *key)
{
    return Texts(Texts::English).Text(key);
}

struct Window
{
    TestHome home;
    TForm1 form{home.path()};

    // `fill` writes rows into the new database before the bands are loaded.
    bool start(const std::function<bool(TDBMaint &)> &fill = {})
    {
        if (!form.FormCreate().ok() || (fill && !fill(form.db())))
            return false;
        form.LoadBandList();
        form.FormShow();
        form.show();
        return QTest::qWaitForWindowActive(&form);
    }
    PageBase *page(int index) const { return qobject_cast<PageBase *>(form.pages()->widget(index)); }
    // As the page's button does.
    void showPage(int index)
    {
        switch (index) {
        case 0: form.sbSongClick(); break;
        case 1: form.sbRepClick(); break;
        case 2: form.sbListClick(); break;
        case 3: form.sbProfileClick(); break;
        case 4: form.sbSettingClick(); break;
        default: QFAIL("no such page");
        }
    }
    // The object names of the tab sheets shown.
    QString shownTab() const
    {
        QStringList tabs;
        for (int i = 0; i < form.pages()->count(); ++i) {
            if (form.pages()->tabBar()->isTabVisible(i))
                tabs << form.pages()->widget(i)->objectName();
        }
        return tabs.join(QLatin1Char(','));
    }
};

} // namespace
