// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <QList>

class QComboBox;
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
