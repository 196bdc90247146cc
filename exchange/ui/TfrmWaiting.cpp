// SPDX-License-Identifier: MIT
#include "exchange/ui/TfrmWaiting.h"

#include "base/texts/Texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QVBoxLayout>

// The animations live in the widgets library, a static library: name them so
// that the linker keeps them.
static void initAnimations()
{
    Q_INIT_RESOURCE(anim);
}

// CustomizeWindowHint with only the title hint gives a title bar with no close button, and the
// window stays on top. The movie is a child of the dialog.
TfrmWaiting::TfrmWaiting(const Texts &texts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint), m_texts(texts)
    , m_movie(new QMovie(this))
{
    initAnimations();
    setObjectName(QStringLiteral("frmWaiting"));
    // Application-modal while shown with show(), so other windows take no input but the event loop
    // keeps running.
    setWindowModality(Qt::ApplicationModal);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(64, 64);
    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setAlignment(Qt::AlignCenter);
    lblProgress->setMinimumWidth(80);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Not auto-default, so Enter does not press Cancel. It is hidden until setCancelable(true),
    // and its click goes through reject's check.
    btnCancel->setAutoDefault(false);
    btnCancel->hide();
    connect(btnCancel, &QPushButton::clicked, this, &TfrmWaiting::reject);

    auto *row = new QHBoxLayout;
    row->addWidget(Image1, 1);
    row->addWidget(lblProgress);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
    setFixedSize(260, 150);
}

void TfrmWaiting::playAnimation(const QString &resource)
{
    // Stops and clears the old movie first, so a picture that fails to load leaves no stale frame
    // behind.
    m_movie->stop();
    Image1->clear();
    m_movie->setFileName(resource);
    if (!m_movie->isValid())
        return;
    Image1->setMovie(m_movie);
    m_movie->start();
}

void TfrmWaiting::setProgress(int done, int total)
{
    // Example: done 3, total 10 shows "3 / 10"; a total of 0 or less shows an empty label.
    lblProgress->setText(total > 0 ? QStringLiteral("%1 / %2").arg(done).arg(total) : QString());
}

void TfrmWaiting::clearProgress()
{
    lblProgress->clear();
}

void TfrmWaiting::setCancelable(bool on)
{
    // The caption is refreshed from the texts on every call.
    btnCancel->setText(m_texts.Text(QStringLiteral("cancel")));
    btnCancel->setVisible(on);
    btnCancel->setEnabled(on);
}

bool TfrmWaiting::isCancelable() const
{
    // isHidden rather than isVisible, so the answer holds even while the window itself is hidden.
    return btnCancel->isEnabled() && !btnCancel->isHidden();
}

void TfrmWaiting::showCentredOn(QWidget *over)
{
    if (over) {
        const QRect area = over->frameGeometry();
        move(area.center() - rect().center());
    }
    show();
    raise();
}

// QDialog::reject is not called, so Esc and Cancel never close the window; they only emit the
// request, and the owner hides the window.
void TfrmWaiting::reject()
{
    if (isCancelable())
        emit cancelRequested();
}

void TfrmWaiting::hideEvent(QHideEvent *event)
{
    // The animation stops whenever the window hides, whoever hides it.
    m_movie->stop();
    QDialog::hideEvent(event);
}
