// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPointer>
#include <QString>

#include <QWidget>
class Texts;

// The required-field check of the editing dialogs. A control takes part when it
// is enabled and one of:
//   list widget with a frame            - missing when it has no items
//   line edit, editable with a frame or read-only without one - missing when empty
//   line edit with an input mask         - also missing when its text is shorter
//                                          than its "tag" property
//   combo box not marked flat (property "flat") - missing when nothing is selected
// Missing controls turn MissingColor; the message is shown once as a warning.
class TCheckObj
{
public:
    static inline const QColor MissingColor{0xFC, 0xE7, 0x85};

    // `texts` gives the message box its buttons' words.
    TCheckObj(const Texts &texts, const QString &message) : m_texts(texts), m_message(message) {}

    void SetMessage(const QString &message) { m_message = message; }
    QString Message() const { return m_message; }

    // Position (in the window's control order) of the last missing control; -1 when none.
    int Check(QWidget *window);
    void ResetColors(QWidget *window);
    int LastMissing() const { return m_lastMissing; }
    // The control at that position; nullptr when none (or it is gone).
    QWidget *LastMissingControl() const { return m_lastMissingControl; }

    static void setBackground(QWidget *w, const QColor &color);

private:
    const Texts &m_texts;
    int m_lastMissing = -1;
    QPointer<QWidget> m_lastMissingControl;
    QString m_message;
};
