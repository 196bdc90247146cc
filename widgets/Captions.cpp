// SPDX-License-Identifier: MIT
#include "widgets/Captions.h"

#include "widgets/DataGrid.h"
#include "base/Settings.h"
#include "base/texts/Texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QWidget>

namespace {

// Puts catalogue texts onto windows after their widgets exist. ApplyCaptions matches the window's
// objectName against a static table of entries. It finds each named child and hands it to apply,
// which sets a window title, caption, tooltip, combo items, grid column titles, memo text or radio
// items, depending on the entry's Prop. A second pass then covers any control that SetCaptionKey
// has tagged with a key of its own. Settings is read only to choose the selected radio item.
enum class Prop { Caption, Hint, Items, Columns, WindowTitle, Memo, RadioItems };

struct Entry
{
    // Compared with the window's objectName, so a window whose name is missing from the table
    // receives nothing from the first pass.
    const char *window;
    const char *object; // empty: the window itself
    // Chooses the branch in apply and how keys is read.
    Prop prop;
    // Unused for Prop::Columns, whose titles come from the grid itself.
    const char *keys; // comma-separated for item lists and column titles
    // Only Caption entries use this; it appends ':' after the looked-up text.
    bool colon = false;
};

// Which catalogue entry each window shows where.
const Entry Table[] = {
    // Main window: pages, page buttons, menus.
    {"Form1", "tsSong", Prop::Caption, "ptSongs"},
    {"Form1", "tsRep", Prop::Caption, "ptRep"},
    {"Form1", "tsList", Prop::Caption, "ptPlaylist"},
    {"Form1", "tsprofil", Prop::Caption, "ptProfiles"},
    {"Form1", "tsSetting", Prop::Caption, "ptSettings"},
    {"Form1", "sbSong", Prop::Hint, "ptSongs"},
    {"Form1", "sbRep", Prop::Hint, "ptRep"},
    {"Form1", "sbList", Prop::Hint, "ptPlaylist"},
    {"Form1", "sbProfile", Prop::Hint, "ptProfiles"},
    {"Form1", "sbSetting", Prop::Hint, "ptSettings"},
    {"Form1", "mnFile", Prop::Caption, "mnFile"},
    {"Form1", "Kilps1", Prop::Caption, "mnExit"},
    {"Form1", "mnView", Prop::Caption, "mnView"},
    {"Form1", "mnSongs", Prop::Caption, "ptSongs"},
    {"Form1", "mnRep", Prop::Caption, "ptRep"},
    {"Form1", "mnLists", Prop::Caption, "ptPlaylist"},
    {"Form1", "mProfiles", Prop::Caption, "ptProfiles"},
    {"Form1", "mSettings", Prop::Caption, "ptSettings"},
    {"Form1", "mnAbout", Prop::Caption, "mnAbout"},
    {"Form1", "mnEdit", Prop::Caption, "mnEdit"},
    {"Form1", "mnAdd", Prop::Caption, "mnAdd"},
    {"Form1", "mnModify", Prop::Caption, "mnModify"},
    {"Form1", "mnDelete", Prop::Caption, "mnDelete"},
    {"Form1", "mnFind", Prop::Caption, "mnFind"},
    {"Form1", "mnPrintPlaylist", Prop::Caption, "mnPrintPlaylist"},
    // Songs page.
    {"Form1", "GroupBox2", Prop::Caption, "gbCaption2"},
    {"Form1", "GroupBox6", Prop::Caption, "gbCaption6"},
    {"Form1", "cbSearch", Prop::Items, "cbSearchCode,cbSearchtitle"},
    {"Form1", "btnDAdd", Prop::Hint, "hntAddSong"},
    {"Form1", "btnDmod", Prop::Hint, "hntModSong"},
    {"Form1", "btnDDel", Prop::Hint, "hntDelSong"},
    {"Form1", "sbtnWeb", Prop::Hint, "hntViewWeblink"},
    {"Form1", "btnAllDel", Prop::Hint, "hntDelAllSongConfirm"},
    {"Form1", "DBGrid0", Prop::Columns, ""},
    // Repertoire page.
    {"Form1", "GroupBox3", Prop::Caption, "gbCaption2"},
    {"Form1", "GroupBox4", Prop::Caption, "gbCaption3"},
    {"Form1", "GroupBox9", Prop::Caption, "delRepcfgTitle"},
    {"Form1", "cbSearch2", Prop::Items, "cbSearchCode,cbSearchtitle"},
    {"Form1", "btnRadd", Prop::Hint, "hntAddRep"},
    {"Form1", "btnRmod", Prop::Hint, "hntModSong"},
    {"Form1", "btnRDel", Prop::Hint, "hntDelSong"},
    {"Form1", "btnRExcel", Prop::Hint, "hntExcel"},
    {"Form1", "sbtnWeb1", Prop::Hint, "hntViewWeblink"},
    {"Form1", "sbM01", Prop::Hint, "hntMetronome"},
    {"Form1", "btncadd", Prop::Hint, "hntRepcfgAdd"},
    {"Form1", "btncmod", Prop::Hint, "hntRepcfgMod"},
    {"Form1", "btncdel", Prop::Hint, "delRepcfgConfirm"},
    {"Form1", "dbGrid1", Prop::Columns, ""},
    // Playlists page.
    {"Form1", "btnLadd", Prop::Hint, "hntNewPlaylist"},
    {"Form1", "btnLmod", Prop::Hint, "hntModPlaylist"},
    {"Form1", "btnLdel", Prop::Hint, "hntDelPlaylist"},
    {"Form1", "btnPrint", Prop::Hint, "hntPrintPlaylist"},
    {"Form1", "btnSongbook", Prop::Hint, "hntSongbook"},
    {"Form1", "btnExcel", Prop::Hint, "hntExcel"},
    {"Form1", "sbtnWeb2", Prop::Hint, "hntViewWeblink"},
    {"Form1", "sbM02", Prop::Hint, "hntMetronome"},
    {"Form1", "btnLive", Prop::Hint, "hntLive"},
    {"Form1", "mnStage", Prop::Caption, "mnStage"},
    {"Form1", "actServeStage", Prop::Caption, "actServeStage"},
    {"Form1", "actStageJoin", Prop::Caption, "actStageJoin"},
    {"Form1", "GBx2", Prop::Caption, "cbSearchtitle", true},
    {"Form1", "DBGrid2", Prop::Columns, ""},
    // Profiles page.
    {"Form1", "GroupBox12", Prop::Caption, "name", true},
    {"Form1", "btnPadd", Prop::Hint, "hntAddProfile"},
    {"Form1", "btnPmod", Prop::Hint, "hntModProfile"},
    {"Form1", "btnPdel", Prop::Hint, "hntDelProfile"},
    {"Form1", "btnPExcel", Prop::Hint, "hntExcel"},
    {"Form1", "DBGrid6", Prop::Columns, ""},
    // Settings page.
    {"Form1", "GroupBox5", Prop::Caption, "gbCaption5)"},
    {"Form1", "GroupBox11", Prop::Caption, "gbCaption1)"},
    {"Form1", "btnBandAdd", Prop::Hint, "hntAddBand"},
    {"Form1", "btnBandMod", Prop::Hint, "hntModBand"},
    {"Form1", "btnBandDel", Prop::Hint, "hntDelBand"},
    {"Form1", "btnTagAdd", Prop::Hint, "hntNewMember"},
    {"Form1", "btnTagMod", Prop::Hint, "hntModMember"},
    {"Form1", "btnTagDelete", Prop::Hint, "hntDelMember"},
    {"Form1", "btnDeviceAdd", Prop::Hint, "hntDeviceAdd"},
    {"Form1", "btnDeviceMod", Prop::Hint, "hntDeviceMod"},
    {"Form1", "btnDeviceDel", Prop::Hint, "hntDeviceDel"},
    {"Form1", "btnSmetronome", Prop::Hint, "hntMetronomeSetup"},
    {"Form1", "btnImp", Prop::Hint, "hntImport"},
    {"Form1", "btnExp", Prop::Hint, "hntExport"},
    {"Form1", "GroupBox1", Prop::Caption, "hntGbCaption1"},
    {"Form1", "GroupBox7", Prop::Caption, "ptSettings", true},
    {"Form1", "DBGrid4_A", Prop::Columns, ""},
    {"Form1", "GroupBox8", Prop::Caption, "captDevice", true},
    {"Form1", "GroupBox10", Prop::Caption, "gbxKeyNoteTitle", true},
    {"Form1", "rbKeynoteEn", Prop::Caption, "rbKeyNoteEn"},
    {"Form1", "rbKeyNoteGer", Prop::Caption, "rbKeyNoteGer"},

    {"frmSong", "Label4", Prop::Caption, "cbSearchCode", true},
    {"frmSong", "Label6", Prop::Caption, "cbSearchtitle", true},
    {"frmSong", "Label1", Prop::Caption, "colArtist", true},
    {"frmSong", "Label7", Prop::Caption, "coldur", true},
    {"frmSong", "btnID", Prop::Hint, "hntChechk"},
    {"frmSong", "btnAdd", Prop::Hint, "hntArtitstAdd"},
    {"frmSong", "btnMod", Prop::Hint, "hntArtitstMod"},
    {"frmSong", "btnDel", Prop::Hint, "hntArtitstDel"},
    {"frmSong", "btnOk", Prop::Caption, "ok"},
    {"frmSong", "btnCancel", Prop::Caption, "cancel"},

    {"frmName", "Label6", Prop::Caption, "name", true},
    {"frmName", "btnOk", Prop::Caption, "ok"},
    {"frmName", "btnCancel", Prop::Caption, "cancel"},
    {"frmBandName", "Label6", Prop::Caption, "name", true},
    {"frmBandName", "btnOk", Prop::Caption, "ok"},
    {"frmBandName", "btnCancel", Prop::Caption, "cancel"},

    {"frmRep", "Label2", Prop::Caption, "cbSearchtitle", true},
    {"frmRep", "Label7", Prop::Caption, "colGroup", true},
    {"frmRep", "Label3", Prop::Caption, "colSinger", true},
    {"frmRep", "Label1", Prop::Caption, "colKey", true},
    {"frmRep", "Label4", Prop::Caption, "colTempo", true},
    {"frmRep", "Label5", Prop::Caption, "colMeasure", true},
    {"frmRep", "Label6", Prop::Caption, "colInfo", true},
    {"frmRep", "cbActive", Prop::Caption, "active"},
    {"frmRep", "btnAdd", Prop::Hint, "hntGroupAdd"},
    {"frmRep", "btnMod", Prop::Hint, "hntGroupMod"},
    {"frmRep", "btnDel", Prop::Hint, "hntGroupDel"},
    {"frmRep", "btnOk", Prop::Caption, "ok"},
    {"frmRep", "btnCancel", Prop::Caption, "cancel"},

    {"frmList", "GroupBox1", Prop::Caption, "captPerformance"},
    {"frmList", "Label1", Prop::Caption, "cbSearchtitle", true},
    {"frmList", "Label2", Prop::Caption, "captDate", true},
    {"frmList", "Label4", Prop::Caption, "captTime", true},
    {"frmList", "Label5", Prop::Caption, "captload", true},
    {"frmList", "Label3", Prop::Caption, "captloc", true},
    {"frmList", "Label17", Prop::Caption, "ptRep", true},
    {"frmList", "Label22", Prop::Caption, "captSongList", true},
    {"frmList", "btnAdd", Prop::Hint, "hntListAddEvent"},
    {"frmList", "btnMod", Prop::Hint, "hntListModEvent"},
    {"frmList", "btnDel", Prop::Hint, "hntListDelEvent"},
    {"frmList", "btnImport", Prop::Hint, "ok"},
    {"frmList", "sbIn", Prop::Hint, "hntListSongAdd"},
    {"frmList", "sbOut", Prop::Hint, "hntListSongRemove"},
    {"frmList", "sbBreak", Prop::Hint, "hntListBreakAdd"},
    {"frmList", "btnUp", Prop::Hint, "hntListUp"},
    {"frmList", "btnDown", Prop::Hint, "hntListDown"},
    {"frmList", "GroupBox2", Prop::Caption, "gbCaption2"},
    {"frmList", "cbSearch", Prop::Items, "cbSearchCode,cbSearchtitle"},
    {"frmList", "btnOk", Prop::Caption, "ok"},
    {"frmList", "btnCancel", Prop::Caption, "cancel"},

    {"frmProfil", "Label6", Prop::Caption, "captProfilename", true},
    {"frmProfil", "Label1", Prop::Caption, "ptRep", true},
    {"frmProfil", "btnSelectAll", Prop::Hint, "selectall"},
    {"frmProfil", "btnSelectInverse", Prop::Hint, "selectinvert"},
    {"frmProfil", "btnSelectNone", Prop::Hint, "selectnone"},
    {"frmProfil", "btnOk", Prop::Caption, "ok"},
    {"frmProfil", "btnCancel", Prop::Caption, "cancel"},

    {"frmMember", "GroupBox1", Prop::Caption, "name", true},
    {"frmMember", "chbOld", Prop::Caption, "captMemberOld"},
    {"frmMember", "Label1", Prop::Caption, "surname", true},
    {"frmMember", "Label3", Prop::Caption, "familyname", true},
    {"frmMember", "Label2", Prop::Caption, "nickname", true},
    {"frmMember", "btnOk", Prop::Caption, "ok"},
    {"frmMember", "btnCancel", Prop::Caption, "cancel"},

    {"frmDevice", "Label4", Prop::Caption, "name", true},
    {"frmDevice", "Label1", Prop::Caption, "description", true},
    {"frmDevice", "Label2", Prop::Caption, "colMAC", true},
    {"frmDevice", "btnOk", Prop::Caption, "ok"},
    {"frmDevice", "btnCancel", Prop::Caption, "cancel"},

    {"frmMetro", "rgAccBeat", Prop::Caption, "captMeasure"},
    {"frmMetro", "rgAccBeat", Prop::RadioItems, "yes,no"},
    {"frmMetro", "rgSubDiv", Prop::Caption, "captSubdivision"},
    {"frmMetro", "rgSubDiv", Prop::RadioItems, "yes,no"},
    {"frmMetro", "", Prop::WindowTitle, "captMetro"},
    {"frmMetro", "btnOk", Prop::Caption, "close"},

    {"frmXchange", "", Prop::WindowTitle, "captDataEx"},
    {"frmXchange", "rg1", Prop::Caption, "captDatabase", true},
    {"frmXchange", "gbFile", Prop::Caption, "captPath"},
    {"frmXchange", "Label5", Prop::Caption, "captDir", true},
    {"frmXchange", "btnBrowse", Prop::Hint, "hntBrowseDir"},
    {"frmXchange", "gbCloud", Prop::Caption, "captWs"},
    {"frmXchange", "Label3", Prop::Caption, "captWsNS", true},
    {"frmXchange", "Label4", Prop::Caption, "captWsLink", true},
    {"frmXchange", "gbServer", Prop::Caption, "captServer"},
    {"frmXchange", "Label1", Prop::Caption, "captIpAddress", true},
    {"frmXchange", "Label2", Prop::Caption, "captPort", true},
    {"frmXchange", "btnOk", Prop::Caption, "ok"},
    {"frmXchange", "btnCancel", Prop::Caption, "cancel"},

    {"frmAbout", "", Prop::WindowTitle, "captAbout"},
    {"frmAbout", "btnOk", Prop::Caption, "close"},
    {"frmAbout", "Memo1", Prop::Memo, "aboutboxMessage"},
    {"frmAbout", "Label1", Prop::Caption, "aboutboxMessageFurther"},

    {"frmLogin", "", Prop::WindowTitle, "captLogin"},
    {"frmLogin", "Label1", Prop::Caption, "userLogin"},
    {"frmLogin", "Label2", Prop::Caption, "passLogin"},
    {"frmLogin", "Label3", Prop::Caption, "dbLogin"},
    {"frmLogin", "btnOk", Prop::Caption, "ok"},
    {"frmLogin", "btnCancel", Prop::Caption, "cancel"},

    {"frmSavings", "", Prop::WindowTitle, "hntImport"},
    {"frmSavings", "Label1", Prop::Caption, "prevExport"},
    {"frmSavings", "btnOk", Prop::Caption, "ok"},
    {"frmSavings", "btnCancel", Prop::Caption, "cancel"},
};

// Looks each comma-separated key up separately and keeps the order, so "yes,no" yields two texts
// with "yes" at index 0.
QStringList textsOf(const Texts &texts, const char *keys)
{
    QStringList out;
    const QStringList list = QString::fromLatin1(keys).split(QLatin1Char(','));
    for (const QString &k : list)
        out << texts.Text(k);
    return out;
}

// Where a control keeps its own catalogue key.
constexpr const char *CaptionKey = "captionKey";
// Stored as a bool property beside CaptionKey; a control without it reads as false, so no colon is
// added.
constexpr const char *CaptionColon = "captionColon";

// The tab check comes first: a page inside a QTabWidget has no title of its own, so its caption
// must go to its tab. All tab widgets in the window are searched, and the first one holding the
// widget wins. Otherwise the object's type picks the setter. Objects of any other type are left
// unchanged without a warning.
void setCaption(QWidget *window, QObject *obj, const QString &text)
{
    if (auto *w = qobject_cast<QWidget *>(obj)) {
        // A tab sheet's caption is its tab's text.
        for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
            const int i = tabs->indexOf(w);
            if (i >= 0) {
                tabs->setTabText(i, text);
                return;
            }
        }
    }
    if (auto *label = qobject_cast<QLabel *>(obj))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(obj))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(obj))
        group->setTitle(text);
    else if (auto *menu = qobject_cast<QMenu *>(obj))
        menu->setTitle(text);
    else if (auto *action = qobject_cast<QAction *>(obj))
        action->setText(text);
}

