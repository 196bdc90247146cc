// SPDX-License-Identifier: MIT
#include "catalogue/ui/SongsPage.h"

#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "widgets/Messages.h"
#include "widgets/PageWidgets.h"
#include "widgets/Pickers.h"
#include "base/texts/Texts.h"
#include "catalogue/SongTransfer.h"
#include "catalogue/ui/TfrmSongImport.h"
#include "context/AppContext.h"
#include "base/texts/Texts.h"
#include "catalogue/ArtistOps.h"
#include "catalogue/SongOps.h"
#include "catalogue/ui/TfrmSong.h"
#include "store/OutputFile.h"
#include "store/TDataset.h"

#include <QComboBox>
#include <QDir>
#include <QSignalBlocker>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

SongsPage::SongsPage(AppContext &context, TfrmSong &songDialog, QWidget *parent)
    : PageBase(context, QStringLiteral("tsSong"), parent), m_songDialog(songDialog)
{
    using namespace PageWidgets;
    // The dataset is created before the grid, because setDataset below binds the grid to it.
    Dset0 = new TDataset(context.db(), this);
    Dset0->setObjectName(QStringLiteral("Dset0"));
    Dset0->setSql(SongOps::datasetSql());

    GroupBox2 = group(this, "GroupBox2", QStringLiteral("Search for song:"));
    cbSearch = dropDown(GroupBox2, "cbSearch");
    // The order matters: index 0 searches by code and index 1 by title, as edSSKeyUp reads it.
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

    const EditButtons edit = editButtons(this, "btnDAdd", "btnDmod", "btnDDel");
    btnDAdd = edit.add;
    btnDmod = edit.mod;
    btnDDel = edit.del;
    btnAllDel = button(this, "btnAllDel", QStringLiteral("\u2715"));
    sbtnWeb = button(this, "sbtnWeb", QStringLiteral("\u2197"), true);

    auto *top = new QHBoxLayout;
    top->addWidget(GroupBox2, 2);
    top->addWidget(GroupBox6, 2);
    for (QToolButton *b : {btnDAdd, btnDmod, btnDDel, btnAllDel, sbtnWeb})
        top->addWidget(b);

    DBGrid0 = new DataGrid(texts(), QStringLiteral("DBGrid0"), this);
    DBGrid0->setDataset(Dset0);
    DBGrid0->setColumns(SongOps::gridColumns());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid0, 1);

    // The import dialog is created once, with this page as its parent, and reused for every
    // import.
    frmSongImport = new TfrmSongImport(texts(), this);

    connect(sbtnWeb, &QToolButton::clicked, this, &SongsPage::sbtnWebClick);
    // Only a choice made by the user runs the handlers, not a refill.
    connect(cbSfilter, &QComboBox::activated, this, &SongsPage::cbSfilterChange);
    connect(cbSearch, &QComboBox::activated, this, &SongsPage::cbSearchChange);
    // edSS is watched for key releases, which run the search. cbSfilter is watched so that the
    // artist list is loaded when the user first reaches for the box.
    edSS->installEventFilter(this);
    cbSfilter->installEventFilter(this);
    connect(btnDAdd, &QToolButton::clicked, this, &SongsPage::btnDAddClick);
    connect(btnDmod, &QToolButton::clicked, this, &SongsPage::btnDmodClick);
    connect(btnDDel, &QToolButton::clicked, this, &SongsPage::btnDDelClick);
    connect(btnAllDel, &QToolButton::clicked, this, &SongsPage::btnAllDelClick);
    // Ctrl+Enter in the grid checks the link button and then opens the link, as a click on that
    // button would.
    connect(DBGrid0, &DataGrid::ctrlEnterReleased, this, [this] {
        sbtnWeb->setChecked(true);
        sbtnWebClick();
    });

    setEditControls({btnDAdd, btnDmod, btnDDel, edSS, DBGrid0});
    // No song yet: add one or import a file; without a band the leader's first step is one.
    // A filter that hides every song is no empty catalogue.
    makeEmptyHint(DBGrid0, "emptyHintSongs", "hintNoSongs",
                  {{"btnHintAddSong", "hintAddSong", [this] { btnDAdd->click(); }},
                   {"btnHintImportSongs", "importSongs", [this] { importSongs(); }}},
                  [this] { return DBGrid0->model()->rowCount() == 0 && !Dset0->filtered(); });
}

