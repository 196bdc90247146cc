// SPDX-License-Identifier: MIT
#include "app/PageWidgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QToolButton>

namespace PageWidgets {

// Makes a flat tool button that shows `glyph` as its text and raises only under the pointer. The
// 30 by 30 minimum keeps a one-character glyph easy to hit, and Qt::TabFocus lets the keyboard
// reach it by Tab while a mouse click leaves the focus where it was.
QToolButton *button(QWidget *parent, const char *name, const QString &glyph, bool checkable)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(glyph);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    b->setMinimumSize(30, 30);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QGroupBox *group(QWidget *parent, const char *name, const QString &title)
{
    auto *g = new QGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

QComboBox *dropDown(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    // With AdjustToMinimumContentsLengthWithIcon, the width comes from 16 characters plus any icon
    // rather than from the longest item, so a long entry does not widen the page.
    c->setMinimumContentsLength(16);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

} // namespace PageWidgets
