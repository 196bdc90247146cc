// SPDX-License-Identifier: MIT
#pragma once

class QLineEdit;

// The context menu of the short free-text boxes (song link, repertoire info):
// "Copy" puts the box's whole text on the clipboard, "Paste" replaces the
// whole text with the clipboard's.
namespace CopyPasteMenu {

void attach(QLineEdit *edit);
void copyAll(QLineEdit *edit);
void pasteAll(QLineEdit *edit);

} // namespace CopyPasteMenu
