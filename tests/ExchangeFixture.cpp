// SPDX-License-Identifier: MIT
#include "ExchangeFixture.h"

#include "exchange/ExchangedTables.h"
#include "exchange/FullDbDocument.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <QRegularExpression>

namespace ExchangeFixture {

namespace {
// Runs one statement with its positional binds. Any failure ends the whole test run through
// qFatal, naming the statement and the reason, so the callers below never go on after a step that
// failed.
void exec(TDBMaint &db, const QString &sql, const QVariantList &binds = {})
{
    if (const Result r = db.ExecSql(sql, binds); !r.ok())
        qFatal("fixture statement failed: %s: %s", qPrintable(sql), qPrintable(r.error));
}
} // namespace

// The values that need quotes, backslashes or CR LF line ends are passed as binds, so the SQL
// literals around them need no escaping.
void populate(TDBMaint &db)
{
    exec(db, QStringLiteral("insert into bands values(1,'Alpha'),(2,?)"), {QStringLiteral("Béta \"B\"")});
    exec(db, QStringLiteral("insert into artists values(1,?),(2,'Zoé')"), {QStringLiteral("Artist \"One\"")});
    exec(db, QStringLiteral("insert into songs values(1,'Song one',1,'http://x/?a=1&b=2',?,'00:03:10')"),
         {QStringLiteral("la la\r\nsecond line\r\n\r\nlast")});
    // A song name that reads like a boolean, with a NULL next to an empty string, so an exchange
    // must keep the two apart.
    exec(db, QStringLiteral("insert into songs values(2,'TRUE',2,NULL,'','00:04:00')"));
    exec(db, QStringLiteral("insert into songs values(3,?,1,'','x','00:01:00')"),
         {QStringLiteral("back\\slash \"q\" checksum")});
    exec(db, QStringLiteral("insert into songgroups values(1,'Rock'),(2,'Lassú')"));
    exec(db, QStringLiteral("insert into songgroupsof values(1,1),(2,1),(2,2)"));
    exec(db, QStringLiteral("insert into members values(1,'Anna','Kiss','Anni'),(2,'Béla','Nagy','Béci')"));
    exec(db, QStringLiteral("insert into memberof values(1,1),(1,2),(2,2)"));
    exec(db, QStringLiteral("insert into repertoire values(1,0,-1,-1),(1,1,1,1),(1,2,1,0),(2,0,-1,-1),(2,3,2,1)"));
    exec(db, QStringLiteral("insert into repcfg values(1,1,'Base config',0),(2,2,'Base config 2',0),(3,1,'Acoustic',1)"));
    exec(db, QStringLiteral("insert into songcfg values(1,0,-1,0,-1,-1,''),(1,1,1,120,0,5,?),(3,2,-3,90,1,-1,NULL)"),
         {QStringLiteral("intro \"soft\"")});
    exec(db, QStringLiteral("insert into programname values(1,'Gala'),(2,'Wedding')"));
    exec(db, QStringLiteral("insert into programme values(1,1,1,'2015-03-07 20:00:00','Budapest',0,0),"
                            "(2,2,2,'2016-12-31 21:30:00','Pécs',0,0)"));
    exec(db, QStringLiteral("insert into lists values(1,1,0,'1.'),(0,1,1,''),(2,1,2,'2.'),(3,2,0,'1.')"));
    exec(db, QStringLiteral("insert into profiles values(1,1,'Base profile',0),(2,1,'Slow',1)"));
    exec(db, QStringLiteral("insert into songprofile values(1,2),(2,2)"));
    exec(db, QStringLiteral("insert into devices values(1,1,'AB1',1,1,0,1,1,0,1,'Tablet',NULL),"
                            "(2,2,'XY9',0,0,0,0,0,0,0,'',NULL)"));
    exec(db, QStringLiteral("insert into dev_settings values(1,1,'AA:BB:CC:DD:EE:FF','',0),(2,2,'11:22:33:44:55:66','/x',0)"));
}

// One delete per table, in exportOrder. The first failing delete stops the run.
void emptyAll(TDBMaint &db)
{
    for (const QString &table : ExchangedTables::exportOrder())
        exec(db, QStringLiteral("delete from ") + table);
}

// Each cell goes through QVariant::toString, so NULL and '' both give "". Rows are sorted so that
// the order a select returns them in does not matter when two snapshots are compared.
QMap<QString, QStringList> snapshot(TDBMaint &db)
{
    QMap<QString, QStringList> result;
    for (const QString &table : ExchangedTables::exportOrder()) {
        Statement q(db, QStringLiteral("select * from ") + table);
        QStringList rows;
        Statement::Step step;
        // The loop stops on Done or Error alike, so the last step is kept and checked after it.
        while ((step = q.step()) == Statement::Row) {
            QStringList values;
            for (int c = 0; c < q.columnCount(); ++c)
                values << q.columnValue(c).toString();
            rows << values.join(QLatin1Char('|'));
        }
        if (step == Statement::Error)
            qFatal("snapshot failed for %s", qPrintable(table));
        rows.sort();
        result.insert(table, rows);
    }
    return result;
}

QString secondBandTakesFirstId(const QString &text)
{
    // Matches band 2's id line together with the start of its name line, with LF or CR LF between
    // them. The captured break and name are written back after the new id. For example "\"id\":
    // \"2\",\r\n\"name\": \"Béta" becomes "\"id\": \"1\",\r\n\"name\": \"Béta", so only the id
    // changes and the line count stays the same.
    static const QRegularExpression second(QStringLiteral("\"id\": \"2\",(\r?\n\"name\": \"Béta)"));
    if (!text.contains(second))
        return {};
    // The parameter is const and replace works in place, so the edit is made on a copy.
    return QString(text).replace(second, QStringLiteral("\"id\": \"1\",\\1"));
}

QString secondBandLeftOutReport()
{
    return QStringLiteral("1 row(s) of the document could not be stored and were left out:\r\n"
                          "bands, row 2: UNIQUE constraint failed: Bands.id");
}

QString withEveryTable(const QString &document)
{
    QString missing;
    // A table counts as named when its quoted key followed by a colon appears anywhere in the
    // text.
    for (const QString &table : ExchangedTables::exportOrder()) {
        if (!document.contains(QLatin1Char('"') + table + QLatin1String("\":")))
            missing += QStringLiteral(",\"%1\": []").arg(table);
    }
    QString out = document;
    // Example: for "{\"bands\": [...],\"checksum\": ...}" the missing arrays go just before
    // ",\"checksum\"". Without a checksum they go before the last '}'.
    qsizetype at = out.lastIndexOf(QLatin1String(",\"checksum\""));
    if (at < 0)
        at = out.lastIndexOf(QLatin1Char('}'));
    // A document that names no table yet has nothing for the first comma to follow.
    if (out.left(at).trimmed() == QLatin1String("{"))
        missing.remove(0, 1);
    return out.insert(at, missing);
}

} // namespace ExchangeFixture
