// SPDX-License-Identifier: MIT
#include "widgets/TRadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(QWidget *parent)
    : QGroupBox(parent), m_buttons(new QButtonGroup(this)), m_layout(new QVBoxLayout(this))
{
    m_buttons->setExclusive(true);
    // Only the checked half of a toggle emits, so switching choices emits once, with the new id.
    connect(m_buttons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit itemIndexChanged(id);
    });
}

void TRadioGroup::setItems(const QStringList &items)
{
    // The choice is kept by position across the new item list and survives only when that position
    // still exists.
    const int keep = itemIndex();
    for (QAbstractButton *b : m_buttons->buttons()) {
        m_buttons->removeButton(b);
        delete b;
    }
    m_items = items;
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), this);
        b->setObjectName(objectName() + QStringLiteral("_item%1").arg(i));
        m_layout->addWidget(b);
        // Button ids are the item positions, so checkedId serves as itemIndex, -1 when nothing is
        // checked.
        m_buttons->addButton(b, i);
    }
    if (keep >= 0 && keep < items.size()) {
        // The group's signals are blocked while the kept choice is restored, so setItems itself
        // never emits itemIndexChanged.
        const QSignalBlocker block(m_buttons);
        m_buttons->button(keep)->setChecked(true);
    }
}

int TRadioGroup::itemIndex() const
{
    return m_buttons->checkedId();
}

void TRadioGroup::setItemIndex(int index)
{
    if (QAbstractButton *b = m_buttons->button(index)) {
        // Choosing the item that is already chosen still emits, since setChecked would not toggle
        // it.
        if (b->isChecked())
            emit itemIndexChanged(index);
        else
            b->setChecked(true);
        return;
    }
    if (QAbstractButton *checked = m_buttons->checkedButton()) {
        // An exclusive group keeps its checked button checked, so exclusivity is lifted for this
        // one step and then restored.
        m_buttons->setExclusive(false);
        checked->setChecked(false);
        m_buttons->setExclusive(true);
    }
}