// obj is the window itself for entries with an empty object name; WindowTitle always writes to
// window regardless.
void apply(QWidget *window, QObject *obj, const Entry &e, const Texts &texts, Settings *settings)
{
    switch (e.prop) {
    case Prop::WindowTitle:
        window->setWindowTitle(texts.Text(e.keys));
        break;
    case Prop::Caption: {
        QString text = texts.Text(e.keys);
        if (e.colon)
            text += QLatin1Char(':');
        setCaption(window, obj, text);
        break;
    }
    // A hint is a tooltip; objects that are neither widgets nor actions get nothing.
    case Prop::Hint:
        if (auto *w = qobject_cast<QWidget *>(obj))
            w->setToolTip(texts.Text(e.keys));
        else if (auto *a = qobject_cast<QAction *>(obj))
            a->setToolTip(texts.Text(e.keys));
        break;
    case Prop::Items:
        if (auto *combo = qobject_cast<QComboBox *>(obj)) {
            // Blocking signals keeps clear, addItems and setCurrentIndex from running
            // currentIndexChanged handlers while the list is rebuilt; the first item ends up
            // selected.
            const QSignalBlocker block(combo);
            combo->clear();
            combo->addItems(textsOf(texts, e.keys));
            combo->setCurrentIndex(0);
        }
        break;
    case Prop::Columns:
        // The titles' keys are in the grid's column table.
        if (auto *grid = qobject_cast<DataGrid *>(obj))
            grid->applyColumnCaptions(texts);
        break;
    // Texts may hold Windows line breaks; they become single newlines before display.
    case Prop::Memo:
        if (auto *memo = qobject_cast<QPlainTextEdit *>(obj)) {
            QString text = texts.Text(e.keys);
            text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            memo->setPlainText(text);
        }
        break;
    case Prop::RadioItems: {
        // Radio groups offer setItems(QStringList) and setItemIndex(int).
        QMetaObject::invokeMethod(obj, "setItems", Q_ARG(QStringList, textsOf(texts, e.keys)));
        // With null settings only the item texts change and the current selection stays as it was.
        if (settings) {
            // The settings key follows from the object name: rgAccBeat reads accBeat, anything
            // else reads subDiv. A missing value defaults to 1, which with "yes,no" selects "no".
            const QString key = QString::fromLatin1(e.object) == QLatin1String("rgAccBeat")
                                    ? QStringLiteral("accBeat")
                                    : QStringLiteral("subDiv");
            QMetaObject::invokeMethod(obj, "setItemIndex", Q_ARG(int, settings->readInt(key, 1)));
        }
        break;
    }
    }
}

} // namespace

