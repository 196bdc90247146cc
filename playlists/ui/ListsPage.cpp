// SPDX-License-Identifier: MIT
#include "playlists/ui/ListsPage.h"

#include "context/AppContext.h"
#include "base/Settings.h"
#include "base/TNaplo.h"
#include "base/texts/Texts.h"
#include "widgets/Captions.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "widgets/Messages.h"
#include "widgets/PageWidgets.h"
#include "metronome/ui/MetronomeButtons.h"
#include "catalogue/ExportQueries.h"
#include "playlists/PlaylistExport.h"
#include "store/Utils.h"
#include "widgets/Shell.h"
#include "widgets/Pickers.h"
#include "playlists/Songbook.h"
#include "playlists/PlaylistOps.h"
#include "playlists/PlaylistReport.h"
#include "playlists/SetLength.h"
#include "playlists/ui/LiveMode.h"
#include "playlists/ui/PrintPreview.h"
#include "playlists/ui/TfrmList.h"
#include "store/TDataset.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QUrl>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the widgets, connects each button to its handler and gives the grid, btnLive and lblLive
// to LiveMode. The playlist editor is made here once and lives as long as the page.
ListsPage::ListsPage(AppContext &context, TfrmName &names, QWidget *parent)
    : PageBase(context, QStringLiteral("tsList"), parent)
    , m_frmList(std::make_unique<TfrmList>(context.texts(), context.db(), names))
{
    using namespace PageWidgets;
    // Dset2 holds the rows of the playlist on show. cb2Change sets its parameters before each
    // reopen.
    Dset2 = new TDataset(context.db(), this);
    Dset2->setObjectName(QStringLiteral("Dset2"));
    Dset2->setSql(PlaylistOps::datasetSql());

    GBx2 = group(this, "GBx2", QStringLiteral("Title:"));
    cb2 = dropDown(GBx2, "cb2");
    cb2->setMinimumContentsLength(40);
    (new QHBoxLayout(GBx2))->addWidget(cb2, 1);

    const EditButtons edit = editButtons(this, "btnLadd", "btnLmod", "btnLdel");
    btnLadd = edit.add;
    btnLmod = edit.mod;
    btnLdel = edit.del;
    btnPrint = button(this, "btnPrint", QStringLiteral("\u2399"));
    btnSongbook = button(this, "btnSongbook", QStringLiteral("\u266B"));
    auto *songbookMenu = new QMenu(btnSongbook);
    actSongbookTwoColumns = songbookMenu->addAction(texts().Text("songbookTwoColumns"));
    actSongbookTwoColumns->setObjectName(QStringLiteral("actSongbookTwoColumns"));
    btnSongbook->setMenu(songbookMenu);
    // With MenuButtonPopup, a click on the button writes the songbook with 0 columns, so each song
    // follows its lyrics. The arrow opens the menu that forces two columns.
    btnSongbook->setPopupMode(QToolButton::MenuButtonPopup);
    // The language is chosen after the pages are made.
    connect(songbookMenu, &QMenu::aboutToShow, this,
            [this] { actSongbookTwoColumns->setText(texts().Text("songbookTwoColumns")); });
    btnExcel = button(this, "btnExcel", QStringLiteral("X"));
    sbtnWeb2 = button(this, "sbtnWeb2", QStringLiteral("\u2197"), true);
    sbM02 = button(this, "sbM02", QStringLiteral("\u266A"), true);
    btnLive = button(this, "btnLive", QStringLiteral("Live"), true);
    SetCaptionKey(btnLive, "btnLive");
    // Space must step the set, never release the button.
    btnLive->setFocusPolicy(Qt::NoFocus);

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    lblLive = new QLabel(this);
    lblLive->setObjectName(QStringLiteral("lblLive"));

    auto *top = new QHBoxLayout;
    top->addWidget(GBx2, 3);
    for (QToolButton *b : {btnLadd, btnLmod, btnLdel, btnPrint, btnSongbook, btnExcel, sbtnWeb2, sbM02, btnLive})
        top->addWidget(b);

    DBGrid2 = new DataGrid(texts(), QStringLiteral("DBGrid2"), this);
    DBGrid2->setDataset(Dset2);
    DBGrid2->setColumns(PlaylistOps::gridColumns(), QStringLiteral("id"));
    DBGrid2->setInactiveField(QStringLiteral("Active"), QStringLiteral("Active"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid2, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label3, 1);
    bottom->addWidget(lblLive);
    layout->addLayout(bottom);

    // LiveMode filters DBGrid2's keys and follows its selection model, so it sees every row
    // change, including those the page makes.
    m_live = new LiveMode(context, DBGrid2, btnLive, lblLive, this);
    connect(sbtnWeb2, &QToolButton::clicked, this, &ListsPage::sbtnWeb2Click);
    connect(btnPrint, &QToolButton::clicked, this, &ListsPage::btnPrintClick);
    connect(btnSongbook, &QToolButton::clicked, this, &ListsPage::btnSongbookClick);
    connect(actSongbookTwoColumns, &QAction::triggered, this, &ListsPage::actSongbookTwoColumnsClick);
    connect(btnExcel, &QToolButton::clicked, this, &ListsPage::btnExcelClick);
    connect(btnLadd, &QToolButton::clicked, this, &ListsPage::btnLaddClick);
    connect(btnLmod, &QToolButton::clicked, this, &ListsPage::btnLmodClick);
    connect(btnLdel, &QToolButton::clicked, this, &ListsPage::btnLdelClick);
    connect(sbM02, &QToolButton::clicked, this, &ListsPage::sbM02Click);
    // Every change of the grid's current row also reaches the metronome handling through
    // Dset2AfterScroll.
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ListsPage::Dset2AfterScroll);
    connect(cb2, &QComboBox::currentIndexChanged, this, [this] { cb2Change(); });
    emptiedWithoutBand({Dset2, cb2, Label3});

    setEditControls({btnLadd, btnLmod, btnLdel, nullptr, DBGrid2, btnPrint});
    // The hint over the grid shows only while cb2 holds no playlist. Its button takes the same
    // path as a click on btnLadd.
    makeEmptyHint(DBGrid2, "emptyHintList", "hintNoPlaylist",
                  {{"btnHintNewList", "hintNewPlaylist", [this] { btnLadd->click(); }}},
                  [this] { return cb2->count() == 0; });
}

