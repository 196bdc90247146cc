// SPDX-License-Identifier: MIT
#include "store/PdfFile.h"

#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTemporaryFile>

namespace PdfFile {

QString write(const QString &path, const QString &title, const std::function<void(QPdfWriter &)> &draw)
{
    const QFileInfo info(path);
    QTemporaryFile file(info.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return file.errorString() + QStringLiteral(": ") + info.absoluteFilePath();
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Quorvel"));
        draw(writer);
    }
    if (!file.flush() || file.size() == 0)
        return QStringLiteral("cannot write %1").arg(path);
    file.close();
    QFile::remove(path);
    if (!file.rename(path))
        return QStringLiteral("cannot write %1").arg(path);
    file.setAutoRemove(false);
    return {};
}

} // namespace PdfFile
