// SPDX-License-Identifier: MIT
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QVBoxLayout;

// A titled group of radio buttons, one per item, of which one is chosen.
// Choosing an item, by the user or through setItemIndex, emits itemIndexChanged.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    Q_INVOKABLE void setItems(const QStringList &items);
    QStringList items() const { return m_items; }
    int itemIndex() const;
    // -1 or an index outside the items clears the choice.
    Q_INVOKABLE void setItemIndex(int index);

signals:
    void itemIndexChanged(int index);

private:
    QStringList m_items;
    QButtonGroup *m_buttons;
    QVBoxLayout *m_layout;
};
