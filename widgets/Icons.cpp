// SPDX-License-Identifier: MIT
#include "widgets/Icons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QPalette>
#include <QToolButton>
#include <QWidget>

namespace Icons {

namespace {

// Object name → icon name. Names that occur in several windows (btnAdd, btnOk)
// are left out where they mean different things.
const QHash<QString, QString> &byObjectName()
{
    // The table is built once, on the first call.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        // Every name in the list gets the same icon; if a name were put twice, QHash::insert would
        // keep the last icon.
        auto put = [&t](const char *icon, std::initializer_list<const char *> names) {
            for (const char *n : names)
                t.insert(QLatin1String(n), QLatin1String(icon));
        };
        put("song", {"sbSong", "btnSongbook"});
        put("repertoire", {"sbRep"});
        put("playlist", {"sbList"});
        put("profile", {"sbProfile"});
        put("settings", {"sbSetting"});
        put("add", {"btnDAdd", "btnRadd", "btnLadd", "btnPadd", "btnBandAdd", "btnTagAdd", "btnDeviceAdd", "btncadd",
                    "btnAdd"});
        put("edit", {"btnDmod", "btnRmod", "btnLmod", "btnPmod", "btnBandMod", "btnTagMod", "btnDeviceMod", "btncmod",
                     "btnMod"});
        put("remove", {"btnDDel", "btnRDel", "btnLdel", "btnPdel", "btnBandDel", "btnTagDelete", "btnDeviceDel",
                       "btncdel", "btnDel"});
        put("clear", {"btnAllDel"});
        put("link", {"sbtnWeb", "sbtnWeb1", "sbtnWeb2"});
        put("metronome", {"sbM01", "sbM02", "btnSmetronome"});
        put("print", {"btnPrint"});
        put("workbook", {"btnExcel", "btnPExcel", "btnRExcel"});
        put("import", {"btnImp"});
        put("export", {"btnExp"});
        put("up", {"sbUp", "btnUp"});
        put("down", {"sbDown", "btnDown"});
        // The playlist editor's moves: into the list, out of it, a break.
        put("right", {"sbIn"});
        put("left", {"sbOut"});
        put("pause", {"sbBreak"});
        return t;
    }();
    return table;
}

bool darkPalette()
{
    // Lightness runs from 0 to 255; a window colour at 40 picks the dark variant and one at 200
    // the light variant.
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}

} // namespace

QIcon icon(const QString &name)
{
    // For example, "add" on a light palette gives ":/icons/light/add.svg".
    const QString path = QStringLiteral(":/icons/%1/%2.svg").arg(darkPalette() ? QStringLiteral("dark") : QStringLiteral("light"), name);
    // A missing file gives a null icon, which apply takes as "no icon" and skips.
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QIcon application()
{
    return QIcon(QStringLiteral(":/icons/quorvel.svg"));
}

void apply(QWidget *root)
{
    const auto &table = byObjectName();
    // findChildren searches the whole tree under root, not just its direct children.
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        const auto found = table.constFind(button->objectName());
        if (found == table.constEnd())
            continue;
        const QIcon i = icon(found.value());
        // A button whose icon file is missing keeps what it had.
        if (i.isNull())
            continue;
        button->setIcon(i);
        button->setIconSize(QSize(22, 22));
        if (auto *tool = qobject_cast<QToolButton *>(button))
            tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

} // namespace Icons
