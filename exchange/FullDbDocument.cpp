// SPDX-License-Identifier: MIT
#include "exchange/FullDbDocument.h"

#include "exchange/Tjsonutils.h"
#include "store/DateFormat.h"
#include "store/TDBMaint.h"
#include "store/TDBMaintDetail.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace FullDbDocument {

const QStringList &exportOrder()
{
    static const QStringList order = {
        QStringLiteral("bands"),       QStringLiteral("artists"),      QStringLiteral("songs"),
        QStringLiteral("lists"),       QStringLiteral("programme"),    QStringLiteral("programname"),
        QStringLiteral("repertoire"),  QStringLiteral("songgroups"),   QStringLiteral("songgroupsof"),
        QStringLiteral("memberof"),    QStringLiteral("devices"),      QStringLiteral("dev_settings"),
        QStringLiteral("songprofile"), QStringLiteral("profiles"),     QStringLiteral("members"),
        QStringLiteral("repcfg"),      QStringLiteral("songcfg"),
    };
    return order;
}

const QStringList &importOrder()
{
    static const QStringList order = {
        QStringLiteral("bands"),        QStringLiteral("artists"),     QStringLiteral("songs"),
        QStringLiteral("lists"),        QStringLiteral("programme"),   QStringLiteral("programname"),
        QStringLiteral("repertoire"),   QStringLiteral("songgroups"),  QStringLiteral("songgroupsof"),
        QStringLiteral("members"),      QStringLiteral("memberof"),    QStringLiteral("devices"),
        QStringLiteral("dev_settings"), QStringLiteral("profiles"),    QStringLiteral("songprofile"),
        QStringLiteral("repcfg"),       QStringLiteral("songcfg"),
    };
    return order;
}

} // namespace FullDbDocument

namespace {

// The device flags are the only yes/no columns of the exchanged tables.
bool isYesNoColumn(const QString &table, const QString &lowerName)
{
    if (table.compare(QLatin1String("devices"), Qt::CaseInsensitive) != 0)
        return false;
    static const QStringList flags = {
        QStringLiteral("song_id"), QStringLiteral("song_title"), QStringLiteral("singer_name"),
        QStringLiteral("tempo"),   QStringLiteral("measure"),    QStringLiteral("keyof"),
        QStringLiteral("info"),
    };
    return flags.contains(lowerName);
}

// "yyyy-mm-dd hh:mm:ss.S": the seconds once more, without a leading zero.
QString locdateText(const QString &stored)
{
    const QDateTime dt = DateFormat::parseStored(stored);
    if (!dt.isValid())
        return stored;
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.")) + QString::number(dt.time().second());
}

void appendEscaped(QString &out, const QString &value)
{
    if (!value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\\'))) {
        out += value;
        return;
    }
    for (const QChar c : value) {
        if (c == QLatin1Char('"'))
            out += QLatin1String("\\\"");
        else if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else
            out += c;
    }
}

} // namespace

namespace {

// Appends the table text of one table to `text`. On a database error `text`
// keeps what it held before and the engine's message is returned.
QString appendTable(TDBMaint &db, const QString &tableName, QString &text)
{
    const qsizetype start = text.size();
    text += QLatin1Char('"') + tableName + QLatin1String("\": [ ");
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    bool ok = q.exec(QStringLiteral("select * from ") + tableName);
    if (ok) {
        const QSqlRecord rec = q.record();
        const int columns = rec.count();
        QStringList names;
        QList<bool> yesNo, locdate;
        for (int c = 0; c < columns; ++c) {
            const QString name = rec.fieldName(c);
            names << QLatin1String("\n\"") + name.toLower() + QLatin1String("\": \"");
            yesNo << isYesNoColumn(tableName, name.toLower());
            locdate << (name == QLatin1String("Locdate"));
        }
        while (q.next()) {
            text += QLatin1Char('{');
            for (int c = 0; c < columns; ++c) {
                const QVariant v = q.value(c);
                QString value = v.isNull() ? QString() : v.toString();
                if (yesNo[c]) {
                    if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                        value = QStringLiteral("1");
                    else if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                        value = QStringLiteral("0");
                } else if (locdate[c] && !value.isEmpty()) {
                    value = locdateText(value);
                }
                text += names[c];
                appendEscaped(text, value);
                text += QLatin1String("\",");
            }
            text.chop(1);
            text += QLatin1String("\n},");
        }
        ok = !q.lastError().isValid();
    }
    if (!ok) {
        text.truncate(start);
        return TDBMaintDetail::errorText(q.lastError());
    }
    text.chop(1);
    text += QLatin1Char(']');
    return {};
}

} // namespace

QString tableToJson(TDBMaint &db, const QString &tableName, QString *error)
{
    QString text;
    const QString failure = appendTable(db, tableName, text);
    if (error)
        *error = failure;
    return text;
}

FullDbDocumentResult buildFullDbDocument(TDBMaint &db)
{
    FullDbDocumentResult result;
    result.complete = true;
    // One buffer for the whole document: "{", the body, then the checksum member.
    QString &text = result.text;
    text += QLatin1Char('{');
    const QStringList &order = FullDbDocument::exportOrder();
    for (int i = 0; i < order.size(); ++i) {
        const QString error = appendTable(db, order[i], text);
        if (!error.isEmpty()) {
            result.complete = false;
            result.error = error;
            break;
        }
        if (i + 1 < order.size())
            text += QLatin1Char(',');
    }
    const QString checksum = Tjsonutils::lineChecksum(QStringView(text).mid(1));
    text += QLatin1String(",\"checksum\" : \"") + checksum + QLatin1String("\"}");
    return result;
}
