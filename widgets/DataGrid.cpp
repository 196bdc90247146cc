// SPDX-License-Identifier: MIT
#include "widgets/DataGrid.h"

#include "base/texts/Texts.h"
#include "widgets/Shortcuts.h"
#include "store/TDataset.h"

#include <QAction>
#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>

// Titles, the bold sorted title and the inactive-row look, on top of a dataset.
class DataGrid::Decorator : public QIdentityProxyModel
{
public:
    // The catalogue is held by reference, so `texts` must outlive the decorator; resolveColumns
    // reads the yes and no words from it again.
    Decorator(const Texts &texts, QObject *parent) : QIdentityProxyModel(parent), texts(texts) {}

    const Texts &texts;
    // Titles by column index; a column past the end of the list shows the source model's own
    // header.
    QStringList titles;
    // The column whose title is drawn bold, which is the one clicked last; -1 draws none bold.
    int boldColumn = -1;
    TDataset *dataset = nullptr;
    QString inactiveField;
    QString yesNoField;
    QString breakField;
    QStringList breakBlank;
    QString markField;
    // While markValue is invalid, resolveColumns leaves markCol at -1, so no row is marked.
    QVariant markValue;

    // Column numbers of the fields above, looked up once per opened dataset:
    // data() runs for every painted cell and role.
    void resolveColumns()
    {
        // Each column stays -1 when there is no dataset, and -1 turns its rule off in data().
        inactiveCol = dataset ? dataset->fieldIndex(inactiveField) : -1;
        yesNoCol = dataset ? dataset->fieldIndex(yesNoField) : -1;
        breakCol = dataset ? dataset->fieldIndex(breakField) : -1;
        blankCols.clear();
        for (const QString &f : std::as_const(breakBlank)) {
            // Fields whose index comes back negative are left out, so they blank nothing.
            if (const int c = dataset ? dataset->fieldIndex(f) : -1; c >= 0)
                blankCols << c;
        }
        markCol = dataset && markValue.isValid() ? dataset->fieldIndex(markField) : -1;
        // The words are cached so data() looks nothing up per cell; a new language shows only
        // after resolveColumns runs again.
        yesText = texts.Text("yes");
        noText = texts.Text("no");
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal) {
            if (role == Qt::DisplayRole && section < titles.size())
                return titles.at(section);
            if (role == Qt::FontRole && section == boldColumn) {
                QFont f;
                f.setBold(true);
                return f;
            }
        }
        // Only the marked row gets the sign in its row header; every other row gets an empty
        // header instead of the source's row header.
        if (orientation == Qt::Vertical && role == Qt::DisplayRole)
            return isMarked(section) ? QStringLiteral("\u25B6") : QString();
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    bool isMarked(int row) const
    {
        // Compared as text, so a mark value of integer 5 matches a cell holding 5 or "5".
        return markCol >= 0 && cell(row, markCol).toString() == markValue.toString();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QIdentityProxyModel::data(index, role);
        const int row = index.row();
        const int column = index.column();
        if (role == Qt::DisplayRole) {
            // Break rows show the listed columns blank: if the break field reads 0 in a row, every
            // column in blankCols is empty there. Text that is not a number also reads 0.
            if (breakCol >= 0 && blankCols.contains(column) && cell(row, breakCol).toInt() == 0)
                return QString();
            // Any nonzero number shows the yes word; 0, and text that does not convert, show no.
            if (column == yesNoCol)
                return cell(row, column).toInt() != 0 ? yesText : noText;
        }
        // The mark is checked before the inactive look, so a marked inactive row is amber, black
        // and bold rather than red.
        if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole || role == Qt::FontRole) && isMarked(row)) {
            if (role == Qt::BackgroundRole)
                return QBrush(QColor(255, 196, 0));
            if (role == Qt::ForegroundRole)
                return QBrush(Qt::black);
            QFont f;
            f.setBold(true);
            return f;
        }
        if (inactiveCol >= 0 && (role == Qt::ForegroundRole || role == Qt::FontRole)) {
            const QVariant active = cell(row, inactiveCol);
            // A null value counts as active, although toInt() would give 0 for it.
            if (!active.isNull() && active.toInt() == 0) {
                if (role == Qt::ForegroundRole)
                    return QBrush(Qt::red);
                QFont f;
                f.setBold(true);
                f.setPointSize(10);
                return f;
            }
        }
        if (role == Qt::TextAlignmentRole) {
            // Alignment goes by the source's value type: integer cells are right-aligned,
            // including a yes/no column whose source holds integers.
            const QVariant v = QIdentityProxyModel::data(index, Qt::DisplayRole);
            if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        }
        return QIdentityProxyModel::data(index, role);
    }

    // qMax keeps the range valid for a model with no columns: it becomes 0 to 0 instead of 0 to
    // -1.
    void refreshHeader() { emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1)); }

