// SPDX-License-Identifier: MIT
#include "store/TDBMaint.h"

#include "store/DateFormat.h"
#include "store/Statement.h"
#include "store/TDBMaintDetail.h"
#include "store/Utils.h"

#include <QAtomicInt>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QTime>
#include <QUrl>

#include <functional>

using TDBMaintDetail::column;
using TDBMaintDetail::errorText;

namespace {

QAtomicInt s_connectionCounter;

// SQLite URI that opens an existing file only (no silent creation).
QString openUri(const QString &file, bool create)
{
    const QString url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded);
    return url + (create ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw"));
}

bool parseDateTimeParam(const QString &value, QString &stored)
{
    QChar sep;
    bool monthFirst = false;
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
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QString datePart = blank < 0 ? text : text.left(blank);
    const QString timePart = blank < 0 ? QString() : text.mid(blank + 1).trimmed();

    QStringList d = datePart.split(sep);
    if (d.size() == 4 && d.last().isEmpty()) // "2020.05.01." style trailing separator
        d.removeLast();
    if (d.size() != 3)
        return false;
    bool ok1 = false, ok2 = false, ok3 = false;
    int a = d[0].toInt(&ok1), b = d[1].toInt(&ok2), c = d[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return false;
    const QDate date = monthFirst ? QDate(c, a, b) : QDate(a, b, c);
    if (!date.isValid())
        return false;

    QTime time(0, 0, 0);
    if (!timePart.isEmpty()) {
        const QStringList t = timePart.split(QLatin1Char(':'));
        if (t.size() < 2 || t.size() > 3)
            return false;
        int hms[3] = {0, 0, 0};
        for (int i = 0; i < t.size(); ++i) {
            bool ok = false;
            hms[i] = t[i].toInt(&ok);
            if (!ok)
                return false;
        }
        time = QTime(hms[0], hms[1], hms[2]);
        if (!time.isValid())
            return false;
    }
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
    , m_shared(std::make_unique<QSqlQuery>())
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
    return QSqlDatabase::database(m_connectionName, false);
}

void TDBMaint::Disconnect()
{
    m_shared = std::make_unique<QSqlQuery>();
    m_txDepth = 0;
    m_txFailed = false;
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = database();
        if (db.isOpen())
            db.close();
    }
    m_connected = false;
}

bool TDBMaint::Connect(const QString &connectionString)
{
    return open(connectionString, false);
}

bool TDBMaint::Create(const QString &file)
{
    return open(file, true);
}

bool TDBMaint::open(const QString &file, bool create)
{
    m_connected = false;
    if (file.isEmpty())
        return false;
    LastError.clear();
    Disconnect();

    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? database()
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    if (!db.isValid()) {
        LastError = errorText(db.lastError());
        if (LastError.isEmpty())
            LastError = QStringLiteral("the SQLite driver is not available");
        LastStatement = file;
        return false;
    }
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    db.setDatabaseName(openUri(file, create));
    if (!db.open()) {
        LastError = errorText(db.lastError());
        LastStatement = file;
        return false;
    }
    // SQLite reads the file lazily: touch it now so that a file that is not a
    // database fails here and not at the first statement.
    QString probeError;
    {
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("select count(*) from sqlite_master")))
            probeError = errorText(probe.lastError());
    }
    if (!probeError.isEmpty()) {
        LastError = probeError;
        LastStatement = file;
        db.close();
        return false;
    }
    m_shared = std::make_unique<QSqlQuery>(db);
    m_connectionString = file;
    m_connected = true;
    return true;
}

bool TDBMaint::prepareAndBind(QSqlQuery &q, const QString &sql, const QVariantList &binds)
{
    if (binds.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds.at(i));
    return q.exec();
}

void TDBMaint::fail(const QSqlQuery &q, const QString &statement)
{
    LastError = errorText(q.lastError());
    LastStatement = statement;
}

bool TDBMaint::ExecSql(const QString &sql, const QVariantList &binds)
{
    LastError.clear();
    Statement st(*this, sql);
    st.bindAll(binds);
    if (!st.isValid() || !st.exec()) {
        LastError = st.error();
        LastStatement = sql;
        return false;
    }
    return true;
}

bool TDBMaint::ExecParams(const QString &sql, const QStringList &values, const QStringList &names,
                          const QList<int> &types)
{
    LastError.clear();
    QString trace;
    QVariantList binds;
    QString convertError;
    for (int i = 0; i < names.size(); ++i) {
        const QString value = values.value(i);
        trace += QLatin1Char(';') + names.at(i) + QLatin1Char(':') + value;
        if (!convertError.isEmpty())
            continue; // keep tracing, the statement will not run
        const int type = types.value(i);
        if (value.isEmpty()) {
            binds << QVariant();
            continue;
        }
        switch (type) {
        case ftString:
            binds << value;
            break;
        case ftInteger: {
            bool ok = false;
            const int n = value.trimmed().toInt(&ok);
            if (!ok)
                convertError = QuotedForMessage(value) + QStringLiteral(" is not a valid integer value");
            binds << n;
            break;
        }
        case ftBoolean:
            binds << ((value.toLower() == QLatin1String("true") || value == QLatin1String("1")) ? 1 : 0);
            break;
        case ftDateTime: {
            QString stored;
            DateTimeValue(value, stored, &convertError);
            binds << stored;
            break;
        }
        default:
            break; // an unknown type creates no parameter
        }
    }
    const QString statement = sql + QStringLiteral(" Values=") + trace;
    if (!convertError.isEmpty()) {
        LastError = convertError;
        LastStatement = statement;
        return false;
    }
    Statement st(*this, sql);
    st.bindAll(binds);
    if (!st.isValid() || !st.exec()) {
        LastError = st.error();
        LastStatement = statement;
        return false;
    }
    return true;
}

