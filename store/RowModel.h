// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <memory>

class Statement;

// A read-only table over one running statement. Rows are read as a view asks
// for them (fetchMore), so the first screen of a long result shows at once;
// fetchAll() reads the rest for counting, sorting and look-ups.
class RowModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RowModel(QObject *parent = nullptr);
    ~RowModel() override;

    // Takes a statement whose values are bound; reads its first rows. False
    // (with error()) when the statement fails; the model is then empty.
    bool setStatement(std::unique_ptr<Statement> statement);
    void clear();
    QString error() const { return m_error; }

    // Column of that name, letter case ignored; -1 when there is none.
    int fieldIndex(const QString &name) const;
    QString fieldName(int column) const { return m_fields.value(column); }
    void fetchAll();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

private:
    // Reads up to `count` more rows into `into`; false on an engine error.
    bool readRows(int count, QList<QVariantList> &into);

    std::unique_ptr<Statement> m_statement; // null once every row is read
    QStringList m_fields;
    QList<QVariantList> m_rows;
    QString m_error;
};
