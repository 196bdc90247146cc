// SPDX-License-Identifier: MIT
// The main window on a fresh home with a small catalogue, and a way to act on a
// modal dialog while it is shown. Included by one test source per executable.
#pragma once

#include "widgets/DataGrid.h"
#include "widgets/Messages.h"
#include "widgets/Shell.h"
#include "app/ui/TForm1.h"
#include "base/texts/Texts.h"
#include "catalogue/ui/SongsPage.h"
#include "catalogue/ui/TfrmName.h"
#include "catalogue/ui/TfrmSong.h"
#include "catalogue/ui/TfrmSongImport.h"
#include "widgets/Pickers.h"
#include "store/TDataset.h"
#include "testsupport/ModalAnswer.h"
#include "testsupport/TestHome.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QTableWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {

// Two bands; artists Alpha (songs 7, 8), Beta (song 9) and Gamma (none).
// Song 7 is in band 0's repertoire, configuration, a playlist and a profile.
const QStringList Catalogue = {
    "insert into bands values (0, 'Band'), (1, 'Other')",
    "insert into artists (id, name) values (1, 'Alpha'), (2, 'Beta'), (3, 'Gamma')",
    "insert into songs values (7, 'Seven', 1, 'http://seven.example', '', '00:03:10')",
    "insert into songs values (8, 'Eight', 1, '', '', '00:02:00')",
    "insert into songs values (9, 'Nine', 2, '', '', '00:04:00')",
    "insert into repertoire values (0, 7, 0, 1)",
    "insert into repcfg values (0, 0, 'base', 0)",
    "insert into songcfg values (0, 7, -1, 120, 0, 1, 'info')",
    "insert into lists values (7, 1, 1, '1')",
    "insert into songprofile values (7, 1)",
};

// The main window on a fresh home with the catalogue above, Songs page shown.
struct Window
{
    TestHome home;
    TForm1 form{home.path()};
    SongsPage *page = nullptr;
    TDBMaint &db() { return form.db(); }

    bool start(const QStringList &extra = {})
    {
        if (!form.FormCreate().ok())
            return false;
        for (const QString &sql : Catalogue + extra) {
            if (const Result r = form.db().ExecSql(sql); !r.ok()) {
                qWarning("%s: %s", qPrintable(sql), qPrintable(r.error));
                return false;
            }
        }
        form.LoadBandList();
        form.FormShow();
        form.show();
        form.sbSongClick();
        page = form.songsPage();
        return QTest::qWaitForWindowActive(&form);
    }

    QStringList column(const QString &field) const
    {
        QStringList out;
        for (int row = 0; row < page->Dset0->recordCount(); ++row)
            out << page->Dset0->value(row, field).toString();
        return out;
    }
    QString currentCode() const { return page->DBGrid0->currentValue(QStringLiteral("id")).toString(); }
};

// Runs `action` on the dialog of type T as soon as it is the active modal
// window, then closes it with Cancel if the action left it open. Focus moves
// (and the handlers on leaving a box) need the dialog to be the active window.
// A dialog that never comes up fails the test (checked in its cleanup()).
template <typename T>
void whenShown(std::function<void(T *)> action)
{
    answerWhenActive<T>(std::move(action), 400, true);
}

inline QString text(const char *key)
{
    return Texts(Texts::English).Text(key);
}

inline QList<Messages::Shown> shown()
{
    return Messages::takeShown();
}

inline void selectArtist(TfrmSong *d, const QString &name)
{
    d->cbArtist->setCurrentIndex(d->cbArtist->findText(name));
}

inline void typeInto(QLineEdit *edit, const QString &typed)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
}

} // namespace
