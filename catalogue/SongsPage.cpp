// SPDX-License-Identifier: MIT
#include "catalogue/SongsPage.h"

#include "app/ComboList.h"
#include "app/DataGrid.h"
#include "app/PageWidgets.h"
#include "app/Shell.h"
#include "app/TForm1.h"
#include "store/TDataset.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The inner join leaves out any song without an artist row; substr keeps the last five characters
// of the stored duration, showing mm:ss, and rows come by title.
const char *const SongsSql =
    "SELECT Songs.id as id, Songs.title as title , Artists.name as name , Songs.Link as link,  "
    "substr(Songs.duration,-5)  as duration \r\nFROM Artists INNER JOIN Songs ON Artists.id = "
    "Songs.artist_id order by Songs.title;\r\n";
} // namespace

// Builds the dataset from SongsSql and lays out the search box, artist filter, buttons and grid;
// the dataset is only opened by refresh.
SongsPage::SongsPage(TForm1 &form, QWidget *parent) : PageBase(form, QStringLiteral("tsSong"), parent)
{
    using namespace PageWidgets;
    Dset0 = new TDataset(form.db(), this);
    Dset0->setObjectName(QStringLiteral("Dset0"));
    Dset0->setSql(QString::fromLatin1(SongsSql));

    GroupBox2 = group(this, "GroupBox2", QStringLiteral("Search for song:"));
    cbSearch = dropDown(GroupBox2, "cbSearch");
    cbSearch->addItems({QStringLiteral("Code"), QStringLiteral("Title")});
    edSS = new QLineEdit(GroupBox2);
    edSS->setObjectName(QStringLiteral("edSS"));
    auto *searchRow = new QHBoxLayout(GroupBox2);
    searchRow->addWidget(cbSearch);
    searchRow->addWidget(edSS, 1);

    GroupBox6 = group(this, "GroupBox6", QStringLiteral("Filter  (artist):"));
    cbSfilter = dropDown(GroupBox6, "cbSfilter");
    auto *filterRow = new QHBoxLayout(GroupBox6);
    filterRow->addWidget(cbSfilter, 1);

    btnDAdd = button(this, "btnDAdd", QStringLiteral("+"));
    btnDmod = button(this, "btnDmod", QStringLiteral("\u270E"));
    btnDDel = button(this, "btnDDel", QStringLiteral("\u2212"));
    btnAllDel = button(this, "btnAllDel", QStringLiteral("\u2715"));
    sbtnWeb = button(this, "sbtnWeb", QStringLiteral("\U0001F310"), true);

    auto *top = new QHBoxLayout;
    top->addWidget(GroupBox2, 2);
    top->addWidget(GroupBox6, 2);
    for (QToolButton *b : {btnDAdd, btnDmod, btnDDel, btnAllDel, sbtnWeb})
        top->addWidget(b);

    DBGrid0 = new DataGrid(QStringLiteral("DBGrid0"), this);
    DBGrid0->setDataset(Dset0);
    DBGrid0->setColumnTitles({QStringLiteral("Code"), QStringLiteral("Title"), QStringLiteral("Artist"),
                              QStringLiteral("Link"), QStringLiteral("Duration (mm:ss)")});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid0, 1);

    connect(sbtnWeb, &QToolButton::clicked, this, &SongsPage::sbtnWebClick);
    // Ctrl+Enter in the grid acts as a press of the web button: it checks the button, then opens
    // the current row's link.
    connect(DBGrid0, &DataGrid::ctrlEnterReleased, this, [this] {
        sbtnWeb->setChecked(true);
        sbtnWebClick();
    });
}

bool SongsPage::refresh()
{
    Dset0->close();
    // On an engine error the dataset stays closed and the artist filter keeps its old items.
    if (!Dset0->open()) {
        form().showEngineError(Dset0->lastError());
        return false;
    }
    // The artist filter is refilled on every refresh and set back to its first item.
    ComboList::fill(cbSfilter, form().db().SelectList(QStringLiteral("*"),
                                                      QStringLiteral("select id, name from Artists order by name"),
                                                      QStringLiteral("ID"), QStringLiteral("NAME")));
    cbSfilter->setCurrentIndex(0);
    return true;
}

void SongsPage::entered()
{
    DBGrid0->setFocus();
    // The bookmark is set when the page is left; on the first entry it is invalid and the grid
    // keeps its position.
    if (m_bookmark.isValid())
        DBGrid0->locate(QStringLiteral("id"), m_bookmark);
}

void SongsPage::left()
{
    m_bookmark = DBGrid0->currentValue(QStringLiteral("id"));
}

void SongsPage::sbtnWebClick()
{
    if (!Dset0->isOpen())
        return;
    // An empty list opens nothing and only unchecks the button.
    if (Dset0->recordCount() == 0) {
        sbtnWeb->setChecked(false);
        return;
    }
    // With no current record (-1) the first row is taken; the button is unchecked after opening so
    // it behaves as a push button.
    const int row = qMax(0, DBGrid0->currentRecord());
    Shell::open(Dset0->value(row, QStringLiteral("Link")).toString());
    sbtnWeb->setChecked(false);
}
