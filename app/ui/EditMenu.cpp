// SPDX-License-Identifier: MIT
#include "app/ui/EditMenu.h"

#include "widgets/DataGrid.h"
#include "widgets/PageBase.h"
#include "widgets/Shortcuts.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace {
// A page's button pressed as the user would: a disabled one does nothing.
void press(QAbstractButton *button)
{
    if (button && button->isEnabled())
        button->click();
}
} // namespace

EditMenu::EditMenu(QMenuBar *bar, const QList<PageBase *> &pages, std::function<int()> shown,
                   std::function<void(int)> show, QObject *parent)
    : QObject(parent), m_pages(pages), m_shown(std::move(shown)), m_show(std::move(show))
{
    m_menu = bar->addMenu(QStringLiteral("Edit"));
    m_menu->setObjectName(QStringLiteral("mnEdit"));
    auto item = [this](const char *name, const QString &caption, const QList<QKeySequence> &keys,
                       void (EditMenu::*handler)()) {
        auto *a = new QAction(caption, m_menu);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcuts(keys);
        connect(a, &QAction::triggered, this, handler);
        m_menu->addAction(a);
        return a;
    };
    item("mnAdd", QStringLiteral("Add"), Shortcuts::add(), &EditMenu::mnAddClick);
    QAction *modify = item("mnModify", QStringLiteral("Modify"), Shortcuts::edit(), &EditMenu::mnModifyClick);
    QAction *remove = item("mnDelete", QStringLiteral("Delete"), Shortcuts::remove(), &EditMenu::mnDeleteClick);
    m_menu->addSeparator();
    item("mnFind", QStringLiteral("Find"), Shortcuts::find(), &EditMenu::mnFindClick);
    item("mnPrintPlaylist", QStringLiteral("Print playlist"), Shortcuts::print(), &EditMenu::mnPrintPlaylistClick);

    // Enter and Delete belong to the grid that gets them: in a search box, a
    // drop-down or a dialog they keep doing what they do there. The menu shows
    // them; as shortcuts of the menu bar's own they would fire only while the
    // bar has the keyboard, where they stay the bar's (see eventFilter).
    m_gridKeys = modify->shortcuts() + remove->shortcuts();
    for (QAction *a : {modify, remove})
        a->setShortcutContext(Qt::WidgetShortcut);
    bar->installEventFilter(this);
    for (PageBase *page : m_pages) {
        const PageBase::EditControls &c = page->editControls();
        if (c.grid && c.edit)
            c.grid->addKeyAction(modify);
        if (c.grid && c.remove)
            c.grid->addKeyAction(remove);
    }
}

bool EditMenu::eventFilter(QObject *watched, QEvent *event)
{
    // Claimed by the bar, the keys open and choose its menus as ever.
    if (event->type() == QEvent::ShortcutOverride
        && m_gridKeys.contains(Shortcuts::pressed(static_cast<QKeyEvent *>(event))))
        event->accept();
    return QObject::eventFilter(watched, event);
}

PageBase *EditMenu::shownPage() const
{
    return m_pages.value(m_shown());
}

void EditMenu::mnAddClick()
{
    if (PageBase *page = shownPage())
        press(page->editControls().add);
}

void EditMenu::mnModifyClick()
{
    if (PageBase *page = shownPage())
        press(page->editControls().edit);
}

void EditMenu::mnDeleteClick()
{
    if (PageBase *page = shownPage())
        press(page->editControls().remove);
}

void EditMenu::mnFindClick()
{
    PageBase *page = shownPage();
    QWidget *search = page ? page->editControls().search : nullptr;
    if (!search)
        return;
    search->setFocus(Qt::ShortcutFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(search))
        edit->selectAll();
}

void EditMenu::mnPrintPlaylistClick()
{
    // What is printed is what that page shows.
    for (int i = 0; i < m_pages.size(); ++i) {
        if (QAbstractButton *print = m_pages.at(i)->editControls().print) {
            if (m_shown() != i)
                m_show(i);
            press(print);
            return;
        }
    }
}
