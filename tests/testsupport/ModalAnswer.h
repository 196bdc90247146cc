// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

// Answers the next modal dialog of type T when it comes up. The answer lives
// as long as `owner`, so answers a test did not use die with it.
template<typename T>
void onNextModal(QObject *owner, const std::function<void(T *)> &answer)
{
    auto *timer = new QTimer(owner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (auto *modal = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}
