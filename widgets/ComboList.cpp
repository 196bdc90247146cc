// SPDX-License-Identifier: MIT
#include "widgets/ComboList.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace ComboList {

// Signals of the combo are blocked while it is cleared and refilled, so listeners get no index
// change for each step of the refill.
void fill(QComboBox *combo, const TDBList &list)
{
    const QSignalBlocker block(combo);
    combo->clear();
    for (const TDBObjlist &e : list)
        combo->addItem(e.caption, e.id);
}

QString selectedId(const QComboBox *combo)
{
    const int i = combo->currentIndex();
    // An index of -1 means nothing is selected. The item data is read as text, so an id stored as
    // a number compares equal to its decimal text in indexOfId.
    return i < 0 ? QString() : combo->itemData(i).toString();
}

int indexOfId(const QComboBox *combo, const QString &id)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toString() == id)
            return i;
    }
    return -1;
}

} // namespace ComboList