ListsPage::~ListsPage() = default;

void ListsPage::loadPlaylistList()
{
    // Without a band there is nothing to list (the last band may just have gone).
    ComboList::fill(cb2, context().hasBand() ? PlaylistOps::list(context().db(), context().CurrentBandId(),
                                                                 texts().Text(QStringLiteral("dateFormat")))
                                             : TDBList());
    {
        // Blocked so that setting the index does not run cb2Change and reload the grid here.
        const QSignalBlocker block(cb2);
        const int ix = context().settings().readInt(QStringLiteral("ixList"), 0);
        // The stored index is used only when it is in range. For example, ixList 5 with three
        // playlists selects 0, and an empty box selects -1.
        cb2->setCurrentIndex(ix >= 0 && ix < cb2->count() ? ix : (cb2->count() > 0 ? 0 : -1));
    }
    // An empty box makes no playlist current (-1), so nothing from before stays selected.
    context().selectProgramme(cb2->count() > 0 ? ComboList::selectedId(cb2).toInt() : -1);
    // With no band left no refresh comes: nothing of the old band may stay on show.
    if (!context().hasBand()) {
        Dset2->close();
        Label3->clear();
    }
}

void ListsPage::selectFirstPlaylist()
{
    {
        const QSignalBlocker block(cb2);
        cb2->setCurrentIndex(cb2->count() > 0 ? 0 : -1);
    }
    context().selectProgramme(cb2->count() > 0 ? ComboList::selectedId(cb2).toInt() : -1);
    // The grid on show follows the box.
    if (isVisible() && context().hasBand())
        cb2Change();
}

void ListsPage::reloadPlaylistList(int programmeId)
{
    ComboList::fill(cb2, PlaylistOps::list(context().db(), context().CurrentBandId(),
                                           texts().Text(QStringLiteral("dateFormat"))));
    const QSignalBlocker block(cb2);
    const int ix = ComboList::indexOfId(cb2, QString::number(programmeId));
    // An id that is no longer in the box, such as a deleted playlist, falls back to the first
    // entry. An empty box gets -1.
    cb2->setCurrentIndex(ix >= 0 ? ix : (cb2->count() > 0 ? 0 : -1));
    // A non-empty box leaves the current programme to cb2Change. Each caller shown here reaches it
    // through refresh right after.
    if (cb2->count() == 0)
        context().selectProgramme(-1);
}

bool ListsPage::refresh()
{
    // Also with no playlist: the grid and the summary must not keep another band's.
    cb2Change();
    // True only when the reopen succeeded. The page reports whether it has data to show.
    return Dset2->isOpen();
}

