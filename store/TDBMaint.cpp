// SPDX-License-Identifier: MIT
#include "store/TDBMaint.h"

#include "store/DateFormat.h"

#include <QAtomicInt>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QTime>
#include <QUrl>

#include <functional>

namespace {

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
    const QString url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded);
    return url + (create ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw"));
}

// Case-insensitive column lookup (QSqlRecord::indexOf already ignores case,
// but a failed lookup must count as a failure, not as column 0).
int column(const QSqlRecord &rec, const QString &name)
{
    int i = rec.indexOf(name);
    if (i >= 0)
        return i;
    for (int c = 0; c < rec.count(); ++c)
        if (rec.fieldName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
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
    QSqlQuery q(database());
    if (!prepareAndBind(q, sql, binds)) {
        fail(q, sql);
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
                convertError = QStringLiteral("'%1' is not a valid integer value").arg(value);
            binds << n;
            break;
        }
        case ftBoolean:
            binds << ((value.toLower() == QLatin1String("true") || value == QLatin1String("1")) ? 1 : 0);
            break;
        case ftDateTime: {
            QString stored;
            if (!parseDateTimeParam(value, stored))
                convertError = QStringLiteral("'%1' is not a valid date and time").arg(value);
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
    QSqlQuery q(database());
    bool ok = q.prepare(sql);
    if (ok) {
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds.at(i));
        ok = q.exec();
    }
    if (!ok) {
        fail(q, statement);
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
    QSqlQuery q(database());
    q.setForwardOnly(true);
    LastError.clear();
    if (!q.exec(sql)) {
        LastError = errorText(q.lastError());
        return -1;
    }
    if (!q.next()) {
        if (q.lastError().isValid()) {
            LastError = errorText(q.lastError());
            return -1;
        }
        return 0;
    }
    const QVariant v = q.value(0);
    if (v.isNull())
        return 0;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok) {
        LastError = QStringLiteral("'%1' is not a valid integer value").arg(v.toString());
        return -1;
    }
    return int(n);
}

int TDBMaint::RecordCount(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    LastError.clear();
    if (!prepareAndBind(q, sql, binds)) {
        LastError = errorText(q.lastError());
        return -1;
    }
    int count = 0;
    while (q.next())
        ++count;
    if (q.lastError().isValid()) {
        LastError = errorText(q.lastError());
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
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!prepareAndBind(q, sql, binds)) {
        LastError = errorText(q.lastError());
        return result;
    }
    if (q.next()) {
        const int n = int(columns.size());
        for (int i = 0; i < n; ++i) {
            if (i >= q.record().count()) {
                LastError = QStringLiteral("column %1 does not exist").arg(i);
                break;
            }
            result += prefixes.value(i) + q.value(i).toString();
        }
    } else if (q.lastError().isValid()) {
        LastError = errorText(q.lastError());
    }
    return result;
}

// Runs `sql` and hands each row to `row`; stops at the first failure (engine
// error or unknown column) and returns the error text, empty on success.
static QString forEachRow(const QSqlDatabase &db, const QString &sql, const QVariantList &binds,
                          const QStringList &needed, const std::function<void(const QSqlQuery &, const QList<int> &)> &row)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok;
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (int i = 0; ok && i < binds.size(); ++i)
            q.bindValue(i, binds.at(i));
        ok = ok && q.exec();
    }
    if (!ok)
        return errorText(q.lastError());
    QList<int> cols;
    const QSqlRecord rec = q.record();
    for (const QString &name : needed) {
        const int i = column(rec, name);
        if (i < 0)
            return QStringLiteral("column %1 does not exist").arg(name);
        cols << i;
    }
    while (q.next())
        row(q, cols);
    if (q.lastError().isValid())
        return errorText(q.lastError());
    return {};
}

static TDBList startList(const QString &first)
{
    TDBList list;
    if (!first.isEmpty())
        list.append(TDBObjlist{first, QVariant(-1), QVariant(first), QString()});
    return list;
}

TDBList TDBMaint::SelectList(const QString &first, const QString &sql, const QString &idColumn,
                             const QString &captionColumn, const QVariantList &binds)
{
    TDBList list = startList(first);
    forEachRow(database(), sql, binds, {idColumn, captionColumn}, [&](const QSqlQuery &q, const QList<int> &c) {
        const QString caption = q.value(c[1]).toString().trimmed();
        list.append(TDBObjlist{caption, QVariant(q.value(c[0]).toString().trimmed()), QVariant(caption), QString()});
    });
    return list;
}

TDBList TDBMaint::SelectOwnerList(const QString &first, const QString &sql, const QString &idColumn,
                                  const QString &captionColumn, const QVariantList &binds)
{
    TDBList list = startList(first);
    forEachRow(database(), sql, binds, {idColumn, captionColumn}, [&](const QSqlQuery &q, const QList<int> &c) {
        const QString caption = q.value(c[1]).toString().trimmed();
        list.append(TDBObjlist{caption, q.value(c[0]), QVariant(caption), QString()});
    });
    return list;
}

TDBList TDBMaint::SelectDetailList(const QString &first, const QString &sql, const QString &extraColumn,
                                   const QString &idColumn, const QString &captionColumn,
                                   const QVariantList &binds)
{
    TDBList list = startList(first);
    forEachRow(database(), sql, binds, {extraColumn, idColumn, captionColumn},
               [&](const QSqlQuery &q, const QList<int> &c) {
                   list.append(TDBObjlist{q.value(c[2]).toString().trimmed(), q.value(c[1]), q.value(c[2]),
                                          q.value(c[0]).toString()});
               });
    return list;
}

static QString joinedCaption(const QSqlQuery &q, const QList<int> &cols, int from)
{
    QString caption;
    for (int i = from; i < cols.size(); ++i)
        caption += q.value(cols[i]).toString().trimmed() + QLatin1Char(' ');
    return caption;
}

TDBList TDBMaint::SelectJoinedList(const QString &first, const QString &sql, const QString &extraColumn,
                                   const QString &captionValueColumn, const QString &idColumn,
                                   const QStringList &captionColumns, const QVariantList &binds)
{
    TDBList list = startList(first);
    forEachRow(database(), sql, binds, QStringList{extraColumn, captionValueColumn, idColumn} + captionColumns,
               [&](const QSqlQuery &q, const QList<int> &c) {
                   list.append(TDBObjlist{joinedCaption(q, c, 3), q.value(c[2]), q.value(c[1]),
                                          q.value(c[0]).toString()});
               });
    return list;
}

TDBList TDBMaint::SelectJoinedIdList(const QString &first, const QString &sql, const QString &idColumn,
                                     const QStringList &captionColumns, const QVariantList &binds)
{
    LastError.clear();
    TDBList list = startList(first);
    const QString error = forEachRow(database(), sql, binds, QStringList{idColumn} + captionColumns,
                                     [&](const QSqlQuery &q, const QList<int> &c) {
                                         list.append(TDBObjlist{joinedCaption(q, c, 1), q.value(c[0]), QVariant(),
                                                                QString()});
                                     });
    if (!error.isEmpty())
        LastError = error;
    return list;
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
