// SPDX-License-Identifier: MIT
#include "exchange/FullDbDocument.h"

#include "exchange/ExchangedTables.h"
#include "exchange/Tjsonutils.h"
#include "store/DateFormat.h"
#include "store/Statement.h"
#include "store/TDBMaint.h"

#include <QIODevice>

#include <sqlite3.h>

#include <charconv>
#include <cstring>
#include <vector>


namespace {

// The document goes out in pieces of about this size, so memory stays flat
// whatever the size of the database.
constexpr qsizetype Piece = 1 << 20;

// The document's text, written straight from the engine's UTF-8. Without a
// device it grows in one buffer; with one, it is handed on a piece at a time
// between rows. The lines of the body are counted as it goes.
class Writer
{
public:
    Writer(QByteArray &buffer, QIODevice *device = nullptr)
        : m_buffer(buffer), m_device(device), m_size(buffer.size())
    {
    }
    ~Writer() { m_buffer.resize(m_size); }

    qint64 position() const { return m_flushed + m_size; }
    // Back to an earlier position, within what has not gone out yet (a
    // document that fails while it streams is thrown away whole anyway).
    void truncate(qint64 position)
    {
        if (position >= m_flushed)
            m_size = qsizetype(position - m_flushed);
    }

    void append(const char *data, size_t n)
    {
        if (n == 0)
            return; // an empty value may come without a buffer at all
        reserve(qsizetype(n));
        std::memcpy(m_data + m_size, data, n);
        m_size += qsizetype(n);
    }
    void append(std::string_view text) { append(text.data(), text.size()); }
    void append(const QByteArray &text) { append(text.constData(), size_t(text.size())); }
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

    // The body (whose lines the checksum counts) starts here.
    void startBody() { m_bodyStart = position(); }
    // The body ends here: its number of lines.
    int endBody()
    {
        countUpTo(position());
        m_bodyEnded = true;
        return m_lines.lines();
    }
    // A row is complete: a full piece goes out. False on a write error.
    bool endRow() { return !m_device || m_size < Piece || flush(); }
    // Everything written so far goes out. False on a write error.
    bool flush()
    {
        if (!m_bodyEnded)
            countUpTo(position());
        // After a write error nothing more goes out.
        if (!m_device || m_size == 0 || !m_error.isEmpty())
            return m_error.isEmpty();
        if (m_device->write(m_data, m_size) != m_size) {
            m_error = m_device->errorString();
            return false;
        }
        m_flushed += m_size;
        m_size = 0;
        return true;
    }
    QString error() const { return m_error; }

private:
    void reserve(qsizetype n)
    {
        if (m_size + n <= m_buffer.size())
            return;
        m_buffer.resize(std::max(m_size + n, m_buffer.size() * 2 + 4096));
        m_data = m_buffer.data();
    }
    // Counts the body's bytes up to `end` that are not counted yet.
    void countUpTo(qint64 end)
    {
        const qint64 from = std::max(m_counted, m_bodyStart);
        if (end > from)
            m_lines.add(QByteArrayView(m_data + (from - m_flushed), qsizetype(end - from)));
        m_counted = std::max(m_counted, end);
    }