// Safe to call again, for example after a language change, since every setter overwrites the
// previous text.
void ApplyCaptions(QWidget *window, const Texts &texts, Settings *settings)
{
    if (!window)
        return;
    const QString name = window->objectName();
    // A linear scan of the whole table on every call. Entries are applied in table order, so
    // rgAccBeat gets its caption before its radio items. Children that cannot be found are skipped
    // silently.
    for (const Entry &e : Table) {
        if (name != QLatin1String(e.window))
            continue;
        QObject *obj = window;
        if (*e.object) {
            obj = window->findChild<QObject *>(QString::fromLatin1(e.object));
            if (!obj)
                continue;
        }
        apply(window, obj, e, texts, settings);
    }
    // Runs after the table pass, so a control that is both listed and tagged ends up with its
    // tagged text. Only QWidget descendants are visited, so tagged actions are not reached here.
    for (QWidget *control : window->findChildren<QWidget *>()) {
        const QVariant key = control->property(CaptionKey);
        if (!key.isValid())
            continue;
        QString text = texts.Text(key.toString());
        if (control->property(CaptionColon).toBool())
            text += QLatin1Char(':');
        setCaption(window, control, text);
    }
}

// Only records the key and the colon flag; the text appears at the next ApplyCaptions call on the
// containing window.
void SetCaptionKey(QWidget *control, const char *key, bool colon)
{
    control->setProperty(CaptionKey, QString::fromLatin1(key));
    control->setProperty(CaptionColon, colon);
}
