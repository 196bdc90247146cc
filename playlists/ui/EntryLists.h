// SPDX-License-Identifier: MIT
#pragma once

#include <QListWidget>
#include <functional>

// The two list boxes of the playlist editor and what they share.
namespace EntryLists {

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
