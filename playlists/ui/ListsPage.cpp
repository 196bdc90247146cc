// SPDX-License-Identifier: MIT
#include "playlists/ui/ListsPage.h"

#include "app/ui/ComboList.h"
#include "app/ui/DataGrid.h"
#include "app/ui/PageWidgets.h"
#include "app/Settings.h"
#include "app/AppContext.h"
#include "app/texts/Texts.h"
#include "metronome/ui/MetronomeButtons.h"
#include "playlists/PlaylistOps.h"
#include "store/TDataset.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

ListsPage::ListsPage(AppContext &context, QWidget *parent)
    : PageBase(context, QStringLiteral("tsList"), parent)
{
    using namespace PageWidgets;
    Dset2 = new TDataset(context.db(), this);
    Dset2->setObjectName(QStringLiteral("Dset2"));

    GBx2 = group(this, "GBx2", QStringLiteral("Title:"));
    cb2 = dropDown(GBx2, "cb2");
    cb2->setMinimumContentsLength(40);
    (new QHBoxLayout(GBx2))->addWidget(cb2, 1);

    const EditButtons edit = editButtons(this, "btnLadd", "btnLmod", "btnLdel");
    btnLadd = edit.add;
    btnLmod = edit.mod;
    btnLdel = edit.del;
    btnPrint = button(this, "btnPrint", QStringLiteral("\u2399"));
    btnExcel = button(this, "btnExcel", QStringLiteral("X"));
    sbtnWeb2 = button(this, "sbtnWeb2", QStringLiteral("\u2197"), true);
    sbM02 = button(this, "sbM02", QStringLiteral("\u266A"), true);

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));

    auto *top = new QHBoxLayout;
    top->addWidget(GBx2, 3);
    for (QToolButton *b : {btnLadd, btnLmod, btnLdel, btnPrint, btnExcel, sbtnWeb2, sbM02})
        top->addWidget(b);

    DBGrid2 = new DataGrid(QStringLiteral("DBGrid2"), this);
    DBGrid2->setDataset(Dset2);
    DBGrid2->setInactiveField(QStringLiteral("Active"), QStringLiteral("Active"));
    DBGrid2->setBreakBlankFields(QStringLiteral("id"),
                                 {QStringLiteral("Active"), QStringLiteral("id"), QStringLiteral("singer_name"),
                                  QStringLiteral("duration")});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid2, 1);
    layout->addWidget(Label3);

    connect(sbtnWeb2, &QToolButton::clicked, this, &ListsPage::sbtnWeb2Click);
    connect(sbM02, &QToolButton::clicked, this, &ListsPage::sbM02Click);
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ListsPage::Dset2AfterScroll);
    connect(cb2, &QComboBox::currentIndexChanged, this, [this] { cb2Change(); });
    connect(&context, &AppContext::bandChanged, this, &ListsPage::loadPlaylistList);
}

void ListsPage::loadPlaylistList()
{
    // Without a band there is nothing to list (the last band may just have gone).
    ComboList::fill(cb2, context().hasBand() ? PlaylistOps::list(context().db(), context().CurrentBandId(),
                                                                 Texts::Text(QStringLiteral("dateFormat")))
                                             : TDBList());
    {
        const QSignalBlocker block(cb2);
        const int ix = context().settings().readInt(QStringLiteral("ixList"), 0);
        cb2->setCurrentIndex(ix >= 0 && ix < cb2->count() ? ix : (cb2->count() > 0 ? 0 : -1));
    }
    context().selectProgramme(cb2->count() > 0 ? ComboList::selectedId(cb2).toInt() : -1);
}

void ListsPage::selectFirstPlaylist()
{
    {
        const QSignalBlocker block(cb2);
        cb2->setCurrentIndex(cb2->count() > 0 ? 0 : -1);
    }
    context().selectProgramme(cb2->count() > 0 ? ComboList::selectedId(cb2).toInt() : -1);
}

bool ListsPage::refresh()
{
    if (cb2->count() > 0)
        cb2Change();
    return true;
}

void ListsPage::cb2Change()
{
    if (cb2->count() > 0)
        context().selectProgramme(ComboList::selectedId(cb2).toInt());
    // The playlist grid and its summary line arrive with the playlist editor.
    context().settings().writeInt(QStringLiteral("ixList"), cb2->currentIndex());
}

void ListsPage::entered()
{
    DBGrid2->setFocus();
}

void ListsPage::left()
{
    if (sbM02->isChecked())
        sbM02->click();
}

void ListsPage::sbtnWeb2Click()
{
    openCurrentLink(DBGrid2, sbtnWeb2);
}

void ListsPage::sbM02Click()
{
    MetronomeButtons::click(m_metronome, sbM02, DBGrid2);
}

void ListsPage::Dset2AfterScroll()
{
    MetronomeButtons::rowChanged(m_metronome, sbM02, DBGrid2, this);
}
