// SPDX-License-Identifier: MIT
#include "app/ctl/Ctl.h"

#include "base/DataFolder.h"
#include "base/texts/Texts.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

#include <QCoreApplication>

#include <cstdio>

namespace Ctl {

namespace {
void write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

void out(const QString &text)
{
    write(stdout, text);
}

void out(QByteArrayView utf8)
{
    std::fwrite(utf8.data(), 1, size_t(utf8.size()), stdout);
    std::fflush(stdout);
}

void err(const QString &text)
{
    write(stderr, text);
}

int fail(const QString &key, const QString &detail)
{
    QString text = Texts::Text(key);
    if (!detail.trimmed().isEmpty())
        text += QLatin1Char('\n') + detail.trimmed();
    err(text + QLatin1Char('\n'));
    return Failed;
}

QString dataFolder()
{
    static const QString folder = DataFolder::init(QCoreApplication::arguments());
    return folder;
}

bool openDatabase(TDBMaint &db)
{
    if (Database::openOrCreate(db, dataFolder() + QLatin1Char('/') + QLatin1String(Database::FileName))) {
        // Names sort the way the language of the texts does. Should that fail
        // (the database busy), they sort as before: no reason to stop.
        Database::setSortLanguage(db, Texts::CurrentLanguage() == Texts::Hungarian ? QStringLiteral("hu")
                                                                                   : QStringLiteral("en"));
        return true;
    }
    err(db.LastError + QLatin1Char('\n'));
    return false;
}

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

} // namespace Ctl
