// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class Texts;

// The one way the program shows a message box. Button texts come from the
// catalogue in the language of `texts`. Tests script the answers instead of
// clicking modal boxes.
namespace Messages {

enum Kind { Confirmation, Warning, Information, Error };

// Yes/No; true for Yes.
bool confirm(QWidget *parent, const Texts &texts, const QString &text);
// The confirmation of catalogue entry `key` with its "$" replaced by `name`
// (the object concerned).
bool confirmFor(QWidget *parent, const Texts &texts, const char *key, const QString &name);
void warning(QWidget *parent, const Texts &texts, const QString &text);
void information(QWidget *parent, const Texts &texts, const QString &text);
void error(QWidget *parent, const Texts &texts, const QString &text);

// --- test seam -------------------------------------------------------------
// While scripted, no box is shown: each call records (kind, text) and a
// confirmation takes the next queued answer (No when the queue is empty).
struct Shown { Kind kind; QString text; };
void setScripted(bool on);
void setNextAnswer(bool yes);
QList<Shown> takeShown();

} // namespace Messages
