// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QSortFilterProxyModel>
#include <QVariant>

#include "store/RowModel.h"

class TDBMaint;

// A page's read-only dataset: one SELECT with bound parameters, an optional
// one-field filter, and a sort by field name ("title ASC", "title DESC").
// Rows are fetched as the grid shows them; counts, sorting, filtering and
// look-ups fetch the rest first, so they always see every row.
class TDataset : public QObject
{
    Q_OBJECT
public:
    explicit TDataset(TDBMaint &db, QObject *parent = nullptr);

    void setSql(const QString &sql) { m_sql = sql; }
    QString sql() const { return m_sql; }
    void setParams(const QVariantList &params) { m_params = params; }
    QVariantList params() const { return m_params; }

    // Runs the statement. False (with lastError()) when it fails; the dataset is then closed.
    bool open();
    void close();
    bool reopen() { close(); return open(); }
    // Closes, takes the statement and its parameters, opens.
    bool openWith(const QString &sql, const QVariantList &params)
    {
        close();
        setSql(sql);
        setParams(params);
        return open();
    }
    bool isOpen() const { return m_open; }
    QString lastError() const { return m_lastError; }

    // The model a grid shows (filtered and sorted rows).
    QAbstractItemModel *model() { return &m_proxy; }
    int recordCount() const;
    int fieldCount() const;
    int fieldIndex(const QString &field) const; // case-insensitive, -1 when missing
    QString fieldName(int column) const;
    QVariant value(int row, const QString &field) const;
    QVariant value(int row, int column) const;

    // Filter "field = value" (compared as text); off by default.
    void setFilter(const QString &field, const QVariant &value);
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    QVariant filterValue() const { return m_filterValue; }

    // Sort text: field name followed by " ASC" or " DESC"; empty for the query's own order.
    void setSort(const QString &sortText);
    QString sort() const { return m_sort; }

    // Row (in the shown order) whose `field` equals `value` as text; -1 when none.
    int locate(const QString &field, const QVariant &value) const;

signals:
    void opened();

private:
    class Proxy : public QSortFilterProxyModel
    {
    public:
        int filterColumn = -1;
        QString filterValue;
        bool active = false;
    protected:
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    };

    void applySort();
    void fetchAll() const;

    TDBMaint &m_db;
    QString m_sql;
    QVariantList m_params;
    RowModel m_model;
    Proxy m_proxy;
    bool m_open = false;
    QString m_lastError;
    QString m_sort;
    QString m_filterField;
    QVariant m_filterValue;
    bool m_filtered = false;
};
