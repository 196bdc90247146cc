// SPDX-License-Identifier: MIT
#pragma once

#include "base/DataFolder.h"
#include "base/texts/Texts.h"

#include <QString>
#include <QStringList>
#include <memory>

class Environment;
class TDBMaint;

// What every quorvelctl command shares: exit statuses, output in UTF-8,
// messages in the catalogue's words, the database of the data folder and
// option parsing.
namespace Ctl {

enum Exit { Success = 0, Failed = 1, Usage = 2 };

void out(const QString &text);
void out(QByteArrayView utf8);
void err(const QString &text);
// Writes `message` and a line break to standard error; returns Failed.
int failWith(const QString &message);

// What a command works in: the data folder the command line names and the
// system's language. main() makes one and hands it to the command.
class Context
{
public:
    // `arguments`: the program's, for --home.
    Context(const QStringList &arguments, Texts::Language language);
    ~Context();

    const Texts &texts() const { return m_texts; }
    // The data folder (--home, $QUORVEL_HOME or the platform's), made on
    // first use: a command that fails its usage check touches nothing.
    const DataFolder &folder();
    // The data folder's settings and activity log, made on first use.
    Environment &environment();

    // Opens (creating when missing) the data folder's database; on failure
    // the engine's message goes to standard error.
    bool openDatabase(TDBMaint &db);

    // Writes the catalogue text of `key` (and `detail` on a line of its own)
    // to standard error; returns Failed.
    int fail(const QString &key, const QString &detail = QString()) const;

private:
    QStringList m_arguments;
    Texts m_texts;
    DataFolder m_folder;
    std::unique_ptr<Environment> m_environment;
};

// Takes "--name VALUE" out of `args`. Absent: true with `value` untouched.
// Present without a value (or twice): false, a usage error.
bool takeOption(QStringList &args, const QString &name, QString &value);
// Takes the switch "--name" out of `args`; true when it was there.
bool takeSwitch(QStringList &args, const QString &name);
// Whole number option within [min, max]; false on a usage error.
bool takeIntOption(QStringList &args, const QString &name, int &value, int min, int max);
// HOST PORT, the whole of `args`; false on a usage error.
bool takeAddress(const QStringList &args, QString &host, quint16 &port);

// A command: its name, its help and what runs it. `args` holds what follows
// the command's name; anything a command does not take is a usage error.
struct Command
{
    const char *name;
    // What follows the name, one usage line each (split by '\n').
    const char *arguments;
    // What it does (--help and the manual page), then more for the manual page.
    const char *text;
    const char *details;
    int (*run)(Context &context, QStringList args);
    // Draws text (the printed playlist): runs under a GUI application on the
    // offscreen platform, so it needs no display.
    bool paints = false;
};

} // namespace Ctl
