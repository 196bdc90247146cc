// SPDX-License-Identifier: MIT
#pragma once

#include "store/TDBMaint.h"

class QComboBox;

// Puts a list result into a combo box: captions as items, ids as item data.
namespace ComboList {

void fill(QComboBox *combo, const TDBList &list);
// Id of the selected entry as decimal text; empty when nothing is selected.
QString selectedId(const QComboBox *combo);
// Index of the entry whose id equals `id` (compared as text); -1 when none.
int indexOfId(const QComboBox *combo, const QString &id);

} // namespace ComboList