bool SongsPage::refresh()
{
    // When the dataset cannot be reopened, the filter box and the filter are left as they were.
    if (!reopen(Dset0))
        return false;
    // The box always says what the grid shows: a filtered grid keeps its artist
    // selected, and a filter on an artist that is gone is switched off. Until
    // the user reaches for the box it holds only "*" and that artist.
    const QString artist = Dset0->filtered() ? Dset0->filterValue().toString() : QString();
    // Keeping the filter needs a real artist name that still exists in the database. "*" or an
    // empty value switches it off.
    const bool keep = !artist.isEmpty() && artist != QLatin1String("*") && ArtistOps::exists(context().db(), artist);
    if (!keep)
        Dset0->setFiltered(false);
    // The "*" entry carries the id -1 and always sits at index 0.
    TDBList shown{TDBObjlist{QStringLiteral("*"), QVariant(-1), QVariant(QStringLiteral("*")), QString()}};
    if (keep)
        shown << TDBObjlist{artist, QVariant(), QVariant(artist), QString()};
    ComboList::fill(cbSfilter, shown);
    // No blocker is needed here, because cbSfilterChange is connected to activated, which a
    // programmatic selection does not emit.
    cbSfilter->setCurrentIndex(keep ? 1 : 0);
    // Cleared so that the next reach for the box fetches the full artist list again.
    m_artistsLoaded = false;
    return true;
}

void SongsPage::loadArtists()
{
    // The flag makes the full load happen once per refresh, however many mouse, key, wheel or
    // focus events arrive.
    if (m_artistsLoaded)
        return;
    m_artistsLoaded = true;
    const QString current = cbSfilter->currentText();
    ComboList::fill(cbSfilter, ArtistOps::list(context().db(), QStringLiteral("*")));
    const QSignalBlocker block(cbSfilter);
    // The previous text is looked up in the new list. When it is not found, findText gives -1,
    // which is raised to 0 ("*").
    cbSfilter->setCurrentIndex(std::max(0, cbSfilter->findText(current)));
}

void SongsPage::entered()
{
    DBGrid0->setFocus();
    // Pairs with keepPosition in left(), so the grid returns to the row it was on when the page
    // was last left.
    DBGrid0->returnToPosition();
}

void SongsPage::left()
{
    DBGrid0->keepPosition();
}

void SongsPage::sbtnWebClick()
{
    openCurrentLink(DBGrid0, sbtnWeb);
}

void SongsPage::cbSfilterChange()
{
    // The filter is switched off first, so choosing "*" (index 0) shows every song.
    Dset0->setFiltered(false);
    if (cbSfilter->currentIndex() > 0) {
        // The filter matches the artist's displayed text against the "name" field.
        Dset0->setFilter(QStringLiteral("name"), cbSfilter->currentText());
        Dset0->setFiltered(true);
    }
    DBGrid0->setFocus();
}

void SongsPage::edSSKeyUp(int key)
{
    // Only Return or Enter starts a search; other key releases are ignored.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    const QString text = edSS->text();
    QString code = text;
    // In title mode the text is turned into a song code, and an empty result means no match. In
    // code mode the text itself is used as the id.
    if (cbSearch->currentIndex() == 1)
        code = SongOps::findTitle(context().db(), text);
    // A song hidden by the artist filter is not found.
    if (!code.isEmpty() && DBGrid0->locate(QStringLiteral("id"), code))
        DBGrid0->setFocus();
    // The text is selected so the next entry replaces it.
    edSS->selectAll();
}

void SongsPage::cbSearchChange()
{
    edSS->setFocus();
}

bool SongsPage::eventFilter(QObject *watched, QEvent *event)
{
    // Events are only observed, never consumed: every event still goes on to the base filter.
    if (watched == edSS && event->type() == QEvent::KeyRelease)
        edSSKeyUp(static_cast<QKeyEvent *>(event)->key());
    if (watched == cbSfilter) {
        switch (event->type()) {
        // Any of these ways of reaching the box loads the full artist list before the user can
        // pick from it.
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::FocusIn:
            loadArtists();
            break;
        default:
            break;
        }
    }
    return PageBase::eventFilter(watched, event);
}

void SongsPage::btnDAddClick()
{
    // The current song id is saved so the grid can return to it after the refresh. It is invalid
    // when the grid is empty, and then no locate is done.
    const QVariant bookmark = DBGrid0->currentValue(QStringLiteral("id"));
    m_songDialog.prepareAdd();
    if (m_songDialog.exec() == QDialog::Accepted) {
        // A title the artist already has is refused without a word.
        SongOps::addSong(context().db(), m_songDialog.input());
    }
    // The refresh runs even when the dialog is cancelled, which also puts the filter box back to
    // its short, not-yet-loaded list.
    refresh();
    if (bookmark.isValid())
        DBGrid0->locate(QStringLiteral("id"), bookmark);
    DBGrid0->setFocus();
}

