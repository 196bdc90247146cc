// SPDX-License-Identifier: MIT
#include "exchange/DocumentImport.h"

#include "exchange/ExchangedTables.h"
#include "exchange/FullDbDocument.h"
#include "exchange/Tjsonutils.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"
#include "store/Utils.h"

#include <QHash>
#include <QRegularExpression>

#include <charconv>
#include <optional>
#include <unordered_set>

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

using ExchangedTables::Column;
using ExchangedTables::Kind;

// One rule per exchanged table, in import order: the table's columns, read as
// their kinds say, and the insert prepared once per table.
struct TableRule
{
    QString table;
    QString sql; // the insert statement
    std::vector<ExchangedTables::Column> values;
    int rowsPer = -1; // the column whose value counts rows, -1 for none
    int maxRows = 0;
};

const std::vector<TableRule> &rules()
{
    static const std::vector<TableRule> all = [] {
        std::vector<TableRule> r;
        for (const QString &name : ExchangedTables::importOrder()) {
            const ExchangedTables::Table *table = ExchangedTables::find(name);
            Q_ASSERT(table);
            TableRule rule{name, ExchangedTables::insertSql(*table), table->columns};
            for (size_t i = 0; table->rowsPer && i < table->columns.size(); ++i) {
                if (qstrcmp(table->columns[i].name, table->rowsPer) == 0) {
                    rule.rowsPer = int(i);
                    rule.maxRows = table->maxRows;
                }
            }
            r.push_back(std::move(rule));
        }
        return r;
    }();
    return all;
}

int ruleIndex(std::string_view table)
{
    const std::vector<TableRule> &all = rules();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].table == QLatin1String(table.data(), qsizetype(table.size())))
            return int(i);
    return -1;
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

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString failed(const QString &error)
{
    return QLatin1String(ImportFailedPrefix) + QLatin1String(" (") + error + QLatin1Char(')');
}

// What became of one row.
enum class RowResult {
    Stored,
    Skipped,      // the row's own values failed (error says why): the import goes on without it
    Refused,      // the row lacks a member of its table: the import stops
    EngineFailed, // the engine failed for a reason not the row's own: the import stops at once
};

// Replaces the rows of one table: the old rows go, then each row read is
// inserted by one statement prepared once. The engine's result code tells a
// row's own failure (a key taken twice, a value of the wrong type), which
// SQLite undoes by itself and the transaction survives, from one of the
// connection (disk, lock, I/O), after which nothing more may run.
class TableWriter
{
public:
    TableWriter(TDBMaint &db, const TableRule &rule) : m_db(db), m_rule(rule) {}

    bool start(QString *error)
    {
        if (const Result emptied = m_db.ExecSql(QStringLiteral("delete from ") + m_rule.table); !emptied.ok()) {
            *error = emptied.error;
            return false;
        }
        m_insert.emplace(m_db, m_rule.sql);
        if (!m_insert->isValid()) {
            *error = m_insert->error();
            return false;
        }
        return true;
    }

    // One row: values[i] is the text of the rule's member i, present when bit i
    // of `present` is set; `index` counts the table's rows from 0. The texts
    // must stay unchanged until this returns.
    RowResult insert(const std::vector<std::string> &values, quint32 present, qint64 index, QString *error)
    {
        for (size_t i = 0; i < m_rule.values.size(); ++i) {
            const Column &c = m_rule.values[i];
            if (c.kind != Kind::Ignored && !(present & (1u << i))) {
                *error = QStringLiteral("row %1 of %2 has no member %3")
                             .arg(index + 1)
                             .arg(m_rule.table, QLatin1String(c.name));
                return RowResult::Refused;
            }
        }
        for (size_t i = 0; i < m_rule.values.size(); ++i) {
            if (!withinLimit(values[i], m_rule.values[i], error) || !bind(int(i), values[i], m_rule.values[i], error))
                return RowResult::Skipped;
        }
        if (m_rule.rowsPer >= 0 && !rowsWithin(values[size_t(m_rule.rowsPer)], error))
            return RowResult::Skipped;
        if (m_insert->exec())
            return RowResult::Stored;
        *error = m_insert->error();
        return m_insert->failedOnValues() ? RowResult::Skipped : RowResult::EngineFailed;
    }

private:
    // A text no longer than the dialog that edits it takes.
    static bool withinLimit(std::string_view text, const Column &c, QString *error)
    {
        if (c.maxBytes > 0 && text.size() > size_t(c.maxBytes)) {
            *error = QStringLiteral("%1 is larger than %2 bytes").arg(QLatin1String(c.name)).arg(c.maxBytes);
            return false;
        }
        // A UTF-16 code unit takes one to three bytes of UTF-8 (a pair takes four).
        if (c.maxChars > 0 && text.size() > size_t(c.maxChars) && utf16Length(text) > c.maxChars) {
            *error = QStringLiteral("%1 is longer than %2 characters").arg(QLatin1String(c.name)).arg(c.maxChars);
            return false;
        }
        return true;
    }

