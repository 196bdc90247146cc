// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QString>

class QWidget;

// The program's icons: one freely licensed set in a light and a dark variant,
// chosen by the palette, handed to the buttons by their object names.
namespace Icons {

// The icon called `name` ("add", "print", …) in the variant that suits the palette.
QIcon icon(const QString &name);
// The application's own icon.
QIcon application();
// Gives every button under `root` whose object name the program knows its
// icon; the button keeps its hint, and its glyph where no icon is known.
void apply(QWidget *root);

} // namespace Icons
