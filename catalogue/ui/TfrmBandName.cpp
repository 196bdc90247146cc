// SPDX-License-Identifier: MIT
#include "catalogue/ui/TfrmBandName.h"

#include "base/texts/Texts.h"
#include "store/FieldLimits.h"
#include "widgets/Captions.h"
#include "widgets/Messages.h"
#include "widgets/PageWidgets.h"
#include "catalogue/BandOps.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmBandName::TfrmBandName(const Texts &texts, TDBMaint &db, QWidget *parent) : QDialog(parent), m_texts(texts), m_db(db)
{
    setObjectName(QStringLiteral("frmBandName"));
    setWindowTitle(QStringLiteral("Band"));
    Label6 = new QLabel(QStringLiteral("Name:"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    // This is only the initial limit, because execFor sets the length for each call.
    edName->setMaxLength(FieldLimits::BandRename);
    const PageWidgets::DialogButtons buttons = PageWidgets::dialogButtons(this, true);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnOk, &QPushButton::clicked, this, &TfrmBandName::btnOkClick);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label6);
    layout->addWidget(edName);
    layout->addLayout(buttons.row);
    resize(340, 120);
}

int TfrmBandName::execFor(const QString &caption, int maxLength)
{
    setWindowTitle(caption);
    // Cleared on every call, so a name typed for an earlier band does not show up.
    edName->clear();
    edName->setMaxLength(maxLength);
    return exec();
}

QString TfrmBandName::name() const
{
    return edName->text();
}

void TfrmBandName::btnOkClick()
{
    // An empty name keeps the dialog open without a message.
    if (edName->text().isEmpty()) {
        edName->setFocus();
        return;
    }
    // A failed look-up counts as taken: OK again once the database answers.
    if (BandOps::nameCount(m_db, edName->text()).value != 0) {
        Messages::warning(this, m_texts, m_texts.Text(QStringLiteral("mwBandNameExist")));
        return;
    }
    accept();
}

void TfrmBandName::showEvent(QShowEvent *event)
{
    edName->setFocus();
    // Captions are applied from m_texts each time the dialog is shown, not once in the
    // constructor.
    ApplyCaptions(this, m_texts);
    QDialog::showEvent(event);
}
