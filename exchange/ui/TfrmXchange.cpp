// SPDX-License-Identifier: MIT
#include "exchange/ui/TfrmXchange.h"

#include "widgets/PageWidgets.h"
#include "widgets/Pickers.h"
#include "base/Settings.h"
#include "widgets/Captions.h"
#include "exchange/ExchangeSettings.h"
#include "widgets/TRadioGroup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An address number box: typing a third character moves on to the next box,
// so an address is typed straight through.
class TIpSpinBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;
    // The widget that takes focus after a third character is typed; when null, focus stays.
    QWidget *next = nullptr;

protected:
    // moveOn is decided before the base class handles the key, because afterwards the text has
    // changed. Example: the box shows "19" and "2" is typed, so the text length is 2, nothing is
    // selected and the key is printable; the box becomes "192" and focus moves on. Backspace,
    // arrows, or typing over a selection never move focus. TabFocusReason makes the next spin box
    // select its contents, so typing replaces them.
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint();
        const bool moveOn = typed && !lineEdit()->hasSelectedText() && lineEdit()->text().size() == 2;
        QSpinBox::keyPressEvent(event);
        if (moveOn && next)
            next->setFocus(Qt::TabFocusReason);
    }
};

// No arrow buttons; values outside 0 to 254 are clamped by the spin box.
TIpSpinBox *addressBox(const char *name, int value, QWidget *parent)
{
    auto *box = new TIpSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, 254);
    box->setValue(value);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return box;
}
} // namespace

// The English captions set here are placeholders; FormShow applies the texts each time the dialog
// is shown. The savings folder is the fallback for the export folder.
TfrmXchange::TfrmXchange(const Texts &texts, Settings &settings, const QString &savingsFolder, QWidget *parent) : QDialog(parent), m_texts(texts), m_settings(settings), m_savingsFolder(savingsFolder)
{
    setObjectName(QStringLiteral("frmXchange"));
    setWindowTitle(QStringLiteral("Data exchange"));

    rg1 = new TRadioGroup(this);
    rg1->setObjectName(QStringLiteral("rg1"));
    rg1->setTitle(QStringLiteral("DataBase"));

    gbFile = new QGroupBox(QStringLiteral("Path:"), this);
    gbFile->setObjectName(QStringLiteral("gbFile"));
    Label5 = PageWidgets::label(gbFile, "Label5", QStringLiteral("Directory:"));
    edPath = new QLineEdit(gbFile);
    edPath->setObjectName(QStringLiteral("edPath"));
    btnBrowse = new QToolButton(gbFile);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setText(QStringLiteral("..."));
    auto *fileLayout = new QGridLayout(gbFile);
    fileLayout->addWidget(Label5, 0, 0, 1, 2);
    fileLayout->addWidget(edPath, 1, 0);
    fileLayout->addWidget(btnBrowse, 1, 1);

    gbCloud = new QGroupBox(QStringLiteral("Web service:"), this);
    gbCloud->setObjectName(QStringLiteral("gbCloud"));
    Label3 = PageWidgets::label(gbCloud, "Label3", QStringLiteral("Name space:"));
    edNameSpace = new QLineEdit(gbCloud);
    edNameSpace->setObjectName(QStringLiteral("edNameSpace"));
    Label4 = PageWidgets::label(gbCloud, "Label4", QStringLiteral("WSDL link:"));
    edWsdl = new QLineEdit(gbCloud);
    edWsdl->setObjectName(QStringLiteral("edWsdl"));
    auto *cloudLayout = new QVBoxLayout(gbCloud);
    cloudLayout->addWidget(Label3);
    cloudLayout->addWidget(edNameSpace);
    cloudLayout->addWidget(Label4);
    cloudLayout->addWidget(edWsdl);

    gbServer = new QGroupBox(QStringLiteral("HarbiloServer:"), this);
    gbServer->setObjectName(QStringLiteral("gbServer"));
    Label1 = PageWidgets::label(gbServer, "Label1", QStringLiteral("IPaddress:"));
    TIpSpinBox *ip1 = addressBox("seIp01", 192, gbServer);
    TIpSpinBox *ip2 = addressBox("seIp02", 0, gbServer);
    TIpSpinBox *ip3 = addressBox("seIp03", 0, gbServer);
    TIpSpinBox *ip4 = addressBox("seIp04", 0, gbServer);
    seIp01 = ip1;
    seIp02 = ip2;
    seIp03 = ip3;
    seIp04 = ip4;
    Label2 = PageWidgets::label(gbServer, "Label2", QStringLiteral("Port number:"));
    sePort = new QSpinBox(gbServer);
    sePort->setObjectName(QStringLiteral("sePort"));
    sePort->setRange(5000, 65535);
    sePort->setValue(5000);
    sePort->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The chain ends at the port box, which is a plain QSpinBox and moves nowhere.
    ip1->next = ip2;
    ip2->next = ip3;
    ip3->next = ip4;
    ip4->next = sePort;
    auto *serverLayout = new QGridLayout(gbServer);
    serverLayout->addWidget(Label1, 0, 0, 1, 4);
    serverLayout->addWidget(seIp01, 1, 0);
    serverLayout->addWidget(seIp02, 1, 1);
    serverLayout->addWidget(seIp03, 1, 2);
    serverLayout->addWidget(seIp04, 1, 3);
    serverLayout->addWidget(Label2, 2, 0, 1, 4);
    serverLayout->addWidget(sePort, 3, 0, 1, 2);

    const PageWidgets::DialogButtons buttons = PageWidgets::dialogButtons(this, true);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;

    // The three places share one spot; only the chosen one is visible.
    auto *places = new QGridLayout;
    // All three group boxes sit in the same cell, with the file place visible at first.
    places->addWidget(gbFile, 0, 0);
    places->addWidget(gbCloud, 0, 0);
    places->addWidget(gbServer, 0, 0);
    gbCloud->hide();
    gbServer->hide();

    auto *main = new QGridLayout(this);
    main->addWidget(rg1, 0, 0);
    main->addLayout(places, 0, 1);
    main->addLayout(buttons.row, 1, 0, 1, 2);
    main->setColumnStretch(1, 1);
    setMinimumWidth(520);

    connect(rg1, &TRadioGroup::itemIndexChanged, this, &TfrmXchange::rg1Click);
    connect(btnBrowse, &QToolButton::clicked, this, &TfrmXchange::btnBrowseClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmXchange::btnOkClick);
}