int TDBMaint::OpenQuery(const QString &sql, const QVariantList &binds)
{
    LastError.clear();
    m_shared = std::make_unique<QSqlQuery>(database());
    QSqlQuery &q = *m_shared;
    if (!prepareAndBind(q, sql, binds)) {
        fail(q, sql);
        return -1;
    }
    // Read every row now: the count is the answer, and a fully read statement
    // holds no lock on the file.
    int count = 0;
    if (q.last())
        count = q.at() + 1;
    if (q.lastError().isValid()) {
        fail(q, sql);
        return -1;
    }
    q.first();
    return count;
}

QVariant TDBMaint::Field(const QString &name) const
{
    if (!m_shared || !m_shared->isValid())
        return {};
    const int i = column(m_shared->record(), name);
    return i < 0 ? QVariant() : m_shared->value(i);
}

int TDBMaint::MaxValue(const QString &sql)
{
    if (!sql.contains(QLatin1String("max")))
        return -1;
    LastError.clear();
    Statement st(*this, sql);
    const Statement::Step step = st.step();
    if (step == Statement::Error) {
        LastError = st.error();
        return -1;
    }
    if (step == Statement::Done || st.isNull(0))
        return 0;
    const QVariant v = st.columnValue(0);
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok) {
        LastError = QuotedForMessage(v.toString()) + QStringLiteral(" is not a valid integer value");
        return -1;
    }
    return int(n);
}

int TDBMaint::RecordCount(const QString &sql, const QVariantList &binds)
{
    LastError.clear();
    Statement st(*this, sql);
    st.bindAll(binds);
    int count = 0;
    Statement::Step step;
    while ((step = st.step()) == Statement::Row)
        ++count;
    if (step == Statement::Error) {
        LastError = st.error();
        return -1;
    }
    return count;
}

QString TDBMaint::FirstRowText(const QString &sql, const QVariantList &binds)
{
    return FirstRowText(sql, QStringList{QString()}, QStringList{QString()}, binds);
}

QString TDBMaint::FirstRowText(const QString &sql, const QStringList &columns, const QStringList &prefixes,
                               const QVariantList &binds)
{
    QString result;
    LastError.clear();
    Statement st(*this, sql);
    st.bindAll(binds);
    const Statement::Step step = st.step();
    if (step == Statement::Error) {
        LastError = st.error();
        return result;
    }
    if (step == Statement::Row) {
        const int n = int(columns.size());
        for (int i = 0; i < n; ++i) {
            if (i >= st.columnCount()) {
                LastError = QStringLiteral("column %1 does not exist").arg(i);
                break;
            }
            result += prefixes.value(i) + st.columnValue(i).toString();
        }
    }
    return result;
}

bool TDBMaint::HasUtf8Bom(const QString &fileName, bool *openFailed)
{
    if (openFailed)
        *openFailed = false;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (openFailed)
            *openFailed = true;
        return false;
    }
    const QByteArray head = f.read(3);
    return head == QByteArrayLiteral("\xEF\xBB\xBF");
}

bool TDBMaint::BeginTransaction()
{
    if (m_txDepth == 0) {
        QSqlDatabase db = database();
        LastError.clear();
        if (!db.transaction()) {
            LastError = errorText(db.lastError());
            LastStatement = QStringLiteral("BEGIN");
            return false;
        }
        m_txFailed = false;
    }
    ++m_txDepth;
    return true;
}

bool TDBMaint::Commit()
{
    if (m_txDepth == 0)
        return false;
    if (--m_txDepth > 0)
        return !m_txFailed;
    QSqlDatabase db = database();
    if (m_txFailed) {
        db.rollback();
        m_txFailed = false;
        return false;
    }
    if (!db.commit()) {
        LastError = errorText(db.lastError());
        LastStatement = QStringLiteral("COMMIT");
        db.rollback();
        return false;
    }
    return true;
}

bool TDBMaint::Rollback()
{
    if (m_txDepth == 0)
        return false;
    m_txFailed = true;
    if (--m_txDepth > 0)
        return true;
    m_txFailed = false;
    QSqlDatabase db = database();
    if (!db.rollback()) {
        LastError = errorText(db.lastError());
        LastStatement = QStringLiteral("ROLLBACK");
        return false;
    }
    return true;
}
