// SPDX-License-Identifier: MIT
#include "app/ui/PageBase.h"

#include "app/ui/DataGrid.h"
#include "app/ui/Messages.h"
#include "app/ui/Shell.h"
#include "store/TDataset.h"

#include <QToolButton>

// Only a reference to the context is kept, so the context must outlive the page.
PageBase::PageBase(AppContext &context, const QString &objectName, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(objectName);
}

void PageBase::showEngineError(const QString &message)
{
    Messages::error(this, message);
}

// Gives true when the dataset reopens. Otherwise the dataset's lastError is shown in an error box
// and false is returned, so callers only test the result.
bool PageBase::reopen(TDataset *dataset)
{
    if (dataset->reopen())
        return true;
    showEngineError(dataset->lastError());
    return false;
}

void PageBase::openCurrentLink(DataGrid *grid, QToolButton *button)
{
    TDataset *dataset = grid->dataset();
    // With no current record, qMax picks record 0. The button is unchecked in every case, even
    // when nothing was opened.
    if (dataset && dataset->isOpen() && dataset->recordCount() > 0)
        Shell::open(dataset->value(qMax(0, grid->currentRecord()), QStringLiteral("Link")).toString());
    button->setChecked(false);
}
