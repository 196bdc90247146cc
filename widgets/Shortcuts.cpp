// SPDX-License-Identifier: MIT
#include "widgets/Shortcuts.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

namespace Shortcuts {

QList<QKeySequence> add()
{
    return {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_N)};
}

QList<QKeySequence> edit()
{
    // Both Enter keys; the keypad's one is named first, as users call it.
    return {QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)};
}

QList<QKeySequence> remove()
{
    return {QKeySequence(Qt::Key_Delete)};
}

QList<QKeySequence> find()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_F)};
}

QList<QKeySequence> print()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_P)};
}

QList<QKeySequence> page(int index)
{
    // Only pages 0 to 4 have keys, and any other index gets none; for index 2 the keys are F3 and
    // Ctrl+3.
    if (index < 0 || index > 4)
        return {};
    return {QKeySequence(Qt::Key(Qt::Key_F1 + index)),
            QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_1 + index)))};
}

QKeySequence pressed(const QKeyEvent *event)
{
    // The keypad modifier is cleared so keypad Enter and the keypad digits compare equal to the
    // main keys, while the other modifiers stay.
    return QKeySequence(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
}

QString text(const QList<QKeySequence> &keys)
{
    QStringList shown;
    for (const QKeySequence &key : keys)
        shown << key.toString(QKeySequence::NativeText);
    // Each key is shown in the platform's native text, and the keys are separated by a comma and a
    // space.
    return shown.join(QStringLiteral(", "));
}

QString withKeys(const QString &caption, const QList<QKeySequence> &keys)
{
    // For example, caption "Add" with add() gives "Add (Ins, Ctrl+N)" where the platform names
    // Insert that way.
    return keys.isEmpty() ? caption : caption + QStringLiteral(" (") + text(keys) + QLatin1Char(')');
}

void showInTooltips(QMenuBar *bar)
{
    // findChildren also reaches nested menus. Actions without shortcuts keep their tooltip
    // unchanged.
    for (QMenu *menu : bar->findChildren<QMenu *>()) {
        menu->setToolTipsVisible(true);
        for (QAction *a : menu->actions()) {
            if (!a->shortcuts().isEmpty())
                a->setToolTip(withKeys(a->text(), a->shortcuts()));
        }
    }
}

} // namespace Shortcuts