private:
    // Reads the source's value directly, so the blanking and yes/no rules of data() never feed
    // into each other.
    QVariant cell(int row, int column) const { return QIdentityProxyModel::data(this->index(row, column), Qt::DisplayRole); }

    // Filled by resolveColumns; -1 switches the matching rule off.
    int inactiveCol = -1;
    int yesNoCol = -1;
    int breakCol = -1;
    int markCol = -1;
    QList<int> blankCols;
    QString yesText;
    QString noText;
};

// The decorator is parented to the grid and stays its model for its whole life; datasets are only
// swapped in as its source.
DataGrid::DataGrid(const Texts &texts, const QString &objectName, QWidget *parent)
    : QTableView(parent), m_decorator(new Decorator(texts, this))
{
    setObjectName(objectName);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    verticalHeader()->setVisible(false);
    // Row height is the font's height plus 6 pixels of spacing.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // The hand cursor is shown over the title row only.
    horizontalHeader()->setCursor(Qt::PointingHandCursor);
    // Columns fit the rows a screen shows, not thousands of rows: opening a
    // large dataset costs no more than a small one.
    horizontalHeader()->setResizeContentsPrecision(50);
    setModel(m_decorator);
    // A title click sorts; see titleClick.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClick);
}

void DataGrid::setDataset(TDataset *dataset)
{
    m_dataset = dataset;
    m_decorator->dataset = dataset;
    // A null dataset detaches the source, which leaves the grid empty.
    m_decorator->setSourceModel(dataset ? dataset->model() : nullptr);
    if (dataset) {
        // Columns fit their content the first time; after that the widths the
        // user sees survive every reload of the dataset.
        connect(m_decorator, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            // Nothing is saved while the model has no columns, so widths given to
            // restoreColumnWidths survive until the first opening.
            if (model()->columnCount() == 0)
                return;
            // Widths are taken just before the reset, so the opened handler below can put them
            // back.
            m_widths.clear();
            for (int i = 0; i < model()->columnCount(); ++i)
                m_widths << columnWidth(i);
        });
        connect(dataset, &TDataset::opened, this, [this] {
            // The field columns are looked up again, because a new result may order its fields
            // differently.
            m_decorator->resolveColumns();
            if (!m_columns.isEmpty())
                hideColumns();
            // Widths are restored only when the column count matches. Otherwise the columns are
            // fitted to their content, but only when there are rows to measure.
            if (m_widths.size() == model()->columnCount()) {
                for (int i = 0; i < m_widths.size(); ++i)
                    setColumnWidth(i, m_widths.at(i));
            } else if (model()->rowCount() > 0) {
                resizeColumnsToContents();
            }
            // Like any dataset just opened, the grid stands on its first row.
            if (!currentIndex().isValid())
                setCurrentRecord(0);
        });
    }
}

QList<int> DataGrid::columnWidths() const
{
    // Before any data arrives, the kept widths are returned so they can still be saved.
    if (model()->columnCount() == 0)
        return m_widths;
    QList<int> widths;
    for (int i = 0; i < model()->columnCount(); ++i)
        widths << columnWidth(i);
    return widths;
}

void DataGrid::setColumnTitles(const QStringList &titles)
{
    m_titles = titles;
    m_decorator->titles = titles;
    m_decorator->resolveColumns(); // the titles come with a language: so do yes and no
    // refreshHeader makes the view fetch the new titles and the bold font again.
    m_decorator->refreshHeader();
    // A longer title (another language) must not be cut off.
    for (int i = 0; i < titles.size() && i < model()->columnCount(); ++i)
        setColumnWidth(i, qMax(columnWidth(i), horizontalHeader()->sectionSizeHint(i)));
}

void DataGrid::setColumns(const GridColumns &columns, const QString &breakField)
{
    m_columns = columns;
    QStringList titles;
    for (const GridColumn &c : columns)
        titles << (c.shown() ? QString::fromUtf8(c.designTitle) : QString());
    setColumnTitles(titles);
    // An empty breakField leaves the earlier break settings as they were.
    if (!breakField.isEmpty())
        setBreakBlankFields(breakField, Grid::blankOnBreak(columns));
    // Hidden now for a dataset that is already open; the opened handler does it again at each
    // later opening.
    hideColumns();
}

QStringList DataGrid::columnTitles() const
{
    // Without a column table, the titles are returned exactly as set.
    if (m_columns.isEmpty())
        return m_titles;
    QStringList shown;
    // Only the titles of shown columns, in order: shown flags yes, no, yes with titles A, "", C
    // give A, C.
    for (int i = 0; i < m_columns.size() && i < m_titles.size(); ++i) {
        if (m_columns.at(i).shown())
            shown << m_titles.at(i);
    }
    return shown;
}

void DataGrid::applyColumnCaptions(const Texts &texts)
{
    QStringList titles;
    for (const GridColumn &c : std::as_const(m_columns))
        titles << (c.shown() ? texts.Text(c.captionKey) : QString());
    setColumnTitles(titles);
}

void DataGrid::hideColumns()
{
    // Every column not in the list is made visible again, so a changed table takes full effect.
    const QList<int> hidden = Grid::hiddenColumns(m_columns);
    for (int c = 0; c < model()->columnCount(); ++c)
        setColumnHidden(c, hidden.contains(c));
}

