// SPDX-License-Identifier: MIT
#include "store/RowModel.h"

#include "store/Statement.h"

namespace {
// Like the driver models: a first screenful at once, then a batch per fetch.
constexpr int FirstRows = 256;
// After the first read, each fetchMore call reads at most this many further rows.
constexpr int BatchRows = 255;
} // namespace

RowModel::RowModel(QObject *parent) : QAbstractTableModel(parent) {}

RowModel::~RowModel() = default;

bool RowModel::setStatement(std::unique_ptr<Statement> statement)
{
    // Everything runs between the begin and end of the reset, so views never see fields from one
    // statement with rows from another.
    beginResetModel();
    m_statement = std::move(statement);
    m_fields.clear();
    m_rows.clear();
    m_error.clear();
    bool ok = m_statement && m_statement->isValid();
    if (ok) {
        for (int c = 0; c < m_statement->columnCount(); ++c)
            m_fields << m_statement->columnName(c);
        // If the result holds ten rows, they are all read here and readRows drops the statement at
        // Done, so canFetchMore is already false.
        ok = readRows(FirstRows, m_rows);
    } else if (m_statement) {
        m_error = m_statement->error();
        m_statement.reset();
    }
    // This covers both a statement that fails to prepare and one that fails while its first rows
    // are read; either way the model ends with zero rows and columns, and m_error holds the
    // reason.
    if (!ok) {
        m_fields.clear();
        m_rows.clear();
    }
    endResetModel();
    return ok;
}

void RowModel::clear()
{
    beginResetModel();
    m_statement.reset();
    m_fields.clear();
    m_rows.clear();
    m_error.clear();
    endResetModel();
}

bool RowModel::readRows(int count, QList<QVariantList> &into)
{
    const int columns = int(m_fields.size());
    // The loop stops early once Done or Error drops m_statement. Asking for 255 rows when only 3
    // remain reads those 3 and then drops the statement.
    for (int n = 0; m_statement && n < count; ++n) {
        switch (m_statement->step()) {
        case Statement::Row: {
            QVariantList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row << m_statement->columnValue(c);
            into << std::move(row);
            break;
        }
        case Statement::Done:
            m_statement.reset(); // a finished statement holds no read lock
            break;
        case Statement::Error:
            // Rows read before the error stay in `into`.
            m_error = m_statement->error();
            m_statement.reset();
            return false;
        }
    }
    return true;
}

int RowModel::fieldIndex(const QString &name) const
{
    for (int c = 0; c < m_fields.size(); ++c) {
        if (m_fields.at(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

void RowModel::fetchAll()
{
    // This loop ends because each fetchMore either adds rows or reaches Done or Error, and both of
    // those drop m_statement.
    while (canFetchMore())
        fetchMore();
}

int RowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant RowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // value() yields a null QVariant for a column beyond the row's length.
    return m_rows.at(index.row()).value(index.column());
}

QVariant RowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_fields.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool RowModel::canFetchMore(const QModelIndex &parent) const
{
    // More rows may exist only while the statement is held, since readRows drops it at the end and
    // on an error.
    return !parent.isValid() && m_statement != nullptr;
}

void RowModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_statement)
        return;
    QList<QVariantList> rows;
    // The return value is ignored here: an error has already set m_error and dropped the
    // statement, so fetching stops and any rows read before the error are still inserted.
    readRows(BatchRows, rows);
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_rows.append(std::move(rows));
    endInsertRows();
}
