// SPDX-License-Identifier: MIT
#include "catalogue/ui/ProfilesPage.h"

#include "app/ui/ComboList.h"
#include "app/ui/DataGrid.h"
#include "app/ui/PageWidgets.h"
#include "app/AppContext.h"
#include "catalogue/ProfileOps.h"
#include "store/TDataset.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

ProfilesPage::ProfilesPage(AppContext &context, QWidget *parent)
    : PageBase(context, QStringLiteral("tsprofil"), parent)
{
    using namespace PageWidgets;
    Dset6 = new TDataset(context.db(), this);
    Dset6->setObjectName(QStringLiteral("Dset6"));

    GroupBox12 = group(this, "GroupBox12", QStringLiteral("Name:"));
    cbProfil = dropDown(GroupBox12, "cbProfil");
    (new QHBoxLayout(GroupBox12))->addWidget(cbProfil, 1);
    const EditButtons edit = editButtons(this, "btnPadd", "btnPmod", "btnPdel");
    btnPadd = edit.add;
    btnPmod = edit.mod;
    btnPdel = edit.del;
    btnPExcel = button(this, "btnPExcel", QStringLiteral("X"));

    auto *top = new QHBoxLayout;
    top->addWidget(GroupBox12, 2);
    for (QToolButton *b : {btnPadd, btnPmod, btnPdel, btnPExcel})
        top->addWidget(b);
    top->addStretch(1);

    DBGrid6 = new DataGrid(QStringLiteral("DBGrid6"), this);
    DBGrid6->setDataset(Dset6);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid6, 1);

    connect(&context, &AppContext::bandChanged, this, &ProfilesPage::loadProfileList);
    emptiedWithoutBand({Dset6, cbProfil});
}

void ProfilesPage::loadProfileList()
{
    ComboList::fill(cbProfil, ProfileOps::list(context().db(), context().CurrentBandId()));
    if (cbProfil->count() > 0)
        cbProfil->setCurrentIndex(0);
}

bool ProfilesPage::refresh()
{
    Dset6->close();
    Dset6->setFiltered(false);
    // The profile statement arrives with the profile editor; until then the grid stays empty.
    return Dset6->sql().isEmpty() || reopen(Dset6);
}

void ProfilesPage::entered()
{
    DBGrid6->setFocus();
}
