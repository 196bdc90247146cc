// SPDX-License-Identifier: MIT
#include "widgets/Pickers.h"

#include <QFileDialog>
#include <optional>

namespace Pickers {

namespace {
// One queued answer shared by all three pickers: setNextPath sets it, and the next picker call of
// any kind consumes it.
std::optional<QString> g_next;
}

QString existingDirectory(QWidget *parent, const QString &title, const QString &startDir)
{
    // A scripted path is returned once and cleared without any dialog being shown.
    if (g_next) {
        const QString p = *g_next;
        g_next.reset();
        return p;
    }
    QFileDialog dlg(parent, title, startDir);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    dlg.setLabelText(QFileDialog::Accept, QStringLiteral("Select"));
    // Cancelling and accepting with nothing selected both give an empty string.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

namespace {
std::optional<QString> takeNext()
{
    std::optional<QString> next;
    // Swapping moves the queued path out and leaves g_next empty in one step, so each scripted
    // path answers only one call.
    next.swap(g_next);
    return next;
}
} // namespace

QString openFile(QWidget *parent, const QString &title, const QString &filter)
{
    if (const auto next = takeNext())
        return *next;
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

QString saveFile(QWidget *parent, const QString &title, const QString &suggested, const QString &filter)
{
    if (const auto next = takeNext())
        return *next;
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

void setNextPath(const QString &path) { g_next = path; }

} // namespace Pickers
