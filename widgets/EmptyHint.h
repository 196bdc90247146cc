// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class QAbstractItemView;
class QLabel;
class QPushButton;
class Texts;

// A short hint laid over an empty grid: what is missing, in the active
// language, with the buttons that fill it. The page says which of its cases
// holds through a rule; the hint asks the rule whenever the grid's rows change
// (and when told to), so it goes as soon as the grid has rows.
class EmptyHint : public QWidget
{
    Q_OBJECT
public:
    // No case holds: the hint is hidden.
    static constexpr int None = -1;

    EmptyHint(const Texts &texts, QAbstractItemView *grid, const char *objectName);

    // A button of the hint: its caption (a catalogue key), what it does, and
    // the keys that do the same (for its tooltip; none when empty).
    QPushButton *addButton(const char *name, const char *captionKey, const std::function<void()> &action,
                           const QString &keys = QString());
    // A case: its words (a catalogue key) and the buttons shown with them.
    // Returns the case's number.
    int addCase(const char *textKey, const QList<QPushButton *> &buttons);
    // The case that holds now, or None.
    void setRule(const std::function<int()> &rule);

    // Asks the rule again and shows its case in the active language.
    void reconsider();
    // The case shown; None when hidden.
    int shownCase() const { return m_shown; }
    QLabel *label() const { return m_label; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Case
    {
        const char *textKey;
        QList<QPushButton *> buttons;
    };
    struct Button
    {
        QPushButton *button;
        const char *captionKey;
    };

    const Texts &m_texts;
    QWidget *m_viewport;
    QLabel *m_label;
    QWidget *m_buttonRow;
    QList<Case> m_cases;
    QList<Button> m_buttons;
    std::function<int()> m_rule;
    int m_shown = None;
};