    QByteArray &m_buffer;
    QIODevice *m_device;
    qsizetype m_size;
    char *m_data = m_buffer.data();
    qint64 m_flushed = 0; // bytes handed to the device
    qint64 m_bodyStart = 0;
    qint64 m_counted = 0;
    bool m_bodyEnded = false;
    LineCounter m_lines;
    QString m_error;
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
// where it was and the engine's message is returned; on a write error, the
// device's. Separators go before what they separate, so nothing written is
// ever taken back and a row may go out as soon as it is complete.
QString appendTable(sqlite3 *handle, const ExchangedTables::Table &table, Writer &out, bool crLf = false)
{
    const QByteArray lineEnd = crLf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    const QByteArray rowEnd = '"' + lineEnd + '}';
    const qint64 start = out.position();
    out.append('"');
    out.append(std::string_view(table.name));
    out.append(std::string_view("\": ["));
    Statement q(handle, ExchangedTables::selectSql(table));
    if (!q.isValid()) {
        out.truncate(start);
        return q.error();
    }
    std::vector<ColumnOut> columns(table.columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        const ExchangedTables::Column &column = table.columns[c];
        // The value before ends with `",`, the row's first with nothing.
        columns[c].prefix = (c == 0 ? QByteArray() : QByteArrayLiteral("\",")) + lineEnd + '"' + column.name + "\": \"";
        columns[c].yesNo = column.kind == ExchangedTables::Kind::YesNo;
        columns[c].locdate = column.kind == ExchangedTables::Kind::Date;
    }
    sqlite3_stmt *stmt = q.handle();
    Statement::Step step;
    char number[32];
    bool firstRow = true;
    while ((step = q.step()) == Statement::Row) {
        out.append(firstRow ? std::string_view(" {") : std::string_view(",{"));
        firstRow = false;
        for (size_t c = 0; c < columns.size(); ++c) {
            const ColumnOut &col = columns[c];
            out.append(col.prefix);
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
        }
        out.append(rowEnd);
        if (!out.endRow())
            return out.error();
    }
    if (step == Statement::Error) {
        out.truncate(start);
        return q.error();
    }
    out.append(']');
    return {};
}

// The whole document: from one snapshot of the database (a read transaction),
// so a restore committing on another connection meanwhile is either wholly in
// it or not at all. Complete only when every table was read and, with a
// device, every byte went out.
FullDbDocumentWrite writeDocument(TDBMaint &db, Writer &out, bool crLf)
{
    FullDbDocumentWrite result;
    {
        TDBTransaction snapshot(db);
        out.append('{');
        out.startBody();
        if (!snapshot.isOpen()) {
            static_cast<Result &>(result) = snapshot.begun();
        }
        sqlite3 *handle = Statement::handleOf(db);
        const std::vector<ExchangedTables::Table> &tables = ExchangedTables::tables();
        for (size_t i = 0; result.ok() && i < tables.size(); ++i) {
            const QString error = appendTable(handle, tables[i], out, crLf);
            if (!error.isEmpty()) {
                static_cast<Result &>(result) = Result::failed(error);
                break;
            }
            if (i + 1 < tables.size())
                out.append(',');
        }
        snapshot.commit();
    }
    const int lines = out.endBody();
    out.append(",\"checksum\" : \"" + Tjsonutils::lineChecksum(lines).toLatin1() + "\"}");
    if (!out.flush() && result.ok())
        static_cast<Result &>(result) = Result::failed(out.error());
    return result;
}

} // namespace

QString tableToJson(TDBMaint &db, const QString &tableName, QString *error)
{
    QByteArray text;
    QString failure;
    if (const ExchangedTables::Table *table = ExchangedTables::find(tableName)) {
        Writer out(text);
        failure = appendTable(Statement::handleOf(db), *table, out);
    } else {
        failure = QStringLiteral("%1 is not an exchanged table").arg(tableName);
    }
    if (error)
        *error = failure;
    return QString::fromUtf8(text);
}

FullDbDocumentUtf8 buildFullDbDocumentUtf8(TDBMaint &db, bool crLf)
{
    FullDbDocumentUtf8 result;
    FullDbDocumentWrite written;
    {
        Writer out(result.utf8);
        written = writeDocument(db, out, crLf);
    }
    static_cast<Result &>(result) = written;
    return result;
}

FullDbDocumentWrite writeFullDbDocument(TDBMaint &db, QIODevice &device, bool crLf)
{
    QByteArray buffer;
    buffer.reserve(Piece + Piece / 4);
    Writer out(buffer, &device);
    return writeDocument(db, out, crLf);
}

FullDbDocumentResult buildFullDbDocument(TDBMaint &db)
{
    FullDbDocumentUtf8 built = buildFullDbDocumentUtf8(db);
    FullDbDocumentResult result;
    result.text = QString::fromUtf8(built.utf8);
    static_cast<Result &>(result) = built;
    return result;
}
