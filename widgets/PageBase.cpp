// SPDX-License-Identifier: MIT
#include "widgets/PageBase.h"

#include "context/AppContext.h"
#include "widgets/DataGrid.h"
#include "widgets/EmptyHint.h"
#include "widgets/Shortcuts.h"
#include "widgets/Messages.h"
#include "widgets/Shell.h"
#include "store/TDataset.h"
#include "store/Workbook.h"

#include <QUrl>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

// The context is the only source of band changes for a page; the connection has this page as
// receiver, so it ends when the page is destroyed.
PageBase::PageBase(AppContext &context, const QString &objectName, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(objectName);
    connect(&context, &AppContext::bandChanged, this, &PageBase::followBand);
}

void PageBase::followBand()
{
    // Views are emptied before the lists reload, so a page that lost its last band keeps no stale
    // rows, and loadBandLists still runs to follow the empty selection.
    if (!m_context.hasBand())
        emptyBandViews();
    loadBandLists();
    // Only the page on screen reloads its rows, and only when it shows per-band data and a band
    // exists; hidden pages reload just their lists here.
    if (m_shown && showsBand() && m_context.hasBand())
        refresh();
    // The hint asks its rule again last, after the lists and rows have changed.
    if (m_hint)
        m_hint->reconsider();
}

void PageBase::makeEmptyHint(DataGrid *grid, const char *name, const char *textKey, const QList<HintAction> &actions,
                             const std::function<bool()> &empty)
{
    m_hint = new EmptyHint(texts(), grid, name);
    // The no-band case has a single button that only emits bandWanted and leaves the dialog to
    // whoever listens.
    QPushButton *addBand = m_hint->addButton("btnHintAddBand", "hintAddBand", [this] { emit bandWanted(); });
    const int noBand = m_hint->addCase("hintNoBand", {addBand});
    QList<QPushButton *> buttons;
    for (const HintAction &a : actions) {
        // Only the first button is given the add keys' text; each later one gets an empty string.
        const QString keys = buttons.isEmpty() ? Shortcuts::text(Shortcuts::add()) : QString();
        buttons << m_hint->addButton(a.name, a.captionKey, a.run, keys);
    }
    const int own = m_hint->addCase(textKey, buttons);
    // The case numbers are captured by value. The rule returns None while empty() is false,
    // otherwise the page's own case with a band and the no-band case without one.
    m_hint->setRule([this, empty, noBand, own] {
        if (!empty())
            return EmptyHint::None;
        return m_context.hasBand() ? own : noBand;
    });
}

const Texts &PageBase::texts() const
{
    return m_context.texts();
}

void PageBase::emptiedWithoutBand(const QList<QObject *> &views)
{
    // Calls add up rather than replace. Each QPointer turns null when its view is destroyed, and
    // the casts in emptyBandViews skip a null pointer.
    for (QObject *view : views)
        m_bandViews << view;
}

void PageBase::emptyBandViews()
{
    for (const QPointer<QObject> &view : std::as_const(m_bandViews)) {
        // Each view is matched by type; an object of any other type, or one already destroyed, is
        // left alone.
        if (auto *dataset = qobject_cast<TDataset *>(view)) {
            dataset->close();
        } else if (auto *combo = qobject_cast<QComboBox *>(view)) {
            // Nothing was chosen by the user: no change handler runs.
            const QSignalBlocker block(combo);
            combo->clear();
        } else if (auto *label = qobject_cast<QLabel *>(view)) {
            label->clear();
        }
    }
}

void PageBase::showEngineError(const QString &message)
{
    Messages::error(this, texts(), message);
}

bool PageBase::reopen(TDataset *dataset)
{
    // Failure comes back as the result, and only then is the message taken from lastError().
    if (dataset->reopen())
        return true;
    showEngineError(dataset->lastError());
    return false;
}

void PageBase::exportWorkbook(const TDataset &rows, const QString &caption, const QString &sheet,
                              const QString &title)
{
    const Workbook::Result written =
        Workbook::ExportToWorkbook(rows, context().file(QLatin1String(Workbook::Folder)), Workbook::cleanPrefix(caption),
                                   sheet, 16, true, title);
    if (!written.ok()) {
        Messages::error(this, texts(), written.error);
        return;
    }
    // The written path becomes a file URL before the shell opens it, so the desktop's handler for
    // the workbook starts.
    Shell::open(QUrl::fromLocalFile(written.path).toString());
}

void PageBase::openCurrentLink(DataGrid *grid, QToolButton *button)
{
    TDataset *dataset = grid->dataset();
    // A missing, closed or empty dataset opens nothing; a current record below zero is clamped to
    // the first row, e.g. -1 becomes 0.
    if (dataset && dataset->isOpen() && dataset->recordCount() > 0)
        Shell::open(dataset->value(qMax(0, grid->currentRecord()), QStringLiteral("Link")).toString());
    // Unchecked on every path, so the button pops back up whether or not a link was opened.
    button->setChecked(false);
}
