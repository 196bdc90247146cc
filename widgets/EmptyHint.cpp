// SPDX-License-Identifier: MIT
#include "widgets/EmptyHint.h"

#include "base/texts/Texts.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The hint is parented to the grid's viewport, so it draws over the cells. The grid's model must
// be set before this, because only that model's signals are connected below.
EmptyHint::EmptyHint(const Texts &texts, QAbstractItemView *grid, const char *objectName)
    : QWidget(grid->viewport()), m_texts(texts), m_viewport(grid->viewport())
{
    setObjectName(QString::fromLatin1(objectName));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lblHint"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_buttonRow = new QWidget(this);
    auto *buttons = new QHBoxLayout(m_buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    // Buttons go between two stretches, so the row stays centred.
    buttons->addStretch(1);
    // addButton inserts each button before this second stretch.
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(m_label);
    layout->addWidget(m_buttonRow);
    // Stretch 1 above and 2 below puts the text about a third of the way down.
    layout->addStretch(2);

    // The hint covers the grid's empty area and follows its size.
    m_viewport->installEventFilter(this);
    setGeometry(m_viewport->rect());
    // The hint starts hidden until a rule names a case.
    hide();

    QAbstractItemModel *model = grid->model();
    // Resets, layout changes and inserted or removed rows all ask the rule again.
    connect(model, &QAbstractItemModel::modelReset, this, &EmptyHint::reconsider);
    connect(model, &QAbstractItemModel::layoutChanged, this, &EmptyHint::reconsider);
    connect(model, &QAbstractItemModel::rowsInserted, this, &EmptyHint::reconsider);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &EmptyHint::reconsider);
}

QPushButton *EmptyHint::addButton(const char *name, const char *captionKey, const std::function<void()> &action,
                                  const QString &keys)
{
    auto *button = new QPushButton(m_buttonRow);
    button->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so Enter pressed on the page does not press it.
    button->setAutoDefault(false);
    button->setToolTip(keys);
    button->hide();
    auto *row = static_cast<QHBoxLayout *>(m_buttonRow->layout());
    // count() - 1 places the button before the closing stretch: with two buttons the row is
    // stretch, first, second, stretch.
    row->insertWidget(row->count() - 1, button);
    connect(button, &QPushButton::clicked, this, action);
    m_buttons << Button{button, captionKey};
    return button;
}

int EmptyHint::addCase(const char *textKey, const QList<QPushButton *> &buttons)
{
    m_cases << Case{textKey, buttons};
    // Cases are numbered from 0 in the order they are added.
    return int(m_cases.size()) - 1;
}

void EmptyHint::setRule(const std::function<int()> &rule)
{
    m_rule = rule;
    // The new rule is asked at once.
    reconsider();
}

void EmptyHint::reconsider()
{
    const int shown = m_rule ? m_rule() : None;
    // Any number outside the cases counts as None; with two cases, a rule that returns 2 hides the
    // hint.
    m_shown = shown >= 0 && shown < m_cases.size() ? shown : None;
    if (m_shown == None) {
        hide();
        return;
    }
    const Case &c = m_cases.at(m_shown);
    // Texts are read each time, so a new language shows at the next reconsider.
    m_label->setText(m_texts.Text(c.textKey));
    for (const Button &b : std::as_const(m_buttons)) {
        b.button->setText(m_texts.Text(b.captionKey));
        b.button->setVisible(c.buttons.contains(b.button));
    }
    setGeometry(m_viewport->rect());
    show();
    // raise keeps the hint above the viewport's other children.
    raise();
}

bool EmptyHint::eventFilter(QObject *watched, QEvent *event)
{
    // The hint follows the viewport's size; the event passes on unfiltered.
    if (watched == m_viewport && event->type() == QEvent::Resize)
        setGeometry(m_viewport->rect());
    return QWidget::eventFilter(watched, event);
}
