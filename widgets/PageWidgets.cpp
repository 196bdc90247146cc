// SPDX-License-Identifier: MIT
#include "widgets/PageWidgets.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace PageWidgets {

// A flat tool button at least 30 by 30 pixels.
QToolButton *button(QWidget *parent, const char *name, const QString &glyph, bool checkable)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(glyph);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    b->setMinimumSize(30, 30);
    // TabFocus lets only the Tab key focus the button, so clicking it leaves the keyboard focus
    // where it was.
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
    // Sized to at least 16 characters whatever its items, so the box keeps its width when its list
    // is filled or cleared.
    c->setMinimumContentsLength(16);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    // A null buddy leaves the label without one, and its shortcut letter then moves the focus
    // nowhere.
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QToolButton *toolButton(QWidget *parent, const char *name, const QString &glyph, const QString &hint)
{
    // Unlike button(), this one keeps Qt's default size, focus policy and raised look, and it adds
    // a tooltip.
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(glyph);
    b->setToolTip(hint);
    return b;
}

QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

EditButtons editButtons(QWidget *parent, const char *add, const char *mod, const char *del)
{
    // The glyphs are a plus, a pencil (U+270E) and a true minus sign (U+2212) rather than a
    // hyphen.
    return {button(parent, add, QStringLiteral("+")), button(parent, mod, QStringLiteral("\u270E")),
            button(parent, del, QStringLiteral("\u2212"))};
}

DialogButtons dialogButtons(QDialog *dialog, bool enterPressesOk)
{
    auto *ok = new QPushButton(QStringLiteral("Ok"), dialog);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Push buttons in a dialog take Enter when focused unless autoDefault is off, so without
    // enterPressesOk both lose it; with it, Ok becomes the default button.
    if (enterPressesOk) {
        ok->setDefault(true);
    } else {
        for (QPushButton *b : {ok, cancel})
            b->setAutoDefault(false);
    }
    // Only Cancel is connected here; whatever Ok does is left to the caller.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The row is created without a parent, so the caller has to place it in the dialog's layout.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return {ok, cancel, row};
}

QHBoxLayout *row(QWidget *container, const QList<QWidget *> &widgets)
{
    auto *layout = new QHBoxLayout(container);
    // The first widget gets stretch 1 and the rest 0, so only it grows; with a search box and two
    // buttons, the box takes all the spare width.
    for (int i = 0; i < widgets.size(); ++i)
        layout->addWidget(widgets.at(i), i == 0 ? 1 : 0);
    return layout;
}

} // namespace PageWidgets
