// SPDX-License-Identifier: MIT
#include "app/ctl/Ctl.h"

#include "base/Console.h"
#include "base/Environment.h"
#include "store/Database.h"
#include "store/TDBMaint.h"
#include "store/Utils.h"

#include <cstdio>

namespace Ctl {

void out(const QString &text)
{
    Console::write(stdout, text);
}

// Writes already encoded bytes, such as a document or a track, unchanged. The flush makes sure
// they leave before any later message on standard error or the program's exit.
void out(QByteArrayView utf8)
{
    std::fwrite(utf8.data(), 1, size_t(utf8.size()), stdout);
    std::fflush(stdout);
}

void err(const QString &text)
{
    Console::write(stderr, text);
}

Context::Context(const QStringList &arguments, Texts::Language language)
    : m_arguments(arguments), m_texts(language)
{
}

Context::~Context() = default;

// An empty m_folder means it has not been made yet, so DataFolder::fromArguments runs on first
// use, reading --home from the stored arguments.
const DataFolder &Context::folder()
{
    if (m_folder.isEmpty())
        m_folder = DataFolder::fromArguments(m_arguments);
    return m_folder;
}

// Built on folder(), so asking for the environment also makes the data folder.
Environment &Context::environment()
{
    if (!m_environment)
        m_environment = std::make_unique<Environment>(folder(), m_texts.language());
    return *m_environment;
}

bool Context::openDatabase(TDBMaint &db)
{
    // Names sort in the order the database records (the window's language): a
    // command never rebuilds that order under a window that may hold it open.
    const Result opened = Database::openOrCreate(db, folder().databaseFile());
    if (!opened.ok())
        err(opened.error + QLatin1Char('\n'));
    return opened.ok();
}

int failWith(const QString &message)
{
    err(message + QLatin1Char('\n'));
    return Failed;
}

// The detail is trimmed, and a blank detail drops the second line altogether; only the catalogue
// text is printed then.
int Context::fail(const QString &key, const QString &detail) const
{
    QString text = m_texts.Text(key);
    // A detail may quote what came from outside: shown, never acted on by the terminal.
    if (!detail.trimmed().isEmpty())
        text += QLatin1Char('\n') + VisibleText(detail.trimmed(), true);
    err(text + QLatin1Char('\n'));
    return Failed;
}

// Scans the whole list so that a repeat is caught. For ["--user","a","--user","b"], the first pair
// is removed, i steps back so the item that moved into its place is examined, the second "--user"
// is found, and the call returns false. A name given as the last item also returns false.
bool takeOption(QStringList &args, const QString &name, QString &value)
{
    bool found = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) != name)
            continue;
        if (found || i + 1 >= args.size())
            return false;
        value = args.at(i + 1);
        args.remove(i, 2);
        --i;
        found = true;
    }
    return true;
}

bool takeSwitch(QStringList &args, const QString &name)
{
    return args.removeAll(name) > 0;
}

// An absent option leaves `value` as the caller set it and returns true, so callers detect absence
// by their starting value. With min 1, "--tempo 0" and "--tempo x" both fail.
bool takeIntOption(QStringList &args, const QString &name, int &value, int min, int max)
{
    QString text;
    if (!takeOption(args, name, text))
        return false;
    if (text.isNull())
        return true;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < min || n > max)
        return false;
    value = n;
    return true;
}

// Exactly two arguments. The port must be a whole number from 1 to 65535: "8080" gives 8080, while
// "0", "70000" or "x" fail. The host is stored trimmed.
bool takeAddress(const QStringList &args, QString &host, quint16 &port)
{
    if (args.size() != 2 || args.at(0).trimmed().isEmpty())
        return false;
    bool ok = false;
    const uint n = args.at(1).toUInt(&ok);
    if (!ok || n == 0 || n > 65535)
        return false;
    host = args.at(0).trimmed();
    port = quint16(n);
    return true;
}

} // namespace Ctl
