// SPDX-License-Identifier: MIT
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QKeyEvent;
class QMenuBar;

// The keys of the window's everyday commands, in one place: the menus take
// them, and the tooltips that name them show the same.
namespace Shortcuts {

// Adds on the page shown: Insert, Ctrl+N.
QList<QKeySequence> add();
// Edits the grid's current row: Enter (the grid has the focus).
QList<QKeySequence> edit();
// Removes the grid's current row, after the page's confirmation: Delete.
QList<QKeySequence> remove();
// Goes to the page's search box: Ctrl+F.
QList<QKeySequence> find();
// Prints the playlist: Ctrl+P.
QList<QKeySequence> print();
// Shows page `index` (0..4): F1..F5 as before, and Ctrl+1..Ctrl+5.
QList<QKeySequence> page(int index);

// The key of a key event as a shortcut compares it; the keypad's keys count
// as the others (keypad Enter is Enter).
QKeySequence pressed(const QKeyEvent *event);

// The keys as a menu shows them, joined: "Ins, Ctrl+N".
QString text(const QList<QKeySequence> &keys);
// `caption` followed by its keys in brackets; the caption alone without keys.
QString withKeys(const QString &caption, const QList<QKeySequence> &keys);
// Every item of the bar's menus that has keys names them in its tooltip
// (run after the captions are applied).
void showInTooltips(QMenuBar *bar);

} // namespace Shortcuts
