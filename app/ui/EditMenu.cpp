// SPDX-License-Identifier: MIT
#include "app/ui/EditMenu.h"

#include "widgets/DataGrid.h"
#include "widgets/PageBase.h"
#include "widgets/Shortcuts.h"

#include <QAbstractButton>
#include <QAction>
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
                   std::function<void()> print, QObject *parent)
    : QObject(parent), m_pages(pages), m_shown(std::move(shown)), m_print(std::move(print))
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

    // Enter and Delete act on a grid only while it has the focus: in a search
    // box, a drop-down or a dialog they keep doing what they do there.
    for (QAction *a : {modify, remove})
        a->setShortcutContext(Qt::WidgetShortcut);
    for (PageBase *page : m_pages) {
        const PageBase::EditControls &c = page->editControls();
        if (c.grid && c.edit)
            c.grid->addAction(modify);
        if (c.grid && c.remove)
            c.grid->addAction(remove);
    }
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
    m_print();
}