void SongsPage::btnDmodClick()
{
    if (!Dset0->isOpen() || Dset0->recordCount() == 0)
        return;
    // With no current row, the first row is used.
    const int row = qMax(0, DBGrid0->currentRecord());
    const int oldCode = Dset0->value(row, QStringLiteral("ID")).toInt();
    // The bookmark starts as the old code and follows the new code only when the edit succeeds,
    // because the code itself can be changed.
    QVariant bookmark = oldCode;
    TfrmSong *dialog = &m_songDialog;
    dialog->prepareEdit(oldCode, Dset0->value(row, QStringLiteral("title")).toString(),
                        Dset0->value(row, QStringLiteral("LINK")).toString(),
                        Dset0->value(row, QStringLiteral("DURATION")).toString(),
                        Dset0->value(row, QStringLiteral("name")).toString(),
                        SongOps::lyricsOf(context().db(), oldCode));
    if (dialog->exec() == QDialog::Accepted) {
        const SongInput song = dialog->input();
        const Result r = SongOps::editSong(context().db(), oldCode, song);
        if (r.ok())
            bookmark = song.code;
        else
            showEngineError(r.error);
    }
    refresh();
    DBGrid0->locate(QStringLiteral("id"), bookmark);
    DBGrid0->setFocus();
}

void SongsPage::btnDDelClick()
{
    if (!Dset0->isOpen() || Dset0->recordCount() == 0)
        return;
    if (Messages::confirm(this, texts(), texts().Text(QStringLiteral("delSongConfirm_")))) {
        const int row = qMax(0, DBGrid0->currentRecord());
        const Result r = SongOps::deleteSong(context().db(), Dset0->value(row, QStringLiteral("id")).toInt());
        // A refused deletion shows its own message and leaves the grid as it was.
        if (r.outcome == Result::Refused) {
            Messages::error(this, texts(), texts().Text(QStringLiteral("delSongDenied")));
        } else {
            if (!r.ok())
                showEngineError(r.error);
            reopen(Dset0);
            // A programmatic selection does not run cbSfilterChange, so the filter is switched off
            // by hand on the next line.
            cbSfilter->setCurrentIndex(cbSfilter->count() > 0 ? 0 : -1);
            Dset0->setFiltered(false); // the box shows "*", so the grid shows every song
        }
    }
    DBGrid0->setFocus();
}

void SongsPage::btnAllDelClick()
{
    if (!Dset0->isOpen() || Dset0->recordCount() == 0)
        return;
    if (!Messages::confirm(this, texts(), texts().Text(QStringLiteral("delAllSongConfirm"))))
        return;
    // Only songs outside the repertoire are deleted, so rows can remain afterwards.
    const Result r = SongOps::deleteAllOutsideRepertoire(context().db());
    if (!r.ok())
        showEngineError(r.error);
    reopen(Dset0);
    // When no song is left, the filter box is emptied and the filter is switched off.
    if (Dset0->recordCount() == 0) {
        cbSfilter->clear();
        Dset0->setFiltered(false);
    }
}

void SongsPage::importSongs()
{
    const QString path = Pickers::openFile(this, texts().Text("importSongsTitle"),
                                           QStringLiteral("CSV, Excel (*.csv *.xlsx);;CSV (*.csv);;Excel (*.xlsx)"));
    // An empty path means the file picker was cancelled.
    if (path.isEmpty())
        return;
    // The file is read and checked against the database before anything is written. A failed plan
    // shows its error and changes nothing.
    const SongTransfer::Plan plan = SongTransfer::plan(context().db(), SongTransfer::readFile(path));
    if (!plan.ok()) {
        Messages::error(this, texts(), plan.error);
        return;
    }
    frmSongImport->setPlan(QDir::toNativeSeparators(path), plan);
    if (frmSongImport->exec() != QDialog::Accepted)
        return;
    // Whether refused rows are skipped is taken from the choice made in the preview dialog.
    const SongTransfer::Applied result = SongTransfer::apply(context().db(), plan, frmSongImport->skipRefused());
    if (!result.ok()) {
        showEngineError(result.error);
        return;
    }
    refresh();
    // The four counts fill the text's placeholders in this order: added, new artists, skipped,
    // refused.
    Messages::information(this, texts(), texts().Text("importSongsDone")
                                    .arg(result.added)
                                    .arg(result.newArtists)
                                    .arg(result.skipped)
                                    .arg(result.refused));
}

void SongsPage::exportSongs()
{
    // The dialog title is the "exportSongs" text with the ellipsis character removed.
    const QString path = Pickers::saveFile(this, texts().Text("exportSongs").remove(QChar(0x2026)),
                                           QStringLiteral("songs.csv"), QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    QByteArray csv;
    QString error;
    // The whole CSV is built in memory first, so a database error stops the export before any file
    // is touched.
    if (!SongTransfer::exportCsv(context().db(), csv, &error)) {
        showEngineError(error);
        return;
    }
    // OutputFile::write returns an error text; an empty text means success.
    error = OutputFile::write(path, csv);
    if (!error.isEmpty()) {
        Messages::error(this, texts(), error);
        return;
    }
    Messages::information(this, texts(), texts().Text(QStringLiteral("fileFound")) + QLatin1Char('"')
                                    + QDir::toNativeSeparators(path) + QLatin1Char('"'));
}