    static qsizetype utf16Length(std::string_view utf8)
    {
        qsizetype n = 0;
        for (const char c : utf8) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte & 0xC0) != 0x80)
                n += byte >= 0xF0 ? 2 : 1;
        }
        return n;
    }

    // No more rows with one value of the counting column than the table takes.
    bool rowsWithin(std::string_view value, QString *error)
    {
        int n = 0;
        if (!parseInt(value, n))
            return true;
        if (++m_rowsOf[n] <= m_rule.maxRows)
            return true;
        *error = QStringLiteral("more than %1 rows with %2 %3")
                     .arg(m_rule.maxRows)
                     .arg(QLatin1String(m_rule.values[size_t(m_rule.rowsPer)].name))
                     .arg(n);
        return false;
    }

    // Binds a member's text as ExecParams would convert it, or as the spliced
    // statement would read it; false (with *error) when the row fails on it.
    bool bind(int i, std::string_view text, const Column &c, QString *error)
    {
        switch (c.kind) {
        case Kind::Ignored:
            m_insert->bindInt(i, 0);
            return true;
        case Kind::KeyText:
            m_insert->bindTextNoCopy(i, text);
            return true;
        case Kind::Key:
            if (text.empty()) {
                *error = QStringLiteral("%1 is empty").arg(QLatin1String(c.name));
                return false;
            }
            break;
        default:
            if (text.empty()) {
                m_insert->bindNull(i);
                return true;
            }
            break;
        }
        switch (c.kind) {
        case Kind::Int:
        case Kind::Key: {
            int n = 0;
            if (!parseInt(text, n)) {
                *error = QuotedForMessage(fromUtf8(text)) + QStringLiteral(" is not a valid integer value");
                return false;
            }
            m_insert->bindInt(i, n);
            return true;
        }
        case Kind::YesNo: {
            const bool yes = text == "1"
                             || (text.size() == 4
                                 && QByteArrayView(text.data(), 4).compare("true", Qt::CaseInsensitive) == 0);
            m_insert->bindInt(i, yes ? 1 : 0);
            return true;
        }
        case Kind::Date: {
            QString stored;
            if (!TDBMaint::DateTimeValue(convertProgrammeDate(fromUtf8(text)), stored, error))
                return false;
            m_insert->bindText(i, stored);
            return true;
        }
        default:
            m_insert->bindTextNoCopy(i, text);
            return true;
        }
    }

    TDBMaint &m_db;
    const TableRule &m_rule;
    std::optional<Statement> m_insert;
    QHash<int, int> m_rowsOf;
};

// What reading one document gave.
struct Outcome
{
    bool ok = false;
    QString error;
    bool notJson = false; // the text did not parse (or nested too deep)
    SkippedRows skipped;  // rows left out, when ok
};

// The document as the parser walks it: each table's rows go into the database
// as they are read, so neither the text nor a tree of it is ever held whole.
// Nesting: 1 the document object, 2 a table's array, 3 a row object.
class DocumentReader
{
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit DocumentReader(TDBMaint &db) : m_db(db), m_tables(rules().size()) {}

