// SPDX-License-Identifier: MIT
#include "catalogue/ui/CopyPasteMenu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace CopyPasteMenu {

namespace {
// Ctrl+C and Ctrl+V in the box work on its whole text, as the menu items do.
class KeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        // Only key presses sent to a QLineEdit are handled; the filter is installed on the box
        // itself, so watched is that box.
        if (edit && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Copy)) {
                copyAll(edit);
                // Returning true consumes the press, so the box's own handling, which works on the
                // selection, does not run as well.
                return true;
            }
            if (key->matches(QKeySequence::Paste)) {
                pasteAll(edit);
                return true;
            }
        }
        // Every other event goes on unchanged.
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void copyAll(QLineEdit *edit)
{
    QGuiApplication::clipboard()->setText(edit->text());
}

void pasteAll(QLineEdit *edit)
{
    edit->setText(QGuiApplication::clipboard()->text());
}

void attach(QLineEdit *edit)
{
    // The menu and the key filter are children of the box and are deleted with it.
    auto *menu = new QMenu(edit);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *copy = menu->addAction(QStringLiteral("Copy"));
    copy->setObjectName(QStringLiteral("Msols1"));
    // The shortcuts are shown in the menu; the key presses in the box itself are caught by
    // KeyFilter.
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction *paste = menu->addAction(QStringLiteral("Paste"));
    paste->setObjectName(QStringLiteral("Beilleszts1"));
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    edit->installEventFilter(new KeyFilter(edit));
    QObject::connect(copy, &QAction::triggered, edit, [edit] { copyAll(edit); });
    QObject::connect(paste, &QAction::triggered, edit, [edit] { pasteAll(edit); });
    // With a custom policy the box shows no standard menu; it sends the click position in its own
    // coordinates, which is mapped to the screen for the popup.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(edit, &QWidget::customContextMenuRequested, edit,
                     [edit, menu](const QPoint &pos) { menu->popup(edit->mapToGlobal(pos)); });
}

} // namespace CopyPasteMenu
