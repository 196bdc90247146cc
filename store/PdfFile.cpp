// SPDX-License-Identifier: MIT
#include "store/PdfFile.h"

#include "store/OutputFile.h"

#include <QFile>
#include <QPdfWriter>

namespace PdfFile {

QString write(const QString &path, const QString &title, const std::function<void(QPdfWriter &)> &draw)
{
    OutputFile out(path);
    if (!out.open())
        return out.errorString();
    {
        // The writer lives in its own scope so that its destruction ends the PDF before the flush
        // and size check below.
        QPdfWriter writer(&out.file());
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Quorvel"));
        draw(writer);
    }
    // A file still empty once the writer is gone counts as a failed write, and commit is never
    // reached.
    if (!out.file().flush() || out.file().size() == 0)
        return QStringLiteral("cannot write %1").arg(out.shownName());
    if (!out.commit())
        return out.errorString();
    return {};
}

} // namespace PdfFile