void DataGrid::setInactiveField(const QString &field, const QString &yesNoField)
{
    m_decorator->inactiveField = field;
    m_decorator->yesNoField = yesNoField;
    // Looked up at once, so the rule also holds for a dataset that is already open.
    m_decorator->resolveColumns();
}

void DataGrid::setBreakBlankFields(const QString &breakField, const QStringList &fields)
{
    m_decorator->breakField = breakField;
    m_decorator->breakBlank = fields;
    m_decorator->resolveColumns();
}

void DataGrid::setMark(const QString &field, const QVariant &value)
{
    m_decorator->markField = field;
    m_decorator->markValue = value;
    m_decorator->resolveColumns();
    // The sign before the marked row needs the row headers, only while a row is marked.
    verticalHeader()->setVisible(value.isValid());
    // The row headers are marked as changed so the sign moves to the new row; qMax keeps the range
    // valid when there are no rows.
    emit m_decorator->headerDataChanged(Qt::Vertical, 0, qMax(0, model()->rowCount() - 1));
    // Repaints the cells so the previously marked row loses its colours.
    viewport()->update();
}

int DataGrid::markedRecord() const
{
    // Scans rows in the order shown and returns the first marked one.
    for (int row = 0; row < model()->rowCount(); ++row) {
        if (m_decorator->isMarked(row))
            return row;
    }
    return -1;
}

void DataGrid::titleClick(int column)
{
    if (!m_dataset || column < 0)
        return;
    // The bold title and lastSortedColumn change even when the column has no field name and
    // nothing is sorted.
    m_decorator->boldColumn = column;
    m_lastSorted = column;
    m_decorator->refreshHeader();
    const QString field = m_dataset->fieldName(column);
    if (field.isEmpty())
        return;
    const QString current = m_dataset->sort();
    // The current row's first-field value is a bookmark, so the same record stays current after
    // the re-sort.
    const QVariant keep = currentValue(m_dataset->fieldName(0));
    // The sort toggles: "name ASC" becomes "name DESC", "name DESC" becomes "name ASC", and a sort
    // on another field becomes "name ASC".
    if (current.startsWith(field, Qt::CaseInsensitive) && !current.contains(QLatin1String(" DESC")))
        m_dataset->setSort(field + QLatin1String(" DESC"));
    else
        m_dataset->setSort(field + QLatin1String(" ASC"));
    // keep is invalid when no row was current; then the position is not restored.
    if (keep.isValid())
        locate(m_dataset->fieldName(0), keep);
}

int DataGrid::currentRecord() const
{
    const QModelIndex idx = currentIndex();
    return idx.isValid() ? idx.row() : -1;
}

void DataGrid::setCurrentRecord(int row)
{
    // Rows out of range are ignored, and on an empty grid every row is.
    if (row < 0 || row >= model()->rowCount())
        return;
    // The current column is kept, or column 0 when there is no current cell.
    const QModelIndex idx = model()->index(row, qMax(0, currentIndex().column()));
    setCurrentIndex(idx);
    // Because selection is by whole rows, the full row is selected; scrollTo then brings it into
    // view.
    selectRow(row);
    scrollTo(idx);
}

QVariant DataGrid::currentValue(const QString &field) const
{
    if (!m_dataset)
        return {};
    const int row = currentRecord();
    return row < 0 ? QVariant() : m_dataset->value(row, field);
}

bool DataGrid::locate(const QString &field, const QVariant &value)
{
    if (!m_dataset)
        return false;
    // The dataset gives a row index, or a negative value when no row matches.
    const int row = m_dataset->locate(field, value);
    if (row < 0)
        return false;
    setCurrentRecord(row);
    return true;
}

void DataGrid::keepPosition(const QString &field)
{
    m_keptField = field;
    // When there is no current row, m_kept is invalid, so returnToPosition does nothing.
    m_kept = currentValue(field);
}

bool DataGrid::returnToPosition()
{
    // Without a bookmark, nothing is searched. When the kept row is gone, the result is false and
    // the current row stays.
    return m_kept.isValid() && locate(m_keptField, m_kept);
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    const QKeySequence pressed = Shortcuts::pressed(event);
    // The first enabled action holding the key wins, in the order the actions were added, and the
    // table never sees the key.
    for (QAction *action : std::as_const(m_keyActions)) {
        if (action->isEnabled() && action->shortcuts().contains(pressed)) {
            event->accept();
            action->trigger();
            return;
        }
    }
    // Any other key goes to the table's own handling, such as moving between rows.
    QTableView::keyPressEvent(event);
}

void DataGrid::keyReleaseEvent(QKeyEvent *event)
{
    // Ctrl+Return or Ctrl+Enter signals on release rather than on press; the release still reaches
    // the table.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & Qt::ControlModifier))
        emit ctrlEnterReleased();
    QTableView::keyReleaseEvent(event);
}
