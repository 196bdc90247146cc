// SPDX-License-Identifier: MIT
#pragma once

#include <QKeySequence>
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
    // `pages` in page order; `shown` tells which one is shown, `show` brings
    // one up as its page button does.
    EditMenu(QMenuBar *bar, const QList<PageBase *> &pages, std::function<int()> shown,
             std::function<void(int)> show, QObject *parent);

    QMenu *menu() const { return m_menu; }

    void mnAddClick();
    void mnModifyClick();
    void mnDeleteClick();
    void mnFindClick();
    // Prints the playlist: on the page that prints, brought up first.
    void mnPrintPlaylistClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PageBase *shownPage() const;

    QMenu *m_menu;
    QList<PageBase *> m_pages;
    std::function<int()> m_shown;
    std::function<void(int)> m_show;
    QList<QKeySequence> m_gridKeys;
};
