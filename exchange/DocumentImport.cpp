// SPDX-License-Identifier: MIT
#include "exchange/DocumentImport.h"

#include "app/texts/Texts.h"
#include "exchange/FullDbDocument.h"
#include "exchange/Tjsonutils.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <optional>

using JsonReader::Json;

namespace {

// Reads a decimal integer as the program reads integer parameters: blanks
// around it ignored, an optional sign; false when it is not one.
bool parseInt(std::string_view text, int &value)
{
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// How a member's text becomes a bound value, as ExecParams converts its kinds;
// link values bind a little differently (see bindValue).
enum Kind : int {
    Int = ftInteger,
    Text = ftString,
    YesNo = ftBoolean,
    Date = ftDateTime,
    LinkInt = 100,  // empty binds NULL
    LinkText = 101, // empty stays an empty text
    Zero = 102,     // not read: always 0
};

struct Column
{
    const char *member;
    Kind kind;
};

struct TableRule
{
    const char *table;
    const char *columns; // after "insert into " + table
    QList<Column> values;
};

const TableRule *ruleFor(const QString &table)
{
    static const QList<TableRule> rules = {
        {"bands", " (id,name) values(?,?)", {{"id", Int}, {"name", Text}}},
        {"artists", " (id,name) values(?,?)", {{"id", Int}, {"name", Text}}},
        {"programname", " (id,name) values(?,?)", {{"id", Int}, {"name", Text}}},
        {"songgroups", " (id,name) values(?,?)", {{"id", Int}, {"name", Text}}},
        {"songs", " (id,title,artist_id,link,lyrics,duration) values(?,?,?,?,?,?)",
         {{"id", Text}, {"title", Text}, {"artist_id", Text}, {"link", Text}, {"lyrics", Text}, {"duration", Text}}},
        {"lists", " values(?,?,?,?)", {{"song_id", Int}, {"prog_id", Int}, {"number", Int}, {"disp_number", Text}}},
        {"programme", " values(?,?,?,?,?,?,?)",
         {{"id", Int}, {"band_id", Int}, {"progname_id", Int}, {"locdate", Date}, {"location", Text},
          {nullptr, Zero}, {nullptr, Zero}}},
        {"repertoire", " (band_id,song_id,group_id,active) values(?,?,?,?)",
         {{"band_id", Int}, {"song_id", Int}, {"group_id", Int}, {"active", Int}}},
        {"songgroupsof", " (band_id,group_id) values(?,?)", {{"band_id", LinkInt}, {"group_id", LinkInt}}},
        {"members", " (id,fname,sname,nname) values(?,?,?,?)",
         {{"id", Int}, {"fname", Text}, {"sname", Text}, {"nname", Text}}},
        {"memberof", " (band_id,member_id) values(?,?)", {{"band_id", LinkInt}, {"member_id", LinkInt}}},
        {"devices",
         " (id,member_id,name,song_id,song_title,singer_name,tempo,measure,keyof,info,descr,synch)"
         " values(?,?,?,?,?,?,?,?,?,?,?,?)",
         {{"id", Int}, {"member_id", Int}, {"name", Text}, {"song_id", YesNo}, {"song_title", YesNo},
          {"singer_name", YesNo}, {"tempo", YesNo}, {"measure", YesNo}, {"keyof", YesNo}, {"info", YesNo},
          {"descr", Text}, {"synch", Text}}},
        {"dev_settings", " (settings_id,device_id,net_id,targetpath,connectivity) values(?,?,?,?,?)",
         {{"settings_id", LinkInt}, {"device_id", LinkInt}, {"net_id", LinkText}, {"targetpath", LinkText},
          {"connectivity", LinkInt}}},
        {"profiles", " (id,band_id,title,type) values(?,?,?,?)",
         {{"id", Int}, {"band_id", Int}, {"title", Text}, {"type", Int}}},
        {"songprofile", " (song_id,profile_id) values(?,?)", {{"song_id", LinkInt}, {"profile_id", LinkInt}}},
        {"repcfg", " (id,band_id,title,type) values(?,?,?,?)",
         {{"id", Int}, {"band_id", Int}, {"title", Text}, {"type", Int}}},
        {"songcfg", " (repcfg_id,song_id,singer_id,tempo,measure_id,key_id,info) values(?,?,?,?,?,?,?)",
         {{"repcfg_id", Int}, {"song_id", Int}, {"singer_id", Int}, {"tempo", Int}, {"measure_id", Int},
          {"key_id", Int}, {"info", Text}}},
    };
    for (const TableRule &r : rules)
        if (table == QLatin1String(r.table))
            return &r;
    return nullptr;
}

// A programme stored at midnight comes back at 20:00; the writer's ".S" suffix goes.
QString convertProgrammeDate(QString text)
{
    if (text.endsWith(QLatin1String(".0"))) {
        text.replace(QLatin1Char('-'), QLatin1Char('.'));
        text.chop(2);
    }
    const qsizetype midnight = text.indexOf(QLatin1String("00:00:00"));
    if (midnight >= 0)
        text.replace(midnight, 8, QStringLiteral("20:00:00"));
    // A time with seconds keeps the writer's ".S" suffix up to here; the stored
    // form has whole seconds, so the suffix goes.
    static const QRegularExpression fraction(QStringLiteral("(\\d:\\d{1,2})\\.\\d+$"));
    text.replace(fraction, QStringLiteral("\\1"));
    return text;
}

// Binds a member's text as ExecParams would convert it; a link table's text
// binds an empty text where ExecParams would bind NULL, as a quoted '' did.
bool bindValue(Statement &insert, int i, std::string_view text, Kind kind, QString *error)
{
    if (kind == LinkText) {
        insert.bindText(i, text);
        return true;
    }
    if (text.empty()) {
        insert.bindNull(i);
        return true;
    }
    switch (kind) {
    case Int:
    case LinkInt: {
        int n = 0;
        if (!parseInt(text, n)) {
            *error = QStringLiteral("'%1' is not a valid integer value")
                         .arg(QString::fromUtf8(text.data(), qsizetype(text.size())));
            return false;
        }
        insert.bindInt(i, n);
        return true;
    }
    case YesNo: {
        const bool yes = text == "1"
                         || (text.size() == 4 && QByteArrayView(text.data(), 4).compare("true", Qt::CaseInsensitive) == 0);
        insert.bindInt(i, yes ? 1 : 0);
        return true;
    }
    default:
        insert.bindText(i, text);
        return true;
    }
}

QString failed(const QString &error)
{
    return QLatin1String(ImportFailedPrefix) + QLatin1String(" (") + error + QLatin1Char(')');
}

const Json *member(const Json &object, const char *name)
{
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// Replaces every exchanged table and retitles the break song, all or nothing.
QString importParsed(const Json &doc, TDBMaint &db, const char *success, bool *ok)
{
    if (!doc.is_object())
        return failed(QStringLiteral("the document is not a JSON object"));
    TDBTransaction tx(db);
    if (!tx.isOpen())
        return failed(db.LastError);
    for (const QString &table : FullDbDocument::importOrder()) {
        QString error;
        if (!importTable(db, table, member(doc, table.toUtf8().constData()), &error))
            return failed(error);
    }
    if (!db.ExecSql(QStringLiteral("update songs set title=? where id=0"), {Texts::Text(QStringLiteral("titleBreak"))}))
        return failed(db.LastError);
    if (!tx.commit())
        return failed(db.LastError);
    if (ok)
        *ok = true;
    return QLatin1String(success);
}

} // namespace

bool importTable(TDBMaint &db, const QString &table, const Json *rows, QString *error)
{
    const TableRule *rule = ruleFor(table);
    if (!rule) {
        *error = QStringLiteral("unknown table %1").arg(table);
        return false;
    }
    if (!db.ExecSql(QStringLiteral("delete from ") + table)) {
        *error = db.LastError;
        return false;
    }
    if (!rows)
        return true;
    if (!rows->is_array()) {
        *error = QStringLiteral("member %1 is not an array").arg(table);
        return false;
    }
    const QString sql = QStringLiteral("insert into ") + table + QLatin1String(rule->columns);
    // Dates go through ExecParams, the one reader of date parameters; every
    // other table runs one statement prepared once for all its rows.
    const bool viaExecParams = std::any_of(rule->values.cbegin(), rule->values.cend(),
                                           [](const Column &c) { return c.kind == Date; });
    std::optional<Statement> insert;
    QStringList values, names;
    QList<int> types;
    if (viaExecParams) {
        for (const Column &c : rule->values) {
            names << QStringLiteral("p%1").arg(names.size());
            types << (c.kind == Zero ? int(ftInteger) : int(c.kind));
        }
    } else {
        insert.emplace(db, sql);
        if (!insert->isValid()) {
            *error = insert->error();
            return false;
        }
    }
    std::string scratch;
    int index = 0;
    for (const Json &row : *rows) {
        values.clear();
        for (int i = 0; i < rule->values.size(); ++i) {
            const Column &c = rule->values.at(i);
            if (c.kind == Zero) {
                if (viaExecParams)
                    values << QStringLiteral("0");
                else
                    insert->bindInt(i, 0);
                continue;
            }
            const Json *v = row.is_object() ? member(row, c.member) : nullptr;
            if (!v) {
                *error = QStringLiteral("row %1 of %2 has no member %3").arg(index).arg(table, QLatin1String(c.member));
                return false;
            }
            if (viaExecParams) {
                const QString text = JsonReader::text(*v);
                values << (c.kind == Date && !text.isEmpty() ? convertProgrammeDate(text) : text);
                continue;
            }
            if (!v->is_string())
                scratch = JsonReader::textUtf8(*v);
            const std::string_view text = v->is_string() ? std::string_view(v->get_ref<const std::string &>())
                                                         : std::string_view(scratch);
            if (!bindValue(*insert, i, text, c.kind, error))
                return false;
        }
        const bool done = viaExecParams ? db.ExecParams(sql, values, names, types) : insert->exec();
        if (!done) {
            *error = viaExecParams ? db.LastError : insert->error();
            db.LastError = *error;
            db.LastStatement = sql;
            return false;
        }
        ++index;
    }
    return true;
}

qsizetype checksumMemberPos(const QString &text)
{
    return text.lastIndexOf(QLatin1String(",\"checksum\""));
}

QString storedChecksum(const QString &text)
{
    const qsizetype pos = checksumMemberPos(text);
    if (pos < 0)
        return {};
    const qsizetype colon = text.indexOf(QLatin1Char(':'), pos);
    const qsizetype open = colon < 0 ? -1 : text.indexOf(QLatin1Char('"'), colon);
    const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return {};
    return text.mid(open + 1, close - open - 1);
}

QString importFullDbDocument(const QString &text, TDBMaint &db, bool *ok, ServiceState *service)
{
    if (ok)
        *ok = false;
    if (text.isEmpty())
        return {};
    const qsizetype pos = checksumMemberPos(text);
    if (pos < 0)
        return {};
    const QString cut = text.left(pos) + QLatin1Char('}');
    Json doc;
    QString error;
    if (!JsonReader::parse(cut, doc, &error)) {
        if (service)
            service->ServiceMessage = text;
        return failed(error);
    }
    // A document may come wrapped as the text of the object's last member.
    if (doc.is_object() && !doc.empty()) {
        const QString inner = JsonReader::text(doc.back());
        if (!inner.isEmpty() && (doc.back().is_string() || doc.back().is_number())) {
            Json unwrapped;
            if (!JsonReader::parse(inner, unwrapped, &error))
                return failed(error);
            doc = std::move(unwrapped);
        }
    }
    return importParsed(doc, db, ImportSucceeded, ok);
}

namespace {
// "Message" and "Counter" of a web-service reply; other members are not ours.
void readServiceMember(const std::string &key, const Json &value, ServiceState &state)
{
    if (key == "Message") {
        state.ServiceMessage = JsonReader::text(value);
    } else if (key == "Counter") {
        bool isInt = false;
        const int counter = JsonReader::text(value).toInt(&isInt);
        if (isInt)
            state.ServerCounter = counter;
    }
}
} // namespace

QString importFullDbReply(const QString &reply, TDBMaint &db, const QString &expectedChecksum, ServiceState &state,
                          bool *ok)
{
    if (ok)
        *ok = false;
    if (reply.isEmpty())
        return {};
    Json parsed;
    QString document;
    bool valid = false;
    if (!JsonReader::parse(reply, parsed, nullptr)) {
        state.ServiceMessage = reply;
    } else if (parsed.is_object()) {
        for (auto it = parsed.begin(); it != parsed.end(); ++it) {
            if (it.key() == "Result") {
                document = JsonReader::text(it.value());
                valid = true;
            } else {
                readServiceMember(it.key(), it.value(), state);
            }
        }
    }
    if (valid) {
        QString copy = document;
        copy.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
        valid = Tjsonutils::lineChecksum(copy) == expectedChecksum;
    }
    if (valid) {
        Json doc;
        QString error;
        if (!JsonReader::parse(document, doc, &error))
            return failed(error);
        return importParsed(doc, db, ReplyImportSucceeded, ok);
    }
    QString report = QLatin1String(ImportFailedPrefix);
    if (state.ServiceMessage.contains(QLatin1String("(fail")))
        report += QLatin1String("\r\n") + state.ServiceMessage;
    state.ServiceMessage = report;
    return report;
}

QString parseServiceReply(const QString &reply, ServiceState &state)
{
    Json parsed;
    if (!JsonReader::parse(reply, parsed, nullptr)) {
        state.ServiceMessage = reply;
        return reply;
    }
    if (parsed.is_object()) {
        for (auto it = parsed.begin(); it != parsed.end(); ++it)
            readServiceMember(it.key(), it.value(), state);
    }
    return {};
}
