// SPDX-License-Identifier: MIT
#include "widgets/TCheckObj.h"

#include "widgets/Messages.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace {
// The window's own controls in creation order, without the inner parts of
// composite widgets (viewports, scroll bars, a combo box's line edit).
QList<QWidget *> components(QWidget *window)
{
    // A child counts as inner when its name starts with qt_ or when any ancestor below the window
    // is a scroll area, combo box or spin box; a list widget itself is kept, only its parts are
    // dropped.
    QList<QWidget *> out;
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all) {
        bool inner = w->objectName().startsWith(QLatin1String("qt_"));
        for (QWidget *p = w->parentWidget(); !inner && p && p != window; p = p->parentWidget())
            inner = qobject_cast<QAbstractScrollArea *>(p) || qobject_cast<QComboBox *>(p)
                    || qobject_cast<QAbstractSpinBox *>(p);
        if (!inner)
            out << w;
    }
    return out;
}
} // namespace

void TCheckObj::setBackground(QWidget *w, const QColor &color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

int TCheckObj::Check(QWidget *window)
{
    // Results are reset first, so a check that finds nothing reports -1 and no control.
    m_lastMissing = -1;
    m_lastMissingControl = nullptr;
    const QList<QWidget *> controls = components(window);
    for (int pos = 0; pos < controls.size(); ++pos) {
        QWidget *w = controls.at(pos);
        // Disabled controls are skipped entirely and keep whatever background they had.
        if (!w->isEnabled())
            continue;
        bool takesPart = false;
        bool missing = false;
        if (auto *list = qobject_cast<QListWidget *>(w)) {
            // Each judged control is whitened first, so one filled in since the last check loses
            // its highlight.
            setBackground(w, Qt::white);
            takesPart = list->frameShape() != QFrame::NoFrame;
            missing = list->count() == 0;
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            setBackground(w, Qt::white);
            // A read-only line edit takes part only without a frame, and an editable one only with
            // a frame.
            takesPart = (!edit->isReadOnly() && edit->hasFrame()) || (edit->isReadOnly() && !edit->hasFrame());
            missing = edit->text().isEmpty();
            if (!edit->inputMask().isEmpty()) {
                // The tag property gives the minimum length; a missing or non-numeric tag reads as
                // 0 and adds nothing.
                const int need = edit->property("tag").toInt();
                missing = missing || edit->text().size() < need;
            }
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // Flat combo boxes are neither judged nor whitened.
            takesPart = !combo->property("flat").toBool();
            if (takesPart) {
                setBackground(w, Qt::white);
                missing = combo->currentIndex() < 0;
                // An editable combo with nothing selected also has its typed text cleared.
                if (missing && combo->isEditable())
                    combo->clearEditText();
            }
        }
        // Later missing controls overwrite earlier ones, so the result is the last in creation
        // order; missing controls at 2 and 5 give 5.
        if (takesPart && missing) {
            setBackground(w, MissingColor);
            m_lastMissing = pos;
            m_lastMissingControl = w;
        }
    }
    // One warning for the whole check, however many controls are missing.
    if (m_lastMissing >= 0)
        Messages::warning(window, m_texts, m_message);
    return m_lastMissing;
}

void TCheckObj::ResetColors(QWidget *window)
{
    const QList<QWidget *> controls = components(window);
    for (QWidget *w : controls) {
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            // Read-only line edits keep their background here, unlike in Check.
            if (!edit->isReadOnly())
                setBackground(w, Qt::white);
        } else if (qobject_cast<QComboBox *>(w) || qobject_cast<QListWidget *>(w)) {
            setBackground(w, Qt::white);
        }
    }
}
