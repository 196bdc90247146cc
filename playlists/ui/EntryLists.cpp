// SPDX-License-Identifier: MIT
#include "playlists/ui/EntryLists.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace EntryLists {

// A press on an empty area below the entries is accepted and not passed to QListWidget, so the
// selection stays as it was.
void EntryList::mousePressEvent(QMouseEvent *event)
{
    if (indexAt(event->position().toPoint()).isValid())
        QListWidget::mousePressEvent(event);
    else
        event->accept();
    // Runs after the base handler, so the callback already sees the row that was pressed as
    // current.
    if (pressed)
        pressed();
}

void EntryList::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
    if (released)
        released();
}

void EntryList::keyReleaseEvent(QKeyEvent *event)
{
    QListWidget::keyReleaseEvent(event);
    if (keyReleased)
        keyReleased(event->key(), event->modifiers());
}

int selectedRow(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    // A current item that is no longer selected counts as no selection, so -1 is returned.
    return item && item->isSelected() ? list->row(item) : -1;
}

void selectRow(QListWidget *list, int row)
{
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row);
        return;
    }
    // Any out-of-range row, such as -1 or count(), clears both the selection and the current item,
    // so selectedRow then returns -1.
    list->clearSelection();
    list->setCurrentRow(-1);
}

void selectFirst(QListWidget *list)
{
    if (list->count() > 0)
        selectRow(list, 0);
}

} // namespace EntryLists
