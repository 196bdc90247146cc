// SPDX-License-Identifier: MIT
#include "catalogue/ui/RepertoirePage.h"

#include "context/AppContext.h"
#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "store/FieldLimits.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "widgets/Messages.h"
#include "widgets/PageWidgets.h"
#include "catalogue/ArtistOps.h"
#include "catalogue/ConfigurationOps.h"
#include "catalogue/RepertoireOps.h"
#include "metronome/ui/MetronomeButtons.h"
#include "catalogue/ui/TfrmName.h"
#include "catalogue/ui/TfrmRep.h"
#include "catalogue/ExportQueries.h"
#include "store/TDataset.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A dataset parameter from an id held as text; a missing id matches nothing.
QVariant idParam(const QString &id)
{
    // Empty or non-numeric text becomes the text "none"; a number such as "-1" is passed as that
    // number.
    bool ok = false;
    const int n = id.toInt(&ok);
    return ok ? QVariant(n) : QVariant(QStringLiteral("none"));
}

} // namespace

RepertoirePage::RepertoirePage(AppContext &context, TfrmName &names, TCheckObj &check, QWidget *parent)
    : PageBase(context, QStringLiteral("tsRep"), parent), m_names(names)
{
    using namespace PageWidgets;
    // The song dialog is made once; it shares the name dialog and the checker given to the page.
    frmRep = new TfrmRep(texts(), context.db(), names, check, this);
    Dset1 = new TDataset(context.db(), this);
    Dset1->setObjectName(QStringLiteral("Dset1"));
    // Dset1 gets its SQL here; openRows supplies band, configuration and group before each
    // opening.
    Dset1->setSql(RepertoireOps::datasetSql());

    GroupBox3 = group(this, "GroupBox3", QStringLiteral("Search for song:"));
    cbSearch2 = dropDown(GroupBox3, "cbSearch2");
    // Index 0 searches by code, index 1 by title; edRSKeyUp tests for 1.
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

    dbGrid1 = new DataGrid(texts(), QStringLiteral("dbGrid1"), this);
    dbGrid1->setDataset(Dset1);
    dbGrid1->setInactiveField(QStringLiteral("ACTIVE"), QStringLiteral("ACTIVE"));
    dbGrid1->setColumns(RepertoireOps::gridColumns());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(dbGrid1, 1);

    connect(sbtnWeb1, &QToolButton::clicked, this, &RepertoirePage::sbtnWeb1Click);
    emptiedWithoutBand({Dset1, cbRFilter, cbconfig});
    connect(sbM01, &QToolButton::clicked, this, &RepertoirePage::sbM01Click);
    // Each change of the grid's current row goes to Dset1AfterScroll, which hands it to the
    // metronome buttons.
    connect(dbGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RepertoirePage::Dset1AfterScroll);
    // Only a choice made by the user runs the handlers, not a refill.
    connect(cbRFilter, &QComboBox::activated, this, &RepertoirePage::cbRFilterChange);
    connect(cbSearch2, &QComboBox::activated, this, &RepertoirePage::cbSearch2Change);
    // The page watches edRS's events itself; see eventFilter.
    edRS->installEventFilter(this);
    connect(btnRadd, &QToolButton::clicked, this, &RepertoirePage::btnRaddClick);
    connect(btnRmod, &QToolButton::clicked, this, &RepertoirePage::btnRmodClick);
    connect(btnRDel, &QToolButton::clicked, this, &RepertoirePage::btnRDelClick);
    connect(cbconfig, &QComboBox::activated, this, &RepertoirePage::cbconfigChange);
    connect(btncadd, &QToolButton::clicked, this, &RepertoirePage::btncaddClick);
    connect(btncmod, &QToolButton::clicked, this, &RepertoirePage::btncmodClick);
    connect(btncdel, &QToolButton::clicked, this, &RepertoirePage::btncdelClick);
    connect(btnRExcel, &QToolButton::clicked, this, &RepertoirePage::btnRExcelClick);

    // edRS fills the fourth slot here; the Profiles page leaves it empty.
    setEditControls({btnRadd, btnRmod, btnRDel, edRS, dbGrid1});
    // A group shown alone may simply have no songs.
    makeEmptyHint(dbGrid1, "emptyHintRep", "hintNoRepertoire",
                  {{"btnHintJoin", "hintJoin", [this] { btnRadd->click(); }}}, [this] {
                      // Parameter 2 is the group id that openRows sets; it is null when all groups
                      // are shown, so the hint appears only for an empty grid over every group.
                      const bool oneGroup = Dset1->isOpen() && !Dset1->params().value(2).isNull();
                      return dbGrid1->model()->rowCount() == 0 && !oneGroup;
                  });
}

