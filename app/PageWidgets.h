// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QComboBox;
class QGroupBox;
class QToolButton;
class QWidget;

// Small builders for the controls every page uses, so object names and looks stay alike.
namespace PageWidgets {

QToolButton *button(QWidget *parent, const char *name, const QString &glyph, bool checkable = false);
QGroupBox *group(QWidget *parent, const char *name, const QString &title);
QComboBox *dropDown(QWidget *parent, const char *name);

} // namespace PageWidgets
