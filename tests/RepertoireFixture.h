// SPDX-License-Identifier: MIT
// The main window on a fresh home with two bands, their repertoires,
// configurations and profiles, and a way to act on a modal dialog while it is
// shown. Included by one test source per executable.
#pragma once

#include "base/Settings.h"
#include "base/texts/Texts.h"
#include "widgets/Captions.h"
#include "widgets/DataGrid.h"
#include "widgets/Messages.h"
#include "app/ui/TForm1.h"
#include "catalogue/ui/ProfilesPage.h"
#include "catalogue/ui/RepertoirePage.h"
#include "catalogue/ui/SettingsPage.h"
#include "catalogue/ui/TfrmName.h"
#include "catalogue/ui/TfrmProfil.h"
#include "catalogue/ui/TfrmRep.h"
#include "store/TDataset.h"
#include "testsupport/ModalAnswer.h"
#include "testsupport/TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

// Band 0 "Band": members Anna (1) and Bela (2); groups Rock (1), Ballad (2) and
// Blues (4, shared with band 1); configurations Base config (0, base) and Live
// (2); songs Seven (7, Rock, active) and Eight (8, Ballad, inactive, nothing
// set), the break; profile Favourites (2) with 7 and 10 (10 is not in the
// repertoire); playlist 0 with 7 and a break.
// Band 1 "Other": member Carl (3); group Jazz (3); configurations Base config
// (1, base) and Stage (4); songs Nine (9, Jazz) and Ten (10, Blues); profile
// Set B (3) with 9; playlist 1 with 7.
// Catalogue: Eleven (5), Seven, Eight, Nine, Ten; Twelve (12) is in no band.
const QStringList Fixture = {
    "insert into bands values (0, 'Band'), (1, 'Other')",
    "insert into artists (id, name) values (1, 'Alpha'), (2, 'Beta')",
    "insert into songs values (5, 'Eleven', 2, '', '', '00:03:00'), (7, 'Seven', 1, 'http://seven.example', '', "
    "'00:03:10'), (8, 'Eight', 1, '', '', '00:02:00'), (9, 'Nine', 2, '', '', '00:04:00'), "
    "(10, 'Ten', 2, '', '', '00:01:30'), (12, 'Twelve', 2, '', '', '00:02:30')",
    "insert into members values (1, 'Anna', 'Kovacs', 'Anni'), (2, 'Bela', 'Szabo', 'Beci'), "
    "(3, 'Carl', 'Weber', 'Charly')",
    "insert into memberof values (0, 1), (0, 2), (1, 3)",
    "insert into songgroups values (1, 'Rock'), (2, 'Ballad'), (3, 'Jazz'), (4, 'Blues')",
    "insert into songgroupsof values (0, 1), (0, 2), (0, 4), (1, 3), (1, 4)",
    "insert into repcfg values (0, 0, 'Base config', 0), (1, 1, 'Base config', 0), (2, 0, 'Live', 1), "
    "(4, 1, 'Stage', 1)",
    // The rows every band has: the break in its repertoire and base configuration.
    "insert into repertoire values (0, 0, -1, -1), (1, 0, -1, -1)",
    "insert into songcfg values (0, 0, -1, 0, -1, -1, ''), (1, 0, -1, 0, -1, -1, ''), "
    "(2, 0, -1, 0, -1, -1, ''), (4, 0, -1, 0, -1, -1, '')",
    "insert into repertoire values (0, 7, 1, 1), (0, 8, 2, 0), (1, 9, 3, 1), (1, 10, 4, 1)",
    "insert into songcfg values (0, 7, 1, 120, 0, 11, 'intro'), (2, 7, 1, 120, 0, 11, 'intro'), "
    "(0, 8, -1, 0, -1, -1, ''), (2, 8, -1, 0, -1, -1, ''), (1, 9, 3, 90, 1, 2, ''), (4, 9, 3, 90, 1, 2, ''), "
    "(1, 10, 3, 100, 0, 0, ''), (4, 10, 3, 100, 0, 0, '')",
    "insert into profiles values (0, 0, 'Base profile', 0), (1, 1, 'Base profile', 0), (2, 0, 'Favourites', 1), "
    "(3, 1, 'Set B', 1)",
    "insert into songprofile values (7, 0), (8, 0), (9, 1), (10, 1), (7, 2), (10, 2), (9, 3)",
    "insert into programname values (0, 'Gala')",
    "insert into programme values (0, 0, 0, '2026-03-01 20:00:00', 'Hall', 1, 0), "
    "(1, 1, 0, '2026-03-02 20:00:00', 'Club', 1, 0)",
    "insert into lists values (7, 0, 0, '1.'), (0, 0, 1, ''), (7, 1, 0, '1.')",
};

// The main window on a fresh home with the fixture above, band 0 selected.
struct Window
{
    TestHome home;
    TForm1 form{home.path()};
    RepertoirePage *rep = nullptr;
    ProfilesPage *prof = nullptr;
    TDBMaint &db() { return form.db(); }

    bool start(const QStringList &extra = {})
    {
        if (!form.FormCreate().ok())
            return false;
        for (const QString &sql : Fixture + extra) {
            if (const Result r = form.db().ExecSql(sql); !r.ok()) {
                qWarning("%s: %s", qPrintable(sql), qPrintable(r.error));
                return false;
            }
        }
        form.LoadBandList();
        form.FormShow();
        form.show();
        rep = form.repertoirePage();
        prof = form.profilesPage();
        return QTest::qWaitForWindowActive(&form);
    }

    // The band at position `index` of cb1, as the user picks it.
    void selectBand(int index)
    {
        form.cb1()->setCurrentIndex(index);
    }

    QStringList column(TDataset *dataset, const QString &field) const
    {
        QStringList out;
        for (int row = 0; row < dataset->recordCount(); ++row)
            out << dataset->value(row, field).toString();
        return out;
    }
    QString text(const QString &sql) { return form.db().FirstRowText(sql).value; }
    int count(const QString &sql) { return form.db().RecordCount(sql).value; }
};

// Runs `action` on the dialog of type T as soon as it is the active modal
// window and has the keyboard, then closes it with Cancel if the action left
// it open.
// A dialog that never comes up fails the test (checked in its cleanup()).
template <typename T>
void whenShown(std::function<void(T *)> action)
{
    answerWhenActive<T>(std::move(action), 1000, false);
}

// True when `trigger` opens a modal dialog of type T (which is then cancelled).
template <typename T>
bool opensDialog(const std::function<void()> &trigger)
{
    bool opened = false;
    QTimer guard;
    guard.setInterval(5);
    QObject::connect(&guard, &QTimer::timeout, [&opened] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    guard.start();
    trigger();
    return opened;
}

inline QString text(const char *key)
{
    return Texts(Texts::English).Text(key);
}

inline QList<Messages::Shown> shown()
{
    return Messages::takeShown();
}

inline void choose(QComboBox *combo, const QString &caption)
{
    combo->setCurrentIndex(combo->findText(caption));
}

// Picks the entry as the user does, which runs the box's handler.
inline void activate(QComboBox *combo, const QString &caption)
{
    const int index = combo->findText(caption);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

inline void typeInto(QLineEdit *edit, const QString &typed)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
}

} // namespace
