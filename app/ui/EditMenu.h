// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <functional>

class PageBase;
class QMenu;
class QMenuBar;

// The window's Edit menu: add, modify, delete and find on the page shown, and
// printing the playlist, each with the keys a desktop user expects. Each item
// presses the page's own button, so it asks and opens what that button does.
class EditMenu : public QObject
{
    Q_OBJECT
public:
    // `pages` in page order; `shown` tells which one is shown; `print` prints the playlist.
    EditMenu(QMenuBar *bar, const QList<PageBase *> &pages, std::function<int()> shown,
             std::function<void()> print, QObject *parent);

    QMenu *menu() const { return m_menu; }

    void mnAddClick();
    void mnModifyClick();
    void mnDeleteClick();
    void mnFindClick();
    void mnPrintPlaylistClick();

private:
    PageBase *shownPage() const;

    QMenu *m_menu;
    QList<PageBase *> m_pages;
    std::function<int()> m_shown;
    std::function<void()> m_print;
};
