// SPDX-License-Identifier: MIT
#include "catalogue/ui/RepertoirePage.h"

#include "app/ui/ComboList.h"
#include "app/ui/DataGrid.h"
#include "app/ui/PageWidgets.h"
#include "app/AppContext.h"
#include "catalogue/RepertoireOps.h"
#include "metronome/ui/MetronomeButtons.h"
#include "store/TDataset.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

RepertoirePage::RepertoirePage(AppContext &context, QWidget *parent)
    : PageBase(context, QStringLiteral("tsRep"), parent)
{
    using namespace PageWidgets;
    Dset1 = new TDataset(context.db(), this);
    Dset1->setObjectName(QStringLiteral("Dset1"));

    GroupBox3 = group(this, "GroupBox3", QStringLiteral("Search for song:"));
    cbSearch2 = dropDown(GroupBox3, "cbSearch2");
    cbSearch2->addItems({QStringLiteral("Code"), QStringLiteral("Title")});
    edRS = new QLineEdit(GroupBox3);
    edRS->setObjectName(QStringLiteral("edRS"));
    auto *searchRow = new QHBoxLayout(GroupBox3);
    searchRow->addWidget(cbSearch2);
    searchRow->addWidget(edRS, 1);

    GroupBox4 = group(this, "GroupBox4", QStringLiteral("Filter (group):"));
    cbRFilter = dropDown(GroupBox4, "cbRFilter");
    (new QHBoxLayout(GroupBox4))->addWidget(cbRFilter, 1);

    GroupBox9 = group(this, "GroupBox9", QStringLiteral("Configuration:"));
    cbconfig = dropDown(GroupBox9, "cbconfig");
    const EditButtons cfg = editButtons(GroupBox9, "btncadd", "btncmod", "btncdel");
    btncadd = cfg.add;
    btncmod = cfg.mod;
    btncdel = cfg.del;
    row(GroupBox9, {cbconfig, btncadd, btncmod, btncdel});

    const EditButtons songs = editButtons(this, "btnRadd", "btnRmod", "btnRDel");
    btnRadd = songs.add;
    btnRmod = songs.mod;
    btnRDel = songs.del;
    btnRExcel = button(this, "btnRExcel", QStringLiteral("X"));
    sbtnWeb1 = button(this, "sbtnWeb1", QStringLiteral("\u2197"), true);
    sbM01 = button(this, "sbM01", QStringLiteral("\u266A"), true);

    auto *top = new QHBoxLayout;
    top->addWidget(GroupBox3, 2);
    top->addWidget(GroupBox4, 2);
    top->addWidget(GroupBox9, 3);
    for (QToolButton *b : {btnRadd, btnRmod, btnRDel, btnRExcel, sbtnWeb1, sbM01})
        top->addWidget(b);

    dbGrid1 = new DataGrid(QStringLiteral("dbGrid1"), this);
    dbGrid1->setDataset(Dset1);
    dbGrid1->setInactiveField(QStringLiteral("ACTIVE"), QStringLiteral("ACTIVE"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(dbGrid1, 1);

    connect(sbtnWeb1, &QToolButton::clicked, this, &RepertoirePage::sbtnWeb1Click);
    emptiedWithoutBand({Dset1, cbRFilter, cbconfig});
    connect(sbM01, &QToolButton::clicked, this, &RepertoirePage::sbM01Click);
    connect(dbGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RepertoirePage::Dset1AfterScroll);
}

bool RepertoirePage::refresh()
{
    Dset1->close();
    Dset1->setFiltered(false);
    Dset1->setParams({context().CurrentBandId(), context().CurrentRepcfgId()});
    // The repertoire statement arrives with the repertoire editor; until then the grid stays empty.
    if (!Dset1->sql().isEmpty() && !reopen(Dset1))
        return false;
    ComboList::fill(cbRFilter, RepertoireOps::groupList(context().db(), context().CurrentBandId()));
    cbRFilter->setCurrentIndex(0);
    return true;
}

void RepertoirePage::entered()
{
    dbGrid1->setFocus();
    dbGrid1->returnToPosition();
}

void RepertoirePage::left()
{
    dbGrid1->keepPosition();
    if (sbM01->isChecked())
        sbM01->click(); // releases it, which stops the metronome
}

void RepertoirePage::sbtnWeb1Click()
{
    openCurrentLink(dbGrid1, sbtnWeb1);
}

void RepertoirePage::sbM01Click()
{
    MetronomeButtons::click(m_metronome, sbM01, dbGrid1);
}

void RepertoirePage::Dset1AfterScroll()
{
    MetronomeButtons::rowChanged(m_metronome, sbM01, dbGrid1, this);
}
