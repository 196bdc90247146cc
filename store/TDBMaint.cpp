// SPDX-License-Identifier: MIT
#include "store/TDBMaint.h"

#include "store/DateFormat.h"
#include "store/Statement.h"
#include "store/Utils.h"

#include <QAtomicInt>
#include <QDate>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTime>
#include <QUrl>

namespace {

// QSqlDatabase keys connections by name, so each instance takes the next number for a name of its
// own. Being atomic, two instances made on different threads never share one.
QAtomicInt s_connectionCounter;

// The engine's own words when it gave any, else Qt's summary.
QString errorText(const QSqlError &e)
{
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.text().trimmed() : db;
}

// SQLite URI that opens an existing file only (no silent creation).
QString openUri(const QString &file, bool create)
{
    // An absolute path turned into a percent-encoded file URL, so a space in the path becomes %20
    // and cannot break the query part.
    const QString url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded);
    // mode=rw fails on a missing file, while mode=rwc creates it.
    return url + (create ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw"));
}

bool parseDateTimeParam(const QString &value, QString &stored)
{
    QChar sep;
    bool monthFirst = false;
    // The separator is the first kind found in the order '-', '.', '/'. Only '/' reads month
    // first, so "12/31/2020" is 31 December 2020.
    if (value.contains(QLatin1Char('-'))) {
        sep = QLatin1Char('-');
    } else if (value.contains(QLatin1Char('.'))) {
        sep = QLatin1Char('.');
    } else if (value.contains(QLatin1Char('/'))) {
        sep = QLatin1Char('/');
        monthFirst = true;
    } else {
        return false;
    }
    const QString text = value.trimmed();
    // The date and time are split at the first space after trimming; the time part may be absent.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QString datePart = blank < 0 ? text : text.left(blank);
    const QString timePart = blank < 0 ? QString() : text.mid(blank + 1).trimmed();

    QStringList d = datePart.split(sep);
    // "2020.05.01." splits into four parts with an empty last one, which is dropped here.
    if (d.size() == 4 && d.last().isEmpty()) // "2020.05.01." style trailing separator
        d.removeLast();
    if (d.size() != 3)
        return false;
    bool ok1 = false, ok2 = false, ok3 = false;
    int a = d[0].toInt(&ok1), b = d[1].toInt(&ok2), c = d[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return false;
    // The parts are year, month, day, except with '/' where they are month, day, year.
    const QDate date = monthFirst ? QDate(c, a, b) : QDate(a, b, c);
    // QDate refuses impossible dates such as 2021-02-30.
    if (!date.isValid())
        return false;

    QTime time(0, 0, 0);
    if (!timePart.isEmpty()) {
        const QStringList t = timePart.split(QLatin1Char(':'));
        // "10:30" and "10:30:15" are accepted, and seconds default to 0.
        if (t.size() < 2 || t.size() > 3)
            return false;
        int hms[3] = {0, 0, 0};
        for (int i = 0; i < t.size(); ++i) {
            bool ok = false;
            hms[i] = t[i].toInt(&ok);
            if (!ok)
                return false;
        }
        // QTime refuses out-of-range values such as 24:00 or 10:61.
        time = QTime(hms[0], hms[1], hms[2]);
        if (!time.isValid())
            return false;
    }
    // A value without a time is stored as midnight of that date.
    stored = DateFormat::toStored(QDateTime(date, time));
    return true;
}

} // namespace

bool TDBMaint::DateTimeValue(const QString &value, QString &stored, QString *error)
{
    if (parseDateTimeParam(value, stored))
        return true;
    if (error)
        *error = QuotedForMessage(value) + QStringLiteral(" is not a valid date and time");
    return false;
}

TDBMaint::TDBMaint()
    : m_connectionName(QStringLiteral("quorvel_db_%1").arg(s_connectionCounter.fetchAndAddRelaxed(1)))
{
}

TDBMaint::~TDBMaint()
{
    Disconnect();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase TDBMaint::database() const
{
    // Passing false looks the connection up without opening it.
    return QSqlDatabase::database(m_connectionName, false);
}

void TDBMaint::Disconnect()
{
    // Closing forgets any transaction depth, so the next open starts with none.
    m_txDepth = 0;
    m_txFailed = false;
    m_sortCollator = nullptr; // the engine drops it with the connection
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = database();
        if (db.isOpen())
            db.close();
    }
    m_connected = false;
}

Result TDBMaint::Connect(const QString &file)
{
    return open(file, false);
}

Result TDBMaint::Create(const QString &file)
{
    return open(file, true);
}

Result TDBMaint::open(const QString &file, bool create)
{
    // m_connected is cleared before any check, so a failed open never leaves the object reporting
    // a connection.
    m_connected = false;
    if (file.isEmpty())
        return Result::failed(QStringLiteral("no database file is given"));
    Disconnect();

    // A second open reuses the connection already registered under this name instead of adding
    // another.
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? database()
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    if (!db.isValid()) {
        const QString error = errorText(db.lastError());
        return Result::failed(error.isEmpty() ? QStringLiteral("the SQLite driver is not available") : error);
    }
    // QSQLITE_OPEN_URI makes the driver honour the mode parameter. The busy timeout waits up to
    // 5000 ms for another connection's lock.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    db.setDatabaseName(openUri(file, create));
    if (!db.open())
        return Result::failed(errorText(db.lastError()));
    // SQLite reads the file lazily: touch it now so that a file that is not a
    // database fails here and not at the first statement.
    QString probeError;
    {
        Statement probe(*this, QStringLiteral("select count(*) from sqlite_master"));
        // The probe is scoped so its statement is finalised before a close below.
        if (!probe.isValid() || probe.step() == Statement::Error)
            probeError = probe.error();
    }
    if (!probeError.isEmpty()) {
        db.close();
        return Result::failed(probeError);
    }
    // The file is recorded only once the probe has read it.
    m_connectionString = file;
    m_connected = true;
    return Result::done();
}

Result TDBMaint::ExecSql(const QString &sql, const QVariantList &binds)
{
    Statement st(*this, sql);
    st.bindAll(binds);
    // exec also resets the statement; a preparation failure and a run failure both report the
    // engine's message.
    if (!st.isValid() || !st.exec())
        return Result::failed(st.error());
    return Result::done();
}

Result TDBMaint::ExecParams(const QString &sql, const QStringList &values, const QList<int> &types)
{
    QVariantList binds;
    // Parameters follow `types`: values beyond its length are ignored, and a missing value reads
    // as empty.
    for (int i = 0; i < types.size(); ++i) {
        const QString value = values.value(i);
        // An empty value binds NULL whatever its type.
        if (value.isEmpty()) {
            binds << QVariant();
            continue;
        }
        switch (types.at(i)) {
        case ftString:
            binds << value;
            break;
        case ftInteger: {
            bool ok = false;
            const int n = value.trimmed().toInt(&ok);
            if (!ok)
                return Result::failed(QuotedForMessage(value) + QStringLiteral(" is not a valid integer value"));
            binds << n;
            break;
        }
        case ftBoolean:
            // "true" in any letter case or "1" binds 1; any other text, such as "yes", binds 0.
            binds << ((value.toLower() == QLatin1String("true") || value == QLatin1String("1")) ? 1 : 0);
            break;
        case ftDateTime: {
            QString stored;
            QString error;
            if (!DateTimeValue(value, stored, &error))
                return Result::failed(error);
            binds << stored;
            break;
        }
        default:
            // The positions of later values shift down, so types {ftString, 99, ftInteger} bind
            // the integer at position 1.
            break; // an unknown type creates no parameter
        }
    }
    return ExecSql(sql, binds);
}

ResultOf<int> TDBMaint::RecordCount(const QString &sql, const QVariantList &binds)
{
    Statement st(*this, sql);
    st.bindAll(binds);
    int count = 0;
    Statement::Step step;
    // The count comes from stepping through every row.
    while ((step = st.step()) == Statement::Row)
        ++count;
    if (step == Statement::Error)
        return {Result::failed(st.error()), -1};
    return ResultOf<int>::of(count);
}

ResultOf<QString> TDBMaint::FirstRowText(const QString &sql, const QVariantList &binds)
{
    Statement st(*this, sql);
    st.bindAll(binds);
    switch (st.step()) {
    case Statement::Row:
        // Only column 0 of the first row is read. A result with no rows and a NULL first value
        // both give empty text.
        return ResultOf<QString>::of(st.columnValue(0).toString());
    case Statement::Done:
        return ResultOf<QString>::of(QString());
    default:
        // The failure converts to a ResultOf whose value is empty text.
        return Result::failed(st.error());
    }
}

Result TDBMaint::run(const QString &sql)
{
    Statement st(*this, sql);
    if (!st.isValid() || !st.exec())
        return Result::failed(st.error());
    return Result::done();
}

Result TDBMaint::BeginTransaction()
{
    // Only the outermost call runs BEGIN; nested calls just deepen the count.
    if (m_txDepth == 0) {
        if (const Result begun = run(QStringLiteral("BEGIN")); !begun.ok())
            return begun;
        // A new outermost transaction starts unmarked.
        m_txFailed = false;
    }
    ++m_txDepth;
    return Result::done();
}

Result TDBMaint::Commit()
{
    if (m_txDepth == 0)
        return Result::failed(QStringLiteral("no transaction is open"));
    const Result rolledBack = Result::failed(QStringLiteral("the transaction was rolled back"));
    // An inner commit only unwinds one level, and reports failure if an inner Rollback has marked
    // the transaction.
    if (--m_txDepth > 0)
        return m_txFailed ? rolledBack : Result::done();
    if (m_txFailed) {
        m_txFailed = false;
        // A rollback at any depth cancels the whole transaction. For example Begin, Begin,
        // Rollback, Commit runs ROLLBACK here and fails.
        run(QStringLiteral("ROLLBACK"));
        return rolledBack;
    }
    if (const Result committed = run(QStringLiteral("COMMIT")); !committed.ok()) {
        // After a failed COMMIT, ROLLBACK makes sure the connection is not left inside a
        // transaction; the COMMIT error is what is returned.
        run(QStringLiteral("ROLLBACK"));
        return committed;
    }
    return Result::done();
}

Result TDBMaint::Rollback()
{
    if (m_txDepth == 0)
        return Result::failed(QStringLiteral("no transaction is open"));
    // An inner rollback only marks the transaction, and the outermost Commit then rolls it all
    // back.
    m_txFailed = true;
    if (--m_txDepth > 0)
        return Result::done();
    // The mark is cleared before ROLLBACK so the next transaction starts unmarked.
    m_txFailed = false;
    return run(QStringLiteral("ROLLBACK"));
}
