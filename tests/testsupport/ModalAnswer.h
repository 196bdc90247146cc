// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// Dialogs a test expects to come up. The fixtures' whenShown() records one
// for each; a test class checks them in its cleanup() with allShown(), so a
// dialog that never came up fails its test instead of passing it silently.
namespace ExpectedDialogs {

struct Expectation
{
    QString type;
    bool shown = false;
    bool over = false; // its test has ended: a wait still running stops
};

inline QList<std::shared_ptr<Expectation>> &pending()
{
    static QList<std::shared_ptr<Expectation>> list;
    return list;
}

template<typename T>
std::shared_ptr<Expectation> expect()
{
    auto expectation = std::make_shared<Expectation>();
    expectation->type = QString::fromLatin1(T::staticMetaObject.className());
    pending().append(expectation);
    return expectation;
}

// True when every dialog expected since the last call came up; `missing`
// names the ones that did not. Their waits stop either way.
inline bool allShown(QString *missing)
{
    QStringList never;
    for (const std::shared_ptr<Expectation> &e : pending()) {
        if (!e->shown)
            never << e->type;
        e->over = true;
    }
    pending().clear();
    *missing = QStringLiteral("expected dialogs never shown: ") + never.join(QStringLiteral(", "));
    return never.isEmpty();
}

// In a test class's cleanup(): its test fails when a dialog it expected never came up.
inline void verifyAllShown()
{
    QString missing;
    QVERIFY2(allShown(&missing), qPrintable(missing));
}

} // namespace ExpectedDialogs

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

// Runs `action` on the dialog of type T as soon as it is the active modal
// window (`activate`: made active when it is visible but not), then closes it
// with Cancel if the action left it open. Looks every 5 ms, `tries` times; a
// dialog that never comes up is an ExpectedDialogs failure of the test.
template<typename T>
void answerWhenActive(std::function<void(T *)> action, int tries, bool activate,
                      std::shared_ptr<ExpectedDialogs::Expectation> expected = ExpectedDialogs::expect<T>())
{
    QTimer::singleShot(5, qApp, [action, tries, activate, expected] {
        if (expected->over)
            return; // its test has ended
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (activate && dialog && dialog->isVisible() && !dialog->isActiveWindow())
            dialog->activateWindow();
        if (!dialog || !dialog->isVisible() || !dialog->isActiveWindow()) {
            if (tries > 0)
                answerWhenActive<T>(action, tries - 1, activate, expected);
            else
                qWarning("the expected dialog was never shown");
            return;
        }
        expected->shown = true;
        action(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}