void TfrmXchange::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TfrmXchange::FormShow()
{
    // The `server` setting holds the address and port as five dot-separated parts; empty falls
    // back to the default. Example: "10.0.0.5.6000" fills the boxes with 10, 0, 0, 5 and a port of
    // 6000. With fewer than four parts, the remaining boxes keep their values. Text that is not a
    // number reads as 0, and values out of range are clamped, so a port below 5000 shows as 5000.
    QString server = m_settings.readString(QStringLiteral("server"), QLatin1String(ExchangeSettings::DefaultServer));
    if (server.isEmpty())
        server = QLatin1String(ExchangeSettings::DefaultServer);
    const QStringList parts = server.split(QLatin1Char('.'));
    QSpinBox *ip[4] = {seIp01, seIp02, seIp03, seIp04};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        ip[i]->setValue(parts.at(i).trimmed().toInt());
    if (parts.size() > 4)
        sePort->setValue(parts.at(4).trimmed().toInt());

    // Each field falls back to its default when its setting is empty, not only when it is unset.
    const QString defaultDir = m_savingsFolder;
    const QString dir = m_settings.readString(QStringLiteral("exportdir"), defaultDir);
    edPath->setText(dir.isEmpty() ? defaultDir : dir);
    const QString ns = m_settings.readString(QStringLiteral("wsNameSpace"), QString());
    edNameSpace->setText(ns.isEmpty() ? QLatin1String(ExchangeSettings::DefaultNameSpace) : ns);
    const QString wsdl = m_settings.readString(QStringLiteral("wsdl"), QString());
    edWsdl->setText(wsdl.isEmpty() ? QLatin1String(ExchangeSettings::DialogWsdl) : wsdl);

    // Captions are applied after the values are loaded.
    ApplyCaptions(this, m_texts);
}

void TfrmXchange::rg1Click(int index)
{
    // An index outside 0 to 2 is ignored and leaves the previous place visible. Index 0 is the
    // file, 1 the web service and 2 the server.
    if (index < 0 || index > 2)
        return;
    gbFile->setVisible(index == 0);
    gbCloud->setVisible(index == 1);
    gbServer->setVisible(index == 2);
}

void TfrmXchange::btnBrowseClick()
{
    // The picker starts in the stored export folder or the savings folder. A chosen folder is
    // written to the settings at once, so it stays even if the dialog is then cancelled; a
    // cancelled picker changes nothing.
    const QString start = m_settings.readString(QStringLiteral("exportdir"), m_savingsFolder);
    const QString dir = Pickers::existingDirectory(this, QLatin1String(ExchangeSettings::FolderPickerTitle), start);
    if (dir.isEmpty())
        return;
    m_settings.writeString(QStringLiteral("exportdir"), dir);
    edPath->setText(dir);
}

void TfrmXchange::btnOkClick()
{
    // Joins the boxes back into the five-part form that FormShow reads. Example: 192, 168, 1, 20
    // with port 5000 gives "192.168.1.20.5000". All three places are written whichever one is
    // chosen, and wsdlChanged is emitted before the dialog closes.
    const QString server = QStringList{QString::number(seIp01->value()), QString::number(seIp02->value()),
                                       QString::number(seIp03->value()), QString::number(seIp04->value()),
                                       QString::number(sePort->value())}
                               .join(QLatin1Char('.'));
    m_settings.writeString(QStringLiteral("server"), server);
    m_settings.writeString(QStringLiteral("wsNameSpace"), edNameSpace->text());
    m_settings.writeString(QStringLiteral("wsdl"), edWsdl->text());
    emit wsdlChanged(edWsdl->text());
    accept();
}
