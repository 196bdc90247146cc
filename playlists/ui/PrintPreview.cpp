// SPDX-License-Identifier: MIT
#include "playlists/ui/PrintPreview.h"

#include "base/texts/Texts.h"
#include "widgets/Messages.h"
#include "widgets/Pickers.h"
#include "store/Utils.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace PrintPreview {

// Shows a modal print preview that renders the playlist report into the printer. An extra toolbar
// action saves the same report as a PDF.
void show(QWidget *parent, const Texts &texts, const PlaylistReport::Data &data)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(data.listName);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("frmPrintPreview"));
    dialog.setWindowTitle(data.listName);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&data](QPrinter *device) { PlaylistReport::render(*device, data); });
    // If the preview has no toolbar, the PDF action is simply not offered.
    if (QToolBar *bar = dialog.findChild<QToolBar *>()) {
        auto *pdf = new QAction(texts.Text("saveAsPdf"), &dialog);
        pdf->setObjectName(QStringLiteral("actSavePdf"));
        QObject::connect(pdf, &QAction::triggered, &dialog, [&dialog, &texts, &data] {
            const QString path = Pickers::saveFile(&dialog, texts.Text("saveAsPdf"),
                                                   SafeFileName(data.listName) + QStringLiteral(".pdf"),
                                                   QStringLiteral("PDF (*.pdf)"));
            // An empty path means the file dialog was cancelled.
            if (path.isEmpty())
                return;
            const QString error = PlaylistReport::writePdf(path, data);
            if (!error.isEmpty())
                Messages::error(&dialog, texts, error);
        });
        bar->addSeparator();
        bar->addAction(pdf);
    }
    dialog.exec();
}

} // namespace PrintPreview