    bool null()
    {
        m_scratch.clear();
        return value(m_scratch, false);
    }
    bool boolean(bool v)
    {
        m_scratch = v ? "True" : "False";
        return value(m_scratch, false);
    }
    bool number_integer(number_integer_t v) { return number(v); }
    bool number_unsigned(number_unsigned_t v) { return number(v); }
    bool number_float(number_float_t v, const string_t &)
    {
        m_scratch = Json(v).dump();
        return value(m_scratch, true);
    }
    bool string(string_t &v) { return value(v, true); }
    bool binary(binary_t &)
    {
        m_scratch.clear();
        return value(m_scratch, false);
    }
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(string_t &k)
    {
        if (m_depth == 1 && m_topIsObject) {
            m_memberTable = ruleIndex(k);
            m_memberIsLast = m_seenMembers.insert(k).second || k == m_lastMember;
            if (m_memberIsLast && k != m_lastMember)
                m_lastMember = k;
        } else if (m_depth == 3 && m_inRow) {
            m_column = -1;
            const std::vector<Column> &columns = rules()[size_t(m_table)].values;
            for (size_t i = 0; i < columns.size(); ++i) {
                if (columns[i].kind != Kind::Ignored && k == columns[i].name) {
                    m_column = int(i);
                    break;
                }
            }
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &e)
    {
        m_fatal = JsonReader::errorText(e.what());
        return false;
    }

    // What the walk found; `allowUnwrap` reads a wrapped document.
    Outcome finish(bool allowUnwrap)
    {
        Outcome out;
        if (!m_engineError.isEmpty()) {
            out.error = m_engineError;
            return out;
        }
        if (!m_fatal.isEmpty()) {
            out.error = m_fatal;
            out.notJson = true;
            return out;
        }
        if (!m_topIsObject) {
            out.error = QStringLiteral("the document is not a JSON object");
            return out;
        }
        if (allowUnwrap && m_lastIsText)
            return unwrapped();
        bool anyTable = false;
        for (const TableState &t : m_tables)
            anyTable = anyTable || t.present;
        if (!anyTable) {
            out.error = QStringLiteral("the document holds none of the exchanged tables");
            return out;
        }
        // As a table-by-table import in import order would report it: the first failing table.
        for (const TableState &t : m_tables) {
            if (!t.error.isEmpty()) {
                out.error = t.error;
                return out;
            }
        }
        // The program's writer always writes every table: a document that
        // lacks one is truncated or forged, and would empty what it leaves out.
        for (const QString &table : ExchangedTables::exportOrder()) {
            if (!m_tables[size_t(ruleIndex(table.toStdString()))].present) {
                out.error = QStringLiteral("the document lacks the table %1").arg(table);
                return out;
            }
        }
        out.ok = true;
        out.skipped = std::move(m_skipped);
        return out;
    }

    static Outcome read(JsonReader::RawInput &input, TDBMaint &db, bool allowUnwrap)
    {
        DocumentReader reader(db);
        JsonReader::TolerantStream stream(input);
        Json::sax_parse(stream.begin(), stream.end(), &reader);
        if (reader.m_fatal.isEmpty() && !input.error().isEmpty())
            reader.m_fatal = input.error();
        return reader.finish(allowUnwrap);
    }

private:
    struct TableState
    {
        bool present = false;
        QString error;
    };

    // A document that came as the text of the object's last member: every table
    // is replaced again from it.
    Outcome unwrapped()
    {
        const std::string inner = std::move(m_lastText);
        JsonReader::RawInput input{QByteArrayView(inner.data(), qsizetype(inner.size()))};
        return read(input, m_db, false);
    }

    template<typename N>
    bool number(N v)
    {
        char text[24];
        const auto r = std::to_chars(text, text + sizeof text, v);
        m_scratch.assign(text, r.ptr);
        return value(m_scratch, true);
    }

    // A value that is not a container, at the current place.
    bool value(std::string &text, bool textual)
    {
        if (m_depth == 0) {
            m_topIsObject = false;
        } else if (m_depth == 1 && m_topIsObject) {
            member(text, textual, false);
        } else if (m_depth == 2 && m_table >= 0) {
            rowNotAnObject();
        } else if (m_depth == 3 && m_inRow && m_column >= 0) {
            m_values[size_t(m_column)].swap(text);
            m_present |= 1u << m_column;
        }
        return goOn();
    }

    // After an engine failure nothing more may run: the walk ends there.
    bool goOn() const { return m_engineError.isEmpty(); }

    // A member of the document: a table's array, or anything else.
    void member(std::string &text, bool textual, bool array)
    {
        if (m_memberIsLast) {
            m_lastIsText = textual && !text.empty();
            if (m_lastIsText)
                m_lastText.swap(text);
            else
                m_lastText.clear();
        }
        if (m_memberTable < 0)
            return;
        TableState &t = m_tables[size_t(m_memberTable)];
        t.present = true;
        t.error.clear();
        m_skipped.forgetTable(rules()[size_t(m_memberTable)].table);
        if (!array) {
            t.error = QStringLiteral("member %1 is not an array").arg(rules()[size_t(m_memberTable)].table);
            return;
        }
        m_table = m_memberTable;
        m_rowIndex = 0;
        m_writer.emplace(m_db, rules()[size_t(m_table)]);
        if (!m_writer->start(&m_engineError))
            m_writer.reset();
        m_values.assign(rules()[size_t(m_table)].values.size(), std::string());
    }

    void rowNotAnObject()
    {
        m_present = 0;
        endRow();
    }

    void endRow()
    {
        TableState &t = m_tables[size_t(m_table)];
        if (t.error.isEmpty() && m_writer) {
            QString error;
            switch (m_writer->insert(m_values, m_present, m_rowIndex, &error)) {
            case RowResult::Stored:
                break;
            case RowResult::Skipped:
                m_skipped.add(rules()[size_t(m_table)].table, m_rowIndex + 1, error);
                break;
            case RowResult::Refused:
                t.error = error;
                break;
            case RowResult::EngineFailed:
                m_engineError = error;
                break;
            }
        }
        ++m_rowIndex;
    }

    bool open(bool object)
    {
        if (m_depth == 0) {
            m_topIsObject = object;
        } else if (m_depth == 1 && m_topIsObject) {
            m_scratch.clear();
            member(m_scratch, false, !object);
        } else if (m_depth == 2 && m_table >= 0) {
            if (object) {
                m_inRow = true;
                m_present = 0;
                m_column = -1;
            } else {
                rowNotAnObject();
            }
        } else if (m_depth == 3 && m_inRow && m_column >= 0) {
            m_values[size_t(m_column)].clear();
            m_present |= 1u << m_column;
            m_column = -1;
        }
        if (++m_depth > JsonReader::MaxDepth) {
            m_fatal = JsonReader::tooDeepMessage();
            return false;
        }
        return goOn();
    }

    bool close()
    {
        --m_depth;
        if (m_depth == 2 && m_inRow) {
            m_inRow = false;
            endRow();
        } else if (m_depth == 1 && m_table >= 0) {
            m_table = -1;
            m_writer.reset();
        }
        return goOn();
    }

    TDBMaint &m_db;
    std::vector<TableState> m_tables;
    int m_depth = 0;
    bool m_topIsObject = false;
    QString m_fatal;
    // Why the engine failed, not on a row's own values: the import stops there.
    QString m_engineError;
    SkippedRows m_skipped;
    std::string m_scratch;
    // The document's members: which table the current one names; the last one's text.
    int m_memberTable = -1;
    std::unordered_set<std::string> m_seenMembers;
    std::string m_lastMember;
    bool m_memberIsLast = false;
    bool m_lastIsText = false;
    std::string m_lastText;
    // The table being read and its current row.
    int m_table = -1;
    std::optional<TableWriter> m_writer;
    int m_rowIndex = 0;
    bool m_inRow = false;
    int m_column = -1;
    std::vector<std::string> m_values;
    quint32 m_present = 0;
};

// Replaces every exchanged table and retitles the break song, all or nothing:
// rows the engine refuses are left out (and listed in *skipped), anything else
// that fails leaves the database as it was.
QString importStream(JsonReader::RawInput &input, TDBMaint &db, const QString &breakTitle, bool allowUnwrap,
                     const char *success, bool *ok, SkippedRows *skipped, bool *notJson = nullptr)
{
    TDBTransaction tx(db);
    if (!tx.isOpen())
        return failed(tx.begun().error);
    Outcome outcome = DocumentReader::read(input, db, allowUnwrap);
    if (notJson)
        *notJson = outcome.notJson;
    if (!outcome.ok)
        return failed(outcome.error);
    if (const Result retitled = db.ExecSql(QStringLiteral("update songs set title=? where id=0"), {breakTitle});
        !retitled.ok())
        return failed(retitled.error);
    if (const Result committed = tx.commit(); !committed.ok())
        return failed(committed.error);
    if (ok)
        *ok = true;
    if (skipped)
        *skipped = std::move(outcome.skipped);
    return QLatin1String(success);
}

} // namespace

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