void ListsPage::cb2Change()
{
    // The grid's moves while it reloads are no steps of the set.
    m_live->beforeReload();
    // The guard runs afterReload on every way out of this method. This pairs it with beforeReload
    // and keeps LiveMode's quiet counter balanced.
    const auto reloaded = qScopeGuard([this] { m_live->afterReload(); });
    if (cb2->count() > 0) {
        context().selectProgramme(ComboList::selectedId(cb2).toInt());
        const Result r =
            PlaylistOps::select(context().db(), context().CurrentBandId(), context().CurrentProgrammeId());
        // A failure is reported, but the grid below is still reloaded.
        if (!r.ok())
            showEngineError(r.error);
    }
    // This also runs with an empty box. The paths shown that empty cb2 first set the current
    // programme to -1.
    Dset2->close();
    Dset2->setParams(PlaylistOps::datasetParams(context().CurrentBandId(), context().CurrentProgrammeId(),
                                                context().CurrentRepcfgId()));
    if (reopen(Dset2))
        setSummary();
    else
        Label3->clear();
    // Written through only when it changes: every write waits for the disk.
    Settings &settings = context().settings();
    // The values are compared as text. A missing setting reads as an empty string, which never
    // equals a number, so the first visit always writes it.
    if (settings.readString(QStringLiteral("ixList"), QString()) != QString::number(cb2->currentIndex()))
        settings.writeInt(QStringLiteral("ixList"), cb2->currentIndex());
}

void ListsPage::setSummary()
{
    // An empty playlist has no summary. The label is cleared instead of showing 0 songs.
    if (Dset2->recordCount() == 0) {
        Label3->clear();
        return;
    }
    QStringList durations;
    for (int row = 0; row < Dset2->recordCount(); ++row)
        durations << Dset2->value(row, QStringLiteral("duration")).toString();
    // Sums the text durations of all rows into hours and minutes. Each value it could not read is
    // logged by itself.
    const PlaylistOps::RunningTime time = PlaylistOps::sumDurations(durations);
    for (const QString &bad : time.unreadable)
        context().log().AddLine(QStringLiteral("GetSonglistSongsDuration error:") + bad);
    // When reached from cb2Change, this runs inside LiveMode's quiet span, so moving to the first
    // row is not taken as a live step.
    DBGrid2->setCurrentRecord(0);
    // Songs are counted from the entries themselves, so those the grid cannot show count too.
    const int songs = PlaylistOps::songCount(context().db(), context().CurrentProgrammeId());
    // The running time is compared in whole minutes. For example, 1 h 35 min gives 95, which is
    // weighed against the playlist's target.
    const SetLength::Comparison target =
        SetLength::compare(time.hours * 60 + time.minutes, SetLength::target(context().db(), context().CurrentProgrammeId()), texts());
    // The comparison text appears in parentheses only when it is non-empty.
    Label3->setText(QString::number(songs) + QStringLiteral(" songs. Duration (h:mm): ") + time.plain()
                    + QLatin1Char(' ') + (target.text.isEmpty() ? QString() : QStringLiteral("(") + target.text + QLatin1Char(')')));
    // Red only when the set runs over its target. Otherwise the style is reset, so an earlier red
    // does not remain.
    Label3->setStyleSheet(target.over ? QStringLiteral("color: red") : QString());
}

bool ListsPage::hasRows() const
{
    return Dset2->isOpen() && Dset2->recordCount() > 0;
}

void ListsPage::entered()
{
    DBGrid2->setFocus();
}

void ListsPage::left()
{
    // Clicking, rather than just unchecking, stops the metronome through the same path a user
    // click takes.
    if (sbM02->isChecked())
        sbM02->click();
}

void ListsPage::btnPrintClick()
{
    // Nothing to print without rows.
    if (!Dset2->isOpen() || Dset2->recordCount() == 0)
        return;
    PlaylistReport::Data data;
    data.band = ExportQueries::bandName(context().db(), context().CurrentBandId());
    data.listName = cb2->currentText();
    data.rows = PlaylistReport::rowsOf(*Dset2); // as the grid shows them, sorted or not
    data.timing = PlaylistReport::timingOf(context().db(), *Dset2, context().CurrentProgrammeId(), texts());
    PrintPreview::show(this, texts(), data);
}

void ListsPage::btnSongbookClick()
{
    // Zero columns lets each song use the layout its lyrics ask for. The menu action passes 2 to
    // force two columns.
    writeSongbook(0);
}

void ListsPage::actSongbookTwoColumnsClick()
{
    writeSongbook(2);
}

