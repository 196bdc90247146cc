// SPDX-License-Identifier: MIT
#include "exchange/ui/TfrmWaiting.h"

#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

// The animations live in the widgets library, a static library: name them so
// that the linker keeps them.
static void initAnimations()
{
    Q_INIT_RESOURCE(anim);
}

TfrmWaiting::TfrmWaiting(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_movie(new QMovie(this))
{
    initAnimations();
    setObjectName(QStringLiteral("frmWaiting"));
    setWindowModality(Qt::ApplicationModal);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(64, 64);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
    setFixedSize(240, 110);
}

void TfrmWaiting::playAnimation(const QString &resource)
{
    m_movie->stop();
    Image1->clear();
    m_movie->setFileName(resource);
    if (!m_movie->isValid())
        return;
    Image1->setMovie(m_movie);
    m_movie->start();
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

void TfrmWaiting::hideEvent(QHideEvent *event)
{
    m_movie->stop();
    QDialog::hideEvent(event);
}
