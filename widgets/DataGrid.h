// SPDX-License-Identifier: MIT
#pragma once

#include "store/GridColumns.h"

#include <QIdentityProxyModel>
#include <QStringList>
#include <QTableView>

class QAction;
class TDataset;
class Texts;

// The grid behaviour every page shares: whole-row, read-only selection; column
// titles from the catalogue; a click on a title sorts by that column (ascending,
// then descending, then ascending again) and shows the title bold; a hand cursor
// over the title row; optionally inactive rows in red bold.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    // `texts` gives the yes/no of the yes/no column.
    DataGrid(const Texts &texts, const QString &objectName, QWidget *parent = nullptr);

    void setDataset(TDataset *dataset);
    TDataset *dataset() const { return m_dataset; }

    // The grid's columns from the feature's table of them: the design titles
    // now, the catalogue's when captions are applied; hidden columns hidden
    // whenever the dataset opens; break rows (`breakField` 0) blank where the
    // table says.
    void setColumns(const GridColumns &columns, const QString &breakField = QString());
    // The titles in the language of `texts`, from the table's catalogue keys.
    void applyColumnCaptions(const Texts &texts);

    // Column titles in the dataset's column order.
    void setColumnTitles(const QStringList &titles);
    // The titles of the columns the grid shows.
    QStringList columnTitles() const;

    // Rows whose `field` is 0 are drawn red and bold; `yesNoField` shows the
    // catalogue's yes/no instead of its number. Break rows (`breakField` 0) show
    // the listed fields blank.
    void setInactiveField(const QString &field, const QString &yesNoField = {});
    void setBreakBlankFields(const QString &breakField, const QStringList &fields);

    // Index of the column whose title was clicked last; -1 before the first click.
    int lastSortedColumn() const { return m_lastSorted; }
    // Column title click: see class comment.
    void titleClick(int column);

    int currentRecord() const;
    void setCurrentRecord(int row);
    // The current row's value of `field` (a bookmark that survives re-sorting).
    QVariant currentValue(const QString &field) const;
    // Moves to the row whose `field` equals `value`; false when there is none.
    bool locate(const QString &field, const QVariant &value);

    // The columns' widths as the user left them, and widths kept from an
    // earlier run that the next opening takes instead of fitting the content.
    QList<int> columnWidths() const;
    void restoreColumnWidths(const QList<int> &widths) { m_widths = widths; }

    // A bookmark: the current row's `field` is kept (when the page is left) and
    // found again later (when it is shown); a row that is gone is ignored.
    void keepPosition(const QString &field = QStringLiteral("id"));
    bool returnToPosition();

    // The row whose `field` equals `value` is marked (a strong colour, bold,
    // and a sign before it) whatever the selection: what plays now. An invalid
    // value marks none.
    void setMark(const QString &field, const QVariant &value);
    void clearMark() { setMark(QString(), QVariant()); }
    // The marked row in the shown order; -1 when none.
    int markedRecord() const;

    // `action` runs when one of its keys is pressed in the grid itself, not
    // in a search box beside it: a menu shows the keys, the grid takes them.
    void addKeyAction(QAction *action) { m_keyActions << action; }

signals:
    void ctrlEnterReleased();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void hideColumns();

    class Decorator;
    Decorator *m_decorator;
    TDataset *m_dataset = nullptr;
    QStringList m_titles;
    GridColumns m_columns;
    int m_lastSorted = -1;
    QList<int> m_widths; // column widths kept across reloads
    QString m_keptField;
    QVariant m_kept;
    QList<QAction *> m_keyActions;
};
