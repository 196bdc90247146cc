// SPDX-License-Identifier: MIT
// The main window on a fresh home, Settings page shown, optionally with the
// bands fixture; and the ways a test acts on the page's modal dialogs.
#pragma once

#include "BandsFixture.h"
#include "base/texts/Texts.h"
#include "widgets/DataGrid.h"
#include "widgets/Messages.h"
#include "app/ui/TForm1.h"
#include "catalogue/ui/SettingsPage.h"
#include "store/TDataset.h"
#include "widgets/TCheckObj.h"
#include "testsupport/ModalAnswer.h"
#include "testsupport/TestHome.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {

struct Window
{
    TestHome home;
    TForm1 form{home.path()};
    SettingsPage *page = nullptr;
    TDBMaint &db() { return form.db(); }

    // `fixture`: the two bands of BandsFixture (Alpha selected); else an empty database.
    bool start(bool fixture, const QStringList &extra = {})
    {
        if (!form.FormCreate().ok())
            return false;
        if (fixture && !BandsFixture::fill(form.db(), extra))
            return false;
        form.LoadBandList();
        form.FormShow();
        form.show();
        form.sbSettingClick();
        form.context().texts().SetLanguage(Texts::English);
        page = form.settingsPage();
        return QTest::qWaitForWindowActive(&form);
    }

    QString column(const QString &sql) { return BandsFixture::column(db(), sql); }

    void selectMember(const QString &caption)
    {
        page->cbMembers->setCurrentIndex(page->cbMembers->findText(caption));
    }

    // The grid's visible cells, row by row ("a|b|c|d;...").
    QString grid() const
    {
        QStringList rows;
        TDataset *d = page->Dset4_A;
        for (int r = 0; r < d->recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << d->value(r, c).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }
};

// Runs `action` on the dialog of type T once it is the active modal window; a
// dialog the action left open is cancelled. A dialog that never comes up fails
// the test (ExpectedDialogs, checked in the test's cleanup()).
template <typename T>
void whenShown(QObject *owner, const std::function<void(T *)> &action)
{
    const std::shared_ptr<ExpectedDialogs::Expectation> expected = ExpectedDialogs::expect<T>();
    onNextModal<T>(owner, [action, expected](T *dialog) {
        expected->shown = true;
        // Keys and focus belong to the active window: wait until the dialog is it.
        if (!QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }, 2000))
            qWarning() << "the dialog never became the active window; active:" << QApplication::activeWindow();
        action(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

inline QString text(const char *key)
{
    return Texts(Texts::English).Text(key);
}

inline QStringList shownTexts()
{
    QStringList out;
    for (const Messages::Shown &s : Messages::takeShown())
        out << s.text;
    return out;
}

inline bool highlighted(const QWidget *w)
{
    return w->palette().color(QPalette::Base) == TCheckObj::MissingColor;
}

// Types into whichever widget has the focus, key by key, as a user does.
inline void typeIntoFocus(const QString &keys)
{
    for (const QChar c : keys)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

} // namespace