void ListsPage::writeSongbook(int columns)
{
    if (!Dset2->isOpen() || Dset2->recordCount() == 0)
        return;
    const QString path = Pickers::saveFile(this, texts().Text("songbook"),
                                           SafeFileName(cb2->currentText()) + QStringLiteral(".pdf"),
                                           QStringLiteral("PDF (*.pdf)"));
    // An empty path means the user cancelled the file dialog.
    if (path.isEmpty())
        return;
    const QString error = Songbook::write(context().db(), context().CurrentBandId(), context().CurrentProgrammeId(),
                                          context().CurrentRepcfgId(), context().settings(), texts(),
                                          cb2->currentText(), path, Lyrics::SongbookOptions{columns});
    // A non-empty string is the failure message. In that case the file is not opened.
    if (!error.isEmpty()) {
        Messages::error(this, texts(), error);
        return;
    }
    // The finished PDF is opened through the desktop's handler for file URLs.
    Shell::open(QUrl::fromLocalFile(path).toString());
}

void ListsPage::btnExcelClick()
{
    if (!Dset2->isOpen() || Dset2->recordCount() == 0)
        return;
    // The workbook is filled from its own dataset, which PlaylistExport opens, not from the grid's
    // Dset2.
    TDataset rows(context().db());
    if (!PlaylistExport::openPlaylist(rows, context().CurrentBandId(), context().CurrentProgrammeId(),
                                     context().CurrentRepcfgId())) {
        showEngineError(rows.lastError());
        return;
    }
    exportWorkbook(rows, cb2->currentText(), QStringLiteral("Lista"), cb2->currentText());
}

void ListsPage::sbtnWeb2Click()
{
    openCurrentLink(DBGrid2, sbtnWeb2);
}

void ListsPage::btnLaddClick()
{
    if (!context().hasBand())
        return;
    TDBList playlists;
    // The editor receives every playlist currently in cb2, with its text and id.
    for (int i = 0; i < cb2->count(); ++i)
        playlists.append(TDBObjlist{cb2->itemText(i), cb2->itemData(i), cb2->itemText(i), QString()});
    m_frmList->prepareCreate(context().CurrentBandId(), playlists);
    if (m_frmList->exec() == QDialog::Accepted) {
        int id = -1;
        // On success, save writes the new playlist's id into `id`.
        const Result r = m_frmList->draft().save(&id);
        // Refused means a playlist with the same identity already exists, so the listExists
        // message is shown.
        if (r.outcome == Result::Refused)
            Messages::error(this, texts(), texts().Text(QStringLiteral("listExists")));
        else if (!r.ok())
            showEngineError(r.error);
        else
            reloadPlaylistList(id); // the new playlist is the one shown
    }
    // Runs also after a cancel or a failure, so the grid and summary always match cb2.
    refresh();
    DBGrid2->setFocus();
}

void ListsPage::btnLmodClick()
{
    if (!hasRows())
        return;
    // The row is remembered so the cursor can come back to it after the reload.
    const int row = DBGrid2->currentRecord();
    const int programmeId = context().CurrentProgrammeId();
    m_frmList->prepareEdit(context().CurrentBandId(), programmeId);
    if (m_frmList->exec() == QDialog::Accepted) {
        // Only what changed is written; an unchanged playlist is not written at all.
        const Result r = m_frmList->draft().save();
        if (r.outcome == Result::Refused) {
            Messages::error(this, texts(), texts().Text(QStringLiteral("listExists")));
        } else if (!r.ok()) {
            context().log().AddLine(QStringLiteral("Error: (Lmod.onclick) Exception: ") + r.error);
            showEngineError(r.error);
        } else {
            // A new date may move it in the list; it stays the one shown.
            reloadPlaylistList(programmeId);
        }
    }
    refresh();
    // Checked because the reloaded playlist may now have fewer rows than the remembered one.
    if (row >= 0 && row < Dset2->recordCount())
        DBGrid2->setCurrentRecord(row);
    DBGrid2->setFocus();
}

void ListsPage::btnLdelClick()
{
    if (!hasRows())
        return;
    if (!Messages::confirm(this, texts(), texts().Text(QStringLiteral("listDelConfirm"))))
        return;
    // The current programme is removed. Even if this fails, the list is reloaded below.
    const Result r = PlaylistOps::remove(context().db(), context().CurrentProgrammeId());
    if (!r.ok())
        showEngineError(r.error);
    // Passing -1 makes the first remaining playlist the shown one.
    reloadPlaylistList(-1);
    refresh();
}

void ListsPage::sbM02Click()
{
    // The metronome may still be null until setMetronome is called. MetronomeButtons handles the
    // button and grid from here.
    MetronomeButtons::click(m_metronome, sbM02, DBGrid2);
}

void ListsPage::Dset2AfterScroll()
{
    MetronomeButtons::rowChanged(m_metronome, sbM02, DBGrid2, this);
}
