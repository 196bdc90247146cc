// SPDX-License-Identifier: MIT
#include "store/TDataset.h"

#include "store/Statement.h"
#include "store/TDBMaint.h"

bool TDataset::Proxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // With the filter off, or its field not found in the result, every row passes.
    if (!active || filterColumn < 0)
        return true;
    const QModelIndex idx = sourceModel()->index(sourceRow, filterColumn, sourceParent);
    // The comparison is by text, so a value 5 matches a filter value "5".
    return sourceModel()->data(idx).toString() == filterValue;
}

TDataset::TDataset(TDBMaint &db, QObject *parent) : QObject(parent), m_db(db)
{
    m_proxy.setSourceModel(&m_model);
    // Dynamic sort and filter are off, so the proxy rearranges rows only when applySort or
    // invalidate asks it to. Sorting compares locale-aware and case-insensitively.
    m_proxy.setDynamicSortFilter(false);
    m_proxy.setSortLocaleAware(true);
    m_proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
}

bool TDataset::open()
{
    m_lastError.clear();
    auto statement = std::make_unique<Statement>(m_db, m_sql);
    statement->bindAll(m_params);
    // Rows arrive as the grid needs them; counting, sorting and look-ups fetch the rest.
    if (!m_model.setStatement(std::move(statement))) {
        // The model's error is kept before close() clears the model.
        m_lastError = m_model.error();
        close();
        return false;
    }
    m_open = true;
    // A filter must see every row, so a filtered dataset fetches all rows before the filter is
    // applied.
    if (m_filtered)
        fetchAll();
    // The filter column is looked up again because the new statement's columns can differ from the
    // last ones.
    m_proxy.filterColumn = fieldIndex(m_filterField);
    m_proxy.invalidate();
    applySort();
    emit opened();
    return true;
}

void TDataset::close()
{
    m_open = false;
    m_model.clear();
}

void TDataset::fetchAll() const
{
    // Fetching changes only which rows the model has loaded, not what the dataset answers, so
    // const readers cast the const away here.
    const_cast<RowModel &>(m_model).fetchAll();
}

int TDataset::recordCount() const
{
    if (!m_open)
        return 0;
    fetchAll();
    return m_proxy.rowCount();
}

int TDataset::fieldCount() const
{
    return m_model.columnCount();
}

int TDataset::fieldIndex(const QString &field) const
{
    if (field.isEmpty())
        return -1;
    return m_model.fieldIndex(field);
}

QString TDataset::fieldName(int column) const
{
    return m_model.fieldName(column);
}

QVariant TDataset::value(int row, int column) const
{
    // A row beyond the rows loaded so far fetches everything first, so any row of the result can
    // be read by its index.
    if (row >= m_proxy.rowCount())
        fetchAll();
    if (row < 0 || column < 0 || row >= m_proxy.rowCount())
        return {};
    return m_proxy.data(m_proxy.index(row, column));
}

QVariant TDataset::value(int row, const QString &field) const
{
    return value(row, fieldIndex(field));
}

void TDataset::setFilter(const QString &field, const QVariant &value)
{
    m_filterField = field;
    m_filterValue = value;
    m_proxy.filterColumn = fieldIndex(field);
    m_proxy.filterValue = value.toString();
    if (m_filtered)
        m_proxy.invalidate();
}

void TDataset::setFiltered(bool on)
{
    if (on)
        fetchAll();
    m_filtered = on;
    m_proxy.active = on;
    m_proxy.invalidate();
}

void TDataset::setSort(const QString &sortText)
{
    m_sort = sortText.trimmed();
    applySort();
}

void TDataset::applySort()
{
    if (m_sort.isEmpty()) {
        // Column -1 returns the proxy to the source order, which is the query's own order.
        m_proxy.sort(-1);
        return;
    }
    fetchAll();
    // The field is the text before the first space, and " DESC" anywhere makes the order
    // descending. So "title DESC" sorts descending, and "title" or "title ASC" sorts ascending. An
    // unknown field gives column -1, the query's order.
    const QString field = m_sort.section(QLatin1Char(' '), 0, 0);
    const bool desc = m_sort.contains(QLatin1String(" DESC"), Qt::CaseInsensitive);
    const int column = fieldIndex(field);
    m_proxy.sort(column, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
}

int TDataset::locate(const QString &field, const QVariant &value) const
{
    const int column = fieldIndex(field);
    if (column < 0)
        return -1;
    fetchAll();
    const QString wanted = value.toString();
    // The search runs over the proxy, so the answer is the shown row after filtering and sorting.
    for (int row = 0; row < m_proxy.rowCount(); ++row) {
        if (m_proxy.data(m_proxy.index(row, column)).toString() == wanted)
            return row;
    }
    return -1;
}