bool RepertoirePage::refresh()
{
    // Reopening over all groups (null) comes first; if it fails, cbRFilter is not refilled and
    // false is returned.
    if (!openRows(QVariant()))
        return false;
    ComboList::fill(cbRFilter, RepertoireOps::groupList(context().db(), context().CurrentBandId()));
    // Index 0 is the no-filter entry, so every refresh drops the group filter in both box and
    // grid.
    cbRFilter->setCurrentIndex(0);
    return true;
}

void RepertoirePage::entered()
{
    dbGrid1->setFocus();
    // returnToPosition goes back to the row that keepPosition saved in left().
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

bool RepertoirePage::eventFilter(QObject *watched, QEvent *event)
{
    // Only key releases in edRS are passed on; the event is not consumed, so the base filter still
    // sees it.
    if (watched == edRS && event->type() == QEvent::KeyRelease)
        edRSKeyUp(static_cast<QKeyEvent *>(event)->key());
    return PageBase::eventFilter(watched, event);
}

bool RepertoirePage::openRows(const QVariant &groupId)
{
    // Parameter order: band id, configuration id, group id; a null group id reads every group.
    Dset1->setParams({context().CurrentBandId(), idParam(context().CurrentRepcfgId()), groupId});
    return reopen(Dset1);
}

void RepertoirePage::applyGroupFilter()
{
    // The engine reads the chosen group's rows only, instead of every row
    // being read to be filtered here.
    openRows(cbRFilter->currentIndex() > 0 ? idParam(ComboList::selectedId(cbRFilter)) : QVariant());
}

void RepertoirePage::cbRFilterChange()
{
    applyGroupFilter();
    dbGrid1->setFocus();
}

void RepertoirePage::edRSKeyUp(int key)
{
    // Only Return or Enter starts a search; every other key is ignored.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const QString text = edRS->text();
    QString code = text;
    // In title mode findTitle turns the text into a song code, an empty result meaning no match;
    // in code mode the typed text is looked up as it is.
    if (cbSearch2->currentIndex() == 1)
        code = RepertoireOps::findTitle(context().db(), context().CurrentBandId(), text);
    // A song hidden by the group filter is not found.
    if (!code.isEmpty() && dbGrid1->locate(QStringLiteral("id"), code))
        dbGrid1->setFocus();
    // The text is selected in every case, so the next typing replaces it.
    edRS->selectAll();
}

void RepertoirePage::cbSearch2Change()
{
    edRS->setFocus();
}

void RepertoirePage::btnRaddClick()
{
    if (!context().hasBand())
        return;
    // The current song's id is kept so the grid can return to it; it is invalid when the grid has
    // no row.
    const QVariant bookmark = dbGrid1->currentValue(QStringLiteral("id"));
    // A false prepareJoin gives the "noMoreSong" warning and ends the action without a refresh.
    if (!frmRep->prepareJoin(context().CurrentBandId())) {
        Messages::warning(this, texts(), texts().Text(QStringLiteral("noMoreSong")));
        dbGrid1->setFocus();
        return;
    }
    if (frmRep->exec() == QDialog::Accepted) {
        const Result r = RepertoireOps::join(context().db(), context().CurrentBandId(), frmRep->input());
        if (!r.ok())
            showEngineError(r.error);
        // Only an accepted dialog reloads; refresh also drops the group filter.
        refresh();
    }
    if (bookmark.isValid())
        dbGrid1->locate(QStringLiteral("id"), bookmark);
    dbGrid1->setFocus();
}

void RepertoirePage::btnRmodClick()
{
    if (!context().hasBand() || !Dset1->isOpen() || Dset1->recordCount() == 0)
        return;
    // The group filter index is read first because refresh below resets it to 0.
    const int filterIndex = cbRFilter->currentIndex();
    // A current record below 0, as with no current row, is clamped to the first row: -1 gives 0.
    const int row = qMax(0, dbGrid1->currentRecord());
    const QVariant bookmark = Dset1->value(row, QStringLiteral("id"));
    TfrmRep::Row values;
    values.songId = bookmark.toInt();
    // The break is not a song to perform: nothing of it is edited here.
    if (values.songId == 0)
        return;
    const QVariant singer = Dset1->value(row, QStringLiteral("member_id"));
    // A null member is passed to the dialog as -1.
    values.singerId = singer.isNull() ? -1 : singer.toInt();
    values.groupName = Dset1->value(row, QStringLiteral("GROUPNAME")).toString();
    values.key = Dset1->value(row, QStringLiteral("key")).toString();
    values.measure = Dset1->value(row, QStringLiteral("measure")).toString();
    values.tempo = Dset1->value(row, QStringLiteral("tempo")).toInt();
    values.info = Dset1->value(row, QStringLiteral("info")).toString();
    values.active = Dset1->value(row, QStringLiteral("active")).toInt() != 0;
    // If the dialog cannot be prepared, nothing is reloaded.
    if (!frmRep->prepareEdit(context().CurrentBandId(), values))
        return;
    if (frmRep->exec() == QDialog::Accepted) {
        const Result r = RepertoireOps::edit(context().db(), context().CurrentBandId(),
                                                      context().CurrentRepcfgId(), frmRep->input());
        if (!r.ok())
            showEngineError(r.error);
    }
    // Runs on cancel too, so the box always comes back at index 0 before the old group is
    // restored.
    refresh();
    // The box and the grid agree: the group shown before is filtered again.
    if (filterIndex > 0 && filterIndex < cbRFilter->count()) {
        cbRFilter->setCurrentIndex(filterIndex);
        applyGroupFilter();
    }
    // The edited song is sought again by the id read before the dialog.
    dbGrid1->locate(QStringLiteral("id"), bookmark);
    dbGrid1->setFocus();
}

void RepertoirePage::btnRDelClick()
{
    if (!context().hasBand() || !Dset1->isOpen() || Dset1->recordCount() == 0)
        return;
    // Same clamp as in btnRmodClick: with no current row the first row's id is used.
    const int songId = Dset1->value(qMax(0, dbGrid1->currentRecord()), QStringLiteral("id")).toInt();
    if (songId == 0) {
        // Taking the break out would take it out of every playlist of the band.
        Messages::warning(this, texts(), texts().Text(QStringLiteral("delProhibit")));
        return;
    }
    if (Messages::confirm(this, texts(), texts().Text(QStringLiteral("delSongConfirm_")))) {
        const Result r = RepertoireOps::remove(context().db(), context().CurrentBandId(), songId);
        if (!r.ok())
            showEngineError(r.error);
        // Only Dset1 is reopened with its current parameters, so the group filter and cbRFilter
        // stay as they were.
        reopen(Dset1);
    }
    dbGrid1->setFocus();
}

void RepertoirePage::loadConfigurations()
{
    ComboList::fill(cbconfig, ConfigurationOps::list(context().db(), context().CurrentBandId()));
    // The box shows the configuration the context holds as current.
    cbconfig->setCurrentIndex(ComboList::indexOfId(cbconfig, context().CurrentRepcfgId()));
}

void RepertoirePage::chooseConfiguration(const QString &id)
{
    cbconfig->setCurrentIndex(ComboList::indexOfId(cbconfig, id));
    // The box and the context change together; unlike cbconfigChange, nothing is written to the
    // settings.
    context().selectConfiguration(id);
}

void RepertoirePage::cbconfigChange()
{
    const QString id = ComboList::selectedId(cbconfig);
    // With nothing selected the configuration stays as it is.
    if (id.isEmpty())
        return;
    context().selectConfiguration(id);
    // The key is "Repcfg_" followed by the band id's text, so each band keeps its own last choice.
    context().settings().writeString(QStringLiteral("Repcfg_") + context().CurrentBandId().toString(), id);
    refresh();
}

void RepertoirePage::btncaddClick()
{
    if (!context().hasBand())
        return;
    // Cancelling the name dialog leaves everything as it was.
    if (m_names.execFor(texts().Text(QStringLiteral("hntRepcfgAdd")), QString(), FieldLimits::ConfigTitle, NameLookup::ConfigTitle)
        != QDialog::Accepted)
        return;
    QString id;
    // The new configuration's id is written into id, used below to select it.
    const Result r =
        ConfigurationOps::add(context().db(), context().CurrentBandId(), m_names.edName->text(), &id);
    // Refused means the title exists; nothing is reloaded.
    if (r.outcome == Result::Refused) {
        Messages::warning(this, texts(), texts().Text(QStringLiteral("mwRepcfgTitleExist")));
        return;
    }
    if (!r.ok()) {
        showEngineError(r.error);
        return;
    }
    // The new one is shown; the settings file keeps the last one chosen in the box.
    loadConfigurations();
    chooseConfiguration(id);
    refresh();
}

void RepertoirePage::btncmodClick()
{
    // An empty box has index -1, and there is nothing to rename.
    if (cbconfig->currentIndex() < 0)
        return;
    // The id is read before the dialog and reselected after the reload.
    const QString id = ComboList::selectedId(cbconfig);
    if (m_names.execFor(texts().Text(QStringLiteral("hntRepcfgMod")), cbconfig->currentText(), FieldLimits::ConfigTitle,
                        NameLookup::ConfigTitle)
        != QDialog::Accepted)
        return;
    const Result r = ConfigurationOps::rename(context().db(), id, m_names.edName->text());
    if (r.outcome == Result::Refused) {
        Messages::warning(this, texts(), texts().Text(QStringLiteral("mwRepcfgTitleExist")));
        return;
    }
    // After an error the list is still reloaded and the same id chosen.
    if (!r.ok())
        showEngineError(r.error);
    loadConfigurations();
    chooseConfiguration(id);
    refresh();
}

void RepertoirePage::btncdelClick()
{
    if (cbconfig->currentIndex() < 0)
        return;
    const QString id = ComboList::selectedId(cbconfig);
    // A configuration for which isBase reports true is refused before any confirmation.
    if (ConfigurationOps::isBase(context().db(), context().CurrentBandId(), id)) {
        Messages::error(this, texts(), texts().Text(QStringLiteral("delRepcfgDenied")));
        return;
    }
    if (!Messages::confirm(this, texts(), texts().Text(QStringLiteral("delRepcfgConfirm"))))
        return;
    const Result r = ConfigurationOps::remove(context().db(), context().CurrentBandId(), id);
    if (!r.ok())
        showEngineError(r.error);
    loadConfigurations();
    // The first remaining configuration becomes current, or "-1", which idParam passes as -1, when
    // none is left.
    chooseConfiguration(cbconfig->count() > 0 ? cbconfig->itemData(0).toString() : QStringLiteral("-1"));
    refresh();
}

void RepertoirePage::btnRExcelClick()
{
    // The export needs shown rows but reads the whole configuration through its own query, without
    // the group filter.
    if (!context().hasBand() || !Dset1->isOpen() || Dset1->recordCount() == 0)
        return;
    TDataset rows(context().db());
    if (!ExportQueries::openRepertoire(rows, context().CurrentBandId(), context().CurrentRepcfgId())) {
        showEngineError(rows.lastError());
        return;
    }
    const QString band = ExportQueries::bandName(context().db(), context().CurrentBandId());
    // The texts passed are the band name followed by " repertoire" and by "_Repertoire".
    exportWorkbook(rows, band + QStringLiteral(" repertoire"), QStringLiteral("Repertoire"),
                   band + QStringLiteral("_Repertoire"));
}
