// SPDX-License-Identifier: MIT
#include "exchange/FullDbDocument.h"

#include "exchange/Tjsonutils.h"
#include "store/DateFormat.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <sqlite3.h>

#include <charconv>
#include <cstring>
#include <vector>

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

const QStringList &deviceFlagColumns()
{
    static const QStringList flags = {
        QStringLiteral("song_id"), QStringLiteral("song_title"), QStringLiteral("singer_name"),
        QStringLiteral("tempo"),   QStringLiteral("measure"),    QStringLiteral("keyof"),
        QStringLiteral("info"),
    };
    return flags;
}

} // namespace FullDbDocument

namespace {

// The document grows in one buffer; rows are written straight from the
// engine's UTF-8 into it.
class Writer
{
public:
    explicit Writer(QByteArray &buffer) : m_buffer(buffer), m_size(buffer.size()) {}
    ~Writer() { m_buffer.resize(m_size); }

    qsizetype size() const { return m_size; }
    void truncate(qsizetype size) { m_size = size; }
    void chop(qsizetype n) { m_size -= n; }

    void append(const char *data, size_t n)
    {
        if (n == 0)
            return; // an empty value may come without a buffer at all
        reserve(qsizetype(n));
        std::memcpy(m_data + m_size, data, n);
        m_size += qsizetype(n);
    }
    void append(std::string_view text) { append(text.data(), text.size()); }
    void append(char c)
    {
        reserve(1);
        m_data[m_size++] = c;
    }
    // A value: every double quote and every backslash gets a backslash.
    void appendEscaped(std::string_view value)
    {
        if (value.empty())
            return;
        if (!std::memchr(value.data(), '"', value.size()) && !std::memchr(value.data(), '\\', value.size())) {
            append(value);
            return;
        }
        for (const char c : value) {
            if (c == '"' || c == '\\')
                append('\\');
            append(c);
        }
    }

private:
    void reserve(qsizetype n)
    {
        if (m_size + n <= m_buffer.size())
            return;
        m_buffer.resize(std::max(m_size + n, m_buffer.size() * 2 + 4096));
        m_data = m_buffer.data();
    }

    QByteArray &m_buffer;
    qsizetype m_size;
    char *m_data = m_buffer.data();
};

bool equalsIgnoringCase(std::string_view text, const char *word)
{
    const size_t n = std::strlen(word);
    if (text.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

// "yyyy-mm-dd hh:mm:ss.S": the seconds once more, without a leading zero.
QByteArray locdateText(std::string_view stored)
{
    const QString text = QString::fromUtf8(stored.data(), qsizetype(stored.size()));
    const QDateTime dt = DateFormat::parseStored(text);
    if (!dt.isValid())
        return text.toUtf8();
    return (dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.")) + QString::number(dt.time().second())).toUtf8();
}

struct ColumnOut
{
    QByteArray prefix; // LF, "name": "
    bool yesNo = false;
    bool locdate = false;
};

// Appends the table text of one table. On a database error the writer is back
// where it was and the engine's message is returned.
QString appendTable(sqlite3 *handle, const QString &tableName, Writer &out, bool crLf = false)
{
    const std::string_view rowEnd = crLf ? std::string_view("\r\n},") : std::string_view("\n},");
    const qsizetype start = out.size();
    const QByteArray name = tableName.toUtf8();
    out.append('"');
    out.append(name.constData(), size_t(name.size()));
    out.append("\": [ ");
    Statement q(handle, QStringLiteral("select * from ") + tableName);
    if (!q.isValid()) {
        out.truncate(start);
        return q.error();
    }
    const bool devices = tableName.compare(QLatin1String("devices"), Qt::CaseInsensitive) == 0;
    std::vector<ColumnOut> columns(size_t(q.columnCount()));
    for (size_t c = 0; c < columns.size(); ++c) {
        const QString column = q.columnName(int(c));
        const QString lower = column.toLower();
        columns[c].prefix = (crLf ? "\r\n\"" : "\n\"") + lower.toUtf8() + "\": \"";
        columns[c].yesNo = devices && FullDbDocument::deviceFlagColumns().contains(lower);
        columns[c].locdate = column == QLatin1String("Locdate");
    }
    sqlite3_stmt *stmt = q.handle();
    Statement::Step step;
    char number[32];
    while ((step = q.step()) == Statement::Row) {
        out.append('{');
        for (size_t c = 0; c < columns.size(); ++c) {
            const ColumnOut &col = columns[c];
            out.append(col.prefix.constData(), size_t(col.prefix.size()));
            const int i = int(c);
            std::string_view value;
            QByteArray converted;
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER: {
                const auto r = std::to_chars(number, number + sizeof number, sqlite3_column_int64(stmt, i));
                value = std::string_view(number, size_t(r.ptr - number));
                break;
            }
            case SQLITE_FLOAT:
                // As the database layer writes a real: the shortest text that reads back the same.
                converted = QString::number(sqlite3_column_double(stmt, i), 'g', QLocale::FloatingPointShortest).toUtf8();
                value = std::string_view(converted.constData(), size_t(converted.size()));
                break;
            default:
                value = q.columnUtf8(i);
                break;
            }
            if (col.yesNo) {
                if (equalsIgnoringCase(value, "true"))
                    value = "1";
                else if (equalsIgnoringCase(value, "false"))
                    value = "0";
            } else if (col.locdate && !value.empty()) {
                converted = locdateText(value);
                value = std::string_view(converted.constData(), size_t(converted.size()));
            }
            out.appendEscaped(value);
            out.append("\",");
        }
        out.chop(1);
        out.append(rowEnd);
    }
    if (step == Statement::Error) {
        out.truncate(start);
        return q.error();
    }
    out.chop(1);
    out.append(']');
    return {};
}

} // namespace

QString tableToJson(TDBMaint &db, const QString &tableName, QString *error)
{
    QByteArray text;
    QString failure;
    {
        Writer out(text);
        failure = appendTable(Statement::handleOf(db), tableName, out);
    }
    if (error)
        *error = failure;
    return QString::fromUtf8(text);
}

FullDbDocumentUtf8 buildFullDbDocumentUtf8(TDBMaint &db, bool crLf)
{
    FullDbDocumentUtf8 result;
    result.complete = true;
    {
        // Every table from the same snapshot: a restore committing on another
        // connection meanwhile is either wholly in the document or not at all.
        TDBTransaction snapshot(db);
        Writer out(result.utf8);
        out.append('{');
        if (!snapshot.isOpen()) {
            result.complete = false;
            result.error = db.LastError;
        }
        sqlite3 *handle = Statement::handleOf(db);
        const QStringList &order = FullDbDocument::exportOrder();
        for (int i = 0; result.complete && i < order.size(); ++i) {
            const QString error = appendTable(handle, order[i], out, crLf);
            if (!error.isEmpty()) {
                result.complete = false;
                result.error = error;
                break;
            }
            if (i + 1 < order.size())
                out.append(',');
        }
        snapshot.commit();
    }
    const int lines = Tjsonutils::lineCount(QByteArrayView(result.utf8).sliced(1));
    result.utf8 += ",\"checksum\" : \"" + Tjsonutils::lineChecksum(lines).toLatin1() + "\"}";
    return result;
}

FullDbDocumentResult buildFullDbDocument(TDBMaint &db)
{
    FullDbDocumentUtf8 built = buildFullDbDocumentUtf8(db);
    FullDbDocumentResult result;
    result.text = QString::fromUtf8(built.utf8);
    result.complete = built.complete;
    result.error = built.error;
    return result;
}
