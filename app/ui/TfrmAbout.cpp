// SPDX-License-Identifier: MIT
#include "app/ui/TfrmAbout.h"

#include "widgets/Shell.h"
#include "widgets/Captions.h"
#include "base/BuildInfo.h"
#include "base/Version.h"
#include "base/texts/Texts.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

// The dialog is built once and reused, so its captions and details are filled in at each show
// rather than here.
TfrmAbout::TfrmAbout(const Texts &texts, const QString &dataFolder, QWidget *parent)
    : QDialog(parent), m_texts(texts), m_dataFolder(dataFolder)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Memo1 and Label2 route events through this dialog's eventFilter: a click on Label2 opens its
    // text, and Escape in Memo1 closes the dialog.
    Memo1->installEventFilter(this);
    Label1 = new QLabel(QStringLiteral("Further information:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Label2's text is also what a click on it opens.
    Label2 = new QLabel(QString::fromLatin1(MakerAddress), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->installEventFilter(this);
    btnOk = new QPushButton(QStringLiteral("Close"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    // The table starts with no rows and four columns. It is display only, with no editing,
    // selection or focus, and is filled at each show.
    tblComponents = new QTableWidget(0, 4, this);
    tblComponents->setObjectName(QStringLiteral("tblComponents"));
    tblComponents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblComponents->setSelectionMode(QAbstractItemView::NoSelection);
    tblComponents->setFocusPolicy(Qt::NoFocus);
    tblComponents->verticalHeader()->setVisible(false);
    tblComponents->horizontalHeader()->setStretchLastSection(true);
    lblDataFolderCaption = new QLabel(QStringLiteral("Data folder:"), this);
    lblDataFolderCaption->setObjectName(QStringLiteral("lblDataFolderCaption"));
    // The path is shown with the platform's separators and can be selected with the mouse for
    // copying.
    lblDataFolder = new QLabel(QDir::toNativeSeparators(m_dataFolder), this);
    lblDataFolder->setObjectName(QStringLiteral("lblDataFolder"));
    lblDataFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnOpenDataFolder = new QPushButton(QStringLiteral("Open"), this);
    btnOpenDataFolder->setObjectName(QStringLiteral("btnOpenDataFolder"));
    // Not a default button: Enter in the dialog does what it did before.
    btnOpenDataFolder->setAutoDefault(false);
    connect(btnOpenDataFolder, &QPushButton::clicked, this, &TfrmAbout::btnOpenDataFolderClick);

    auto *link = new QHBoxLayout;
    link->addWidget(Label1);
    link->addWidget(Label2, 1);
    auto *folder = new QHBoxLayout;
    folder->addWidget(lblDataFolderCaption);
    folder->addWidget(lblDataFolder, 1);
    folder->addWidget(btnOpenDataFolder);
    auto *layout = new QVBoxLayout(this);
    // The stretch factors give the table twice the spare height the memo gets.
    layout->addWidget(Memo1, 1);
    layout->addLayout(link);
    layout->addWidget(lblVersion);
    layout->addWidget(tblComponents, 2);
    layout->addLayout(folder);
    layout->addWidget(btnOk, 0, Qt::AlignRight);
    resize(560, 520);
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    // Texts and details are reapplied at every show, so a language chosen after construction
    // appears. The focus goes to Memo1, where Escape is caught.
    ApplyCaptions(this, m_texts);
    showDetails();
    Memo1->setFocus();
    QDialog::showEvent(event);
}

void TfrmAbout::showDetails()
{
    lblVersion->setText(m_texts.Text("aboutVersion").arg(QLatin1String(Quorvel::Version)));
    lblDataFolderCaption->setText(m_texts.Text("aboutDataFolder"));
    btnOpenDataFolder->setText(m_texts.Text("aboutOpenFolder"));
    btnOpenDataFolder->setToolTip(m_texts.Text("aboutOpenFolderHint"));
    tblComponents->setHorizontalHeaderLabels({m_texts.Text("aboutComponent"), m_texts.Text("aboutRunning"),
                                              m_texts.Text("aboutBuiltWith"), m_texts.Text("aboutLicence")});
    // The row count is set from the component list, and each cell receives a new item that the
    // table takes over; the next show's setItem replaces it.
    const QList<BuildInfo::Component> parts = BuildInfo::components(m_texts);
    tblComponents->setRowCount(int(parts.size()));
    for (int row = 0; row < parts.size(); ++row) {
        const BuildInfo::Component &c = parts.at(row);
        const QStringList cells{c.name, c.running, c.built, c.licence};
        for (int column = 0; column < cells.size(); ++column)
            tblComponents->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    // Columns are sized to their contents once all rows are in, and the last one then stretches.
    tblComponents->resizeColumnsToContents();
}

void TfrmAbout::btnOpenDataFolderClick()
{
    // The folder path becomes a file URL before Shell::open gets it.
    Shell::open(QUrl::fromLocalFile(m_dataFolder).toString());
}

// Both handled events are consumed by returning true; every other event goes on to QDialog.
bool TfrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label2 && event->type() == QEvent::MouseButtonRelease) {
        Shell::open(Label2->text());
        return true;
    }
    if (watched == Memo1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // reject() closes the dialog the way the window's own Escape would.
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
