// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class AppContext;
class DataGrid;
class EmptyHint;
class QAbstractButton;
class QToolButton;
class TDataset;
class Texts;

// One page of the main window (a tab sheet). The page owns its controls and
// their handlers and reads what it shows from the context; the main window
// switches pages and never the other way round. A band change reaches every
// page through the context alone: each reloads its lists of the band, and the
// page shown reloads its rows.
class PageBase : public QWidget
{
    Q_OBJECT
public:
    PageBase(AppContext &context, const QString &objectName, QWidget *parent = nullptr);

    // Reloads the page's data. False when its query failed (the message has been shown).
    virtual bool refresh() = 0;
    // Runs when the page button brings the page up, after refresh().
    virtual void entered() {}
    // Runs when another page is shown.
    virtual void left() {}
    // Whether the window shows this page.
    void setShown(bool shown) { m_shown = shown; }
    bool isShown() const { return m_shown; }

    // What the window's Edit menu and keys reach on this page: its own
    // buttons (clicked, so each asks what it always asks), its search box, the
    // grid whose focus Enter and Delete need. Null where the page has none.
    struct EditControls
    {
        QAbstractButton *add = nullptr;
        QAbstractButton *edit = nullptr;
        QAbstractButton *remove = nullptr;
        QWidget *search = nullptr;
        DataGrid *grid = nullptr;
        QAbstractButton *print = nullptr;
    };
    const EditControls &editControls() const { return m_editControls; }
    // The hint over the page's empty grid; null on a page without one.
    EmptyHint *emptyHint() const { return m_hint; }

signals:
    // The page has no band to show: the user asked for the band dialog.
    void bandWanted();

protected:
    AppContext &context() { return m_context; }
    // A band was selected (or none): the page's own lists of the band.
    virtual void loadBandLists() {}
    // False for a page that shows every band's data (the catalogue).
    virtual bool showsBand() const { return true; }
    // The catalogue in the run's language.
    const Texts &texts() const;

    // Shows a failure of a page query the way unexpected engine errors are shown.
    void showEngineError(const QString &message);
    // Closes and reopens the dataset; on failure shows the engine's message.
    bool reopen(TDataset *dataset);
    // Views that show the current band's data (datasets, combo boxes, labels):
    // emptied when the band selection becomes empty, e.g. after the last band was deleted.
    void emptiedWithoutBand(const QList<QObject *> &views);
    // A link button: opens the Link of the grid's current row with the desktop's
    // handler. An empty or closed grid opens nothing; the button always pops up.
    void openCurrentLink(DataGrid *grid, QToolButton *button);
    // Writes the rows as a workbook into the XLS folder (the file named after
    // `caption`) and opens it with the desktop's handler; a failure is shown.
    void exportWorkbook(const TDataset &rows, const QString &caption, const QString &sheet, const QString &title);
    void setEditControls(const EditControls &controls) { m_editControls = controls; }
    // A button of an empty page's hint: its name, its caption (a catalogue key), what it does.
    struct HintAction
    {
        const char *name;
        const char *captionKey;
        std::function<void()> run;
    };
    // The hint over `grid`, named `name`, shown while `empty` holds: without
    // a band it offers one ("Add a band"); with one, `textKey` and `actions`,
    // whose first does what the page's add does (its tooltip names the add
    // keys). A band change and every change of the grid's rows ask again.
    void makeEmptyHint(DataGrid *grid, const char *name, const char *textKey, const QList<HintAction> &actions,
                       const std::function<bool()> &empty);

private:
    void emptyBandViews();
    void followBand();

    AppContext &m_context;
    bool m_shown = false;
    QList<QPointer<QObject>> m_bandViews;
    EditControls m_editControls;
    EmptyHint *m_hint = nullptr;
};