QString importFullDbDocument(const QString &text, TDBMaint &db, const QString &breakTitle, bool *ok,
                             ServiceState *service, SkippedRows *skipped)
{
    if (ok)
        *ok = false;
    if (text.isEmpty())
        return {};
    const qsizetype pos = checksumMemberPos(text);
    if (pos < 0)
        return {};
    const QByteArray utf8 = QStringView(text).left(pos).toUtf8();
    JsonReader::RawInput input(utf8, "}");
    bool notJson = false;
    const QString report = importStream(input, db, breakTitle, true, ImportSucceeded, ok, skipped, &notJson);
    if (notJson && service)
        service->ServiceMessage = text;
    return report;
}

QString importFullDbDocument(JsonReader::RawInput &input, TDBMaint &db, const QString &breakTitle, bool *ok,
                             SkippedRows *skipped)
{
    if (ok)
        *ok = false;
    return importStream(input, db, breakTitle, true, ImportSucceeded, ok, skipped);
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

QString importFullDbReply(const QString &reply, TDBMaint &db, const QString &expectedChecksum,
                          const QString &breakTitle, ServiceState &state, bool *ok, SkippedRows *skipped)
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
    parsed = Json();
    if (valid) {
        QString copy = document;
        copy.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
        valid = Tjsonutils::lineChecksum(copy) == expectedChecksum;
    }
    if (valid) {
        const QByteArray utf8 = document.toUtf8();
        document.clear();
        JsonReader::RawInput input(utf8);
        return importStream(input, db, breakTitle, false, ReplyImportSucceeded, ok, skipped);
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
