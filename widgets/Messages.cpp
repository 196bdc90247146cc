// SPDX-License-Identifier: MIT
#include "widgets/Messages.h"

#include "base/texts/Texts.h"

#include <QMessageBox>
#include <QPushButton>
#include <QQueue>

namespace Messages {

namespace {
// In scripted mode messages are recorded, not shown, and confirmations take their answers from
// g_answers.
bool g_scripted = false;
QQueue<bool> g_answers;
QList<Shown> g_shown;

bool show(QWidget *parent, const Texts &texts, Kind kind, const QString &text)
{
    if (g_scripted) {
        g_shown.append(Shown{kind, text});
        // Only a confirmation takes an answer, and an empty queue answers no; every other kind
        // returns false here but true when shown.
        return kind == Confirmation && !g_answers.isEmpty() && g_answers.dequeue();
    }
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(QStringLiteral("Quorvel"));
    box.setText(text);
    switch (kind) {
    case Confirmation: box.setIcon(QMessageBox::Question); break;
    case Warning: box.setIcon(QMessageBox::Warning); break;
    case Information: box.setIcon(QMessageBox::Information); break;
    case Error: box.setIcon(QMessageBox::Critical); break;
    }
    if (kind == Confirmation) {
        QPushButton *yes = box.addButton(texts.Text("yes"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(texts.Text("no"), QMessageBox::NoRole);
        // Enter picks yes and Escape picks no.
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        // Any outcome other than clicking yes returns false.
        return box.clickedButton() == yes;
    }
    QPushButton *ok = box.addButton(texts.Text("ok"), QMessageBox::AcceptRole);
    box.setEscapeButton(ok);
    box.exec();
    // Messages that ask nothing always return true when shown.
    return true;
}
} // namespace

bool confirm(QWidget *parent, const Texts &texts, const QString &text)
{
    return show(parent, texts, Confirmation, text);
}

bool confirmFor(QWidget *parent, const Texts &texts, const char *key, const QString &name)
{
    QString question = texts.Text(key);
    // Only the first '$' is replaced: "Delete $?" with "Song" gives "Delete Song?". A text without
    // '$' is asked unchanged.
    if (const qsizetype dollar = question.indexOf(QLatin1Char('$')); dollar >= 0)
        question.replace(dollar, 1, name);
    return confirm(parent, texts, question);
}

void warning(QWidget *parent, const Texts &texts, const QString &text) { show(parent, texts, Warning, text); }
void information(QWidget *parent, const Texts &texts, const QString &text) { show(parent, texts, Information, text); }
void error(QWidget *parent, const Texts &texts, const QString &text) { show(parent, texts, Error, text); }

void setScripted(bool on)
{
    g_scripted = on;
    // Switching either way drops queued answers and recorded messages.
    g_answers.clear();
    g_shown.clear();
}

void setNextAnswer(bool yes) { g_answers.enqueue(yes); }

QList<Shown> takeShown()
{
    QList<Shown> r;
    // swap hands over the record and leaves it empty for the next call.
    r.swap(g_shown);
    return r;
}

} // namespace Messages
