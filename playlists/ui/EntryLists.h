// SPDX-License-Identifier: MIT
#pragma once

#include <QCollator>
#include <QCollatorSortKey>
#include <QListWidget>
#include <QListWidgetItem>
#include <functional>

// The two list boxes of the playlist editor and what they share.
namespace EntryLists {

// The order of `language` ("en", "hu"), letter case ignored: give it the
// language the database's lists sort by, so an entry put back lands where the
// list had it.
QCollator collatorFor(const QString &language);

// An entry of the repertoire list, which keeps its entries in `collator`'s
// order; the collator outlives the entry. The sort key is made once per
// entry: a repertoire has thousands.
class SortedItem : public QListWidgetItem
{
public:
    SortedItem(const QString &caption, const QCollator &collator);
    bool operator<(const QListWidgetItem &other) const override;

private:
    const QCollator *m_collator;
    QCollatorSortKey m_key;
};

// The playlist list: reports a press (after the row under the mouse became the
// selection), a release and a key release. A press below the last entry keeps
// the selection, so the list never loses it while it has entries.
class EntryList : public QListWidget
{
public:
    using QListWidget::QListWidget;
    std::function<void()> pressed;
    std::function<void()> released;
    std::function<void(int, Qt::KeyboardModifiers)> keyReleased;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};

// Row of the selected entry; -1 when none is selected.
int selectedRow(const QListWidget *list);
// Selects `row`; -1 (or a row that does not exist) leaves the list without selection.
void selectRow(QListWidget *list, int row);
void selectFirst(QListWidget *list);

} // namespace EntryLists
