// SPDX-License-Identifier: MIT
#include "playlists/ui/EntryLists.h"

#include <QCollator>
#include <QKeyEvent>
#include <QMouseEvent>

namespace EntryLists {

QCollator collatorFor(const QString &language)
{
    QCollator c{QLocale(language)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

SortedItem::SortedItem(const QString &caption, const QCollator &collator)
    : QListWidgetItem(caption), m_collator(&collator), m_key(collator.sortKey(caption))
{
}

bool SortedItem::operator<(const QListWidgetItem &other) const
{
    if (const auto *sorted = dynamic_cast<const SortedItem *>(&other))
        return m_key.compare(sorted->m_key) < 0;
    return m_collator->compare(text(), other.text()) < 0;
}

void EntryList::mousePressEvent(QMouseEvent *event)
{
    if (indexAt(event->position().toPoint()).isValid())
        QListWidget::mousePressEvent(event);
    else
        event->accept();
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
    return item && item->isSelected() ? list->row(item) : -1;
}

void selectRow(QListWidget *list, int row)
{
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row);
        return;
    }
    list->clearSelection();
    list->setCurrentRow(-1);
}

void selectFirst(QListWidget *list)
{
    if (list->count() > 0)
        selectRow(list, 0);
}

} // namespace EntryLists
