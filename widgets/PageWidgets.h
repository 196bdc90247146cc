// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QDialog;
class QPushButton;
class QGroupBox;
class QHBoxLayout;
class QToolButton;
class QWidget;

// Small builders for the controls every page uses, so object names and looks stay alike.
namespace PageWidgets {

QToolButton *button(QWidget *parent, const char *name, const QString &glyph, bool checkable = false);
QGroupBox *group(QWidget *parent, const char *name, const QString &title);
QComboBox *dropDown(QWidget *parent, const char *name);
// A label; `buddy` is the control its shortcut letter moves to.
QLabel *label(QWidget *parent, const char *name, const QString &text, QWidget *buddy = nullptr);
// A dialog's small button beside a list: its glyph and its hint.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &glyph, const QString &hint);
// A line edit taking at most `maxLength` characters.
QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength);

// The add, edit and delete buttons of a list, with the glyphs every page uses.
struct EditButtons
{
    QToolButton *add;
    QToolButton *mod;
    QToolButton *del;
};
EditButtons editButtons(QWidget *parent, const char *add, const char *mod, const char *del);

// A dialog's Ok and Cancel at the right end of a row; Cancel rejects the dialog.
// With enterPressesOk the Enter key presses Ok; otherwise no button takes Enter.
struct DialogButtons
{
    QPushButton *ok;
    QPushButton *cancel;
    QHBoxLayout *row;
};
DialogButtons dialogButtons(QDialog *dialog, bool enterPressesOk);

// Lays `widgets` out in one row of `container`; the first one takes the spare width.
QHBoxLayout *row(QWidget *container, const QList<QWidget *> &widgets);

} // namespace PageWidgets
