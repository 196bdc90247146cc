// SPDX-License-Identifier: MIT
#include "playlists/ui/EntryLists.h"

#include <QCollator>
#include <QKeyEvent>
#include <QMouseEvent>

namespace EntryLists {

namespace {

QCollator &collator()
{
    static QCollator c = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return c;
}

} // namespace

void sortBy(const QString &language)
{
    if (collator().locale().name() != QLocale(language).name())
        collator().setLocale(QLocale(language));
}

SortedItem::SortedItem(const QString &caption) : QListWidgetItem(caption), m_key(collator().sortKey(caption)) {}

bool SortedItem::operator<(const QListWidgetItem &other) const
{
    if (const auto *sorted = dynamic_cast<const SortedItem *>(&other))
        return m_key.compare(sorted->m_key) < 0;
    return collator().compare(text(), other.text()) < 0;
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
