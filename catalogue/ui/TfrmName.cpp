// SPDX-License-Identifier: MIT
#include "catalogue/ui/TfrmName.h"


#include "widgets/Messages.h"
#include "widgets/PageWidgets.h"
#include "widgets/Captions.h"
#include "base/texts/Texts.h"
#include "catalogue/ArtistOps.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The name box is filtered by the dialog itself, so that eventFilter can turn the release of Enter
// into btnOkClick.
TfrmName::TfrmName(const Texts &texts, TDBMaint &db, QWidget *parent) : QDialog(parent), m_texts(texts), m_db(db)
{
    setObjectName(QStringLiteral("frmName"));
    setWindowTitle(QStringLiteral("Name"));
    Label6 = new QLabel(QStringLiteral("Name:"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    edName->installEventFilter(this);
    // Enter is handled on its release in the name box; no button is a default one.
    const PageWidgets::DialogButtons buttons = PageWidgets::dialogButtons(this, false);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnOk, &QPushButton::clicked, this, &TfrmName::btnOkClick);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label6);
    layout->addWidget(edName);
    layout->addLayout(buttons.row);
    resize(340, 120);
}

// Without a `bandId`, m_bandId is a default BandId.
int TfrmName::execFor(const QString &caption, const QString &name, int maxLength, int tag, BandId bandId)
{
    m_bandId = bandId;
    setWindowTitle(caption);
    edName->setMaxLength(maxLength);
    edName->setText(name);
    m_tag = tag;
    return exec();
}

// An empty name keeps the dialog open with the focus in the box and no message.
void TfrmName::btnOkClick()
{
    const QString name = edName->text();
    if (name.isEmpty()) {
        edName->setFocus();
        return;
    }
    // An empty key means this tag has no duplicate check, so any non-empty name is accepted.
    const QString message = NameLookup::messageKey(m_tag);
    if (message.isEmpty()) {
        accept();
        return;
    }
    // A failed look-up (-1) counts as a duplicate.
    if (NameLookup::count(m_db, m_tag, name, m_bandId) != 0) {
        // A duplicate shows the tag's message and leaves the dialog open for another try.
        Messages::warning(this, m_texts, m_texts.Text(message));
        return;
    }
    accept();
}

void TfrmName::showEvent(QShowEvent *event)
{
    ApplyCaptions(this, m_texts);
    edName->setFocus();
    QDialog::showEvent(event);
}

// Enter acts on key release and is consumed there. Every other event, and every other watched
// object, goes on to QDialog.
bool TfrmName::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edName && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOkClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
