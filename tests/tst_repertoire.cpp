// SPDX-License-Identifier: MIT
// The Repertoire page: the grid, joining, editing and removing songs, song
// groups, configurations, the key notation, through the real windows.
#include "RepertoireFixture.h"

#include "catalogue/ConfigurationOps.h"
#include "catalogue/RepertoireOps.h"

#include <QHeaderView>
#include <QRadioButton>

// Qt Test suite that drives the Repertoire page and its dialogs through the real windows, then
// checks both what the widgets show and what the database holds, using SQL through the Window
// fixture. Each test builds a Window, starts it (some pass extra SQL statements to start to
// reshape the fixture data), opens the page with sbRepClick and clicks its buttons. A dialog that
// would open is handled by a whenShown callback registered before the click that opens it, and the
// callback runs while the dialog is up. Message boxes are scripted: answers are queued with
// Messages::setNextAnswer and the boxes shown are collected with shown(). Data-driven tests pair a
// _data function with the test of the same name.
class TstRepertoire : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test: scripted mode lets the tests answer boxes with setNextAnswer, and
    // taking the shown list drops any boxes left over from the previous test.
    void init()
    {
        Messages::setScripted(true);
        Messages::takeShown();
    }
    // Runs after every test, so an expectation set with whenShown is checked even when the test
    // body never looks at it again.
    void cleanup() { ExpectedDialogs::verifyAllShown(); }

    void grid_bandAndConfiguration_breakNotListed_unsetValuesEmpty_inactiveShownNo();
    void join_threeConfigurations_sameSettingsInEach_andBaseProfile();
    void join_engineFailure_showsMessage_nothingStored();
    void join_everySongIn_saysNoMoreSong();
    void edit_inAddedConfiguration_performanceThereOnly_groupAndActiveEverywhere();
    void tempo_data();
    void tempo();
    void tapButton_setsTheTempoFromFourTaps();
    void remove_leavesPlaylistsConfigurationsProfilesOfBand_keepsCatalogue();
    void breakRow_notListed_soNeverEditedOrRemoved();
    void groups_addRenameDelete_hostileNameStoredLiterally();
    void newIds_oneAboveTheHighest_emptyTableAsItsRuleReadsIt_data();
    void newIds_oneAboveTheHighest_emptyTableAsItsRuleReadsIt();
    void filterAndSearch_withinTheBandsRepertoire();
    void configurations_baseRefused_addedDeleted_firstBecomesCurrent();
    void configurationTitles_uniqueOverAllBands_addCopiesBase();
    void configurationChoice_rememberedPerBand();
    void keyNotation_switchedTwice_keysEqualSource_keyIdsKept();
    void captions_bothLanguages_data();
    void captions_bothLanguages();
};

void TstRepertoire::grid_bandAndConfiguration_breakNotListed_unsetValuesEmpty_inactiveShownNo()
{
    Window w;
    QVERIFY(w.start());
    w.form.sbRepClick();
    TDataset *d = w.rep->Dset1;
    // The dataset's column order is relied on by position below: column 1 (title) carries the row
    // colour, and header columns 3 and 9 in the caption test are groupname and active.
    const QStringList fields = {"id", "title", "duration", "groupname", "singer_name", "key",
                                "tempo", "measure", "info", "active", "Link", "member_id"};
    for (int c = 0; c < fields.size(); ++c)
        QCOMPARE(d->fieldName(c), fields.at(c));
    // Ordered by group, then title. The break has no group: it is not listed.
    QCOMPARE(w.column(d, "id"), QStringList({"8", "7"}));
    // Ballad sorts before Rock, so song 8 is row 0 and song 7 is row 1 in every check on this
    // grid.
    QCOMPARE(w.column(d, "groupname"), QStringList({"Ballad", "Rock"}));
    // A song without singer, key or measure stays, its cells empty or the reserved singer's.
    QCOMPARE(w.column(d, "singer_name"), QStringList({"-", "Anni"}));
    QCOMPARE(w.column(d, "key"), QStringList({"", "H"})); // German notation by default
    QCOMPARE(w.column(d, "measure"), QStringList({"", "4/4"}));
    // Durations come out as minutes:seconds text, for example "03:10" for song 7.
    QCOMPARE(w.column(d, "duration"), QStringList({"02:00", "03:10"}));
    // Only song 7 has a link. The column is hidden but still present in the dataset.
    QCOMPARE(w.column(d, "Link").at(1), QStringLiteral("http://seven.example"));

    // Inactive rows red and "no"; active songs "yes".
    DataGrid *g = w.rep->dbGrid1;
    QAbstractItemModel *m = g->model();
    const int active = d->fieldIndex("active");
    // The model shows the translated yes/no text, while the dataset column itself holds 0 or 1
    // (see the "0" values read back in the edit test).
    QCOMPARE(m->data(m->index(1, active)).toString(), text("yes"));
    QCOMPARE(m->data(m->index(0, active)).toString(), text("no"));
    // Row 0 is the inactive song 8, so its title is red. An active row returns no foreground value
    // at all, which leaves the default colour.
    QCOMPARE(m->data(m->index(0, 1), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    QVERIFY(!m->data(m->index(1, 1), Qt::ForegroundRole).isValid());
    // The link and the singer's id are not shown.
    QVERIFY(g->isColumnHidden(d->fieldIndex("Link")));
    QVERIFY(g->isColumnHidden(d->fieldIndex("member_id")));
    QVERIFY(!g->isColumnHidden(active));

    // Another band, another configuration.
    w.selectBand(1);
    QCOMPARE(w.form.context().CurrentBandId(), BandId(1));
    QCOMPARE(w.column(d, "id"), QStringList({"10", "9"}));
    QCOMPARE(w.rep->cbconfig->currentText(), QStringLiteral("Base config"));
    QCOMPARE(w.rep->cbRFilter->count(), 3); // "*", Blues, Jazz
}

void TstRepertoire::join_threeConfigurations_sameSettingsInEach_andBaseProfile()
{
    Window w;
    // Adds a third configuration, id 5, to band 0, so joining must write settings for
    // configurations 0, 2 and 5.
    QVERIFY(w.start({"insert into repcfg values (5, 0, 'Acoustic', 1)"}));
    w.form.sbRepClick();
    bool checked = false;
    // Registered before the click at the end, because the dialog is modal and the callback must
    // act while it is open.
    whenShown<TfrmRep>([&](TfrmRep *d) {
        QCOMPARE(d->windowTitle(), text("hntJoinSong"));
        QVERIFY(d->cbTitle->isEnabled());
        QVERIFY(d->cbTitle->hasFocus());
        // Songs of the catalogue outside the band's repertoire, by title; never the break.
        QStringList titles;
        for (int i = 0; i < d->cbTitle->count(); ++i)
            titles << d->cbTitle->itemText(i);
        // Sorted by title, not by id: Eleven, Nine, Ten, Twelve.
        QCOMPARE(titles, QStringList({"Eleven", "Nine", "Ten", "Twelve"}));
        // A new join starts with nothing chosen, so a choice left over from an earlier edit cannot
        // leak in.
        for (QComboBox *c : {d->cbTitle, d->cbGroup, d->cbSinger, d->cbKey})
            QCOMPARE(c->currentIndex(), -1);
        QVERIFY(d->cbActive->isChecked());
        // Reserved choices and the band's members, highest id first.
        QCOMPARE(d->cbSinger->itemText(0), QStringLiteral("Szabo Bela"));
        QCOMPARE(d->cbSinger->itemText(1), QStringLiteral("Kovacs Anna"));
        QCOMPARE(d->cbSinger->count(), 4);
        QCOMPARE(d->cbGroup->count(), 3); // Ballad, Blues, Rock: never a "*"
        choose(d->cbTitle, "Nine");
        choose(d->cbGroup, "Ballad");
        // Index 0 is Szabo Bela, which is stored as singer_id 2 in the checks below.
        d->cbSinger->setCurrentIndex(0);
        choose(d->cbKey, "D");
        choose(d->cbMeas, "3/4");
        d->seTempo->setValue(96);
        // Quotes in the info text must reach the database unchanged.
        d->edInfo->setText("it's \"slow\"");
        d->cbActive->setChecked(false);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        checked = true;
    });
    w.rep->btnRadd->click();
    QVERIFY(checked);
    // A successful join shows no message box.
    QVERIFY(shown().isEmpty());
    // Ballad is stored as group_id 2, and the unchecked Active box as 0, in band 0's repertoire
    // row.
    QCOMPARE(w.text("select group_id||'|'||active from repertoire where band_id=0 and song_id=9"),
             QStringLiteral("2|0"));
    // The same singer 2, tempo 96, measure 1 (3/4), key 2 (D) and info are written for each of
    // band 0's three configurations.
    QCOMPARE(w.text("select group_concat(repcfg_id||'|'||singer_id||'|'||tempo||'|'||measure_id||'|'||key_id||'|'||info,"
                    "';') from (select * from songcfg where song_id=9 and repcfg_id in (0,2,5) order by repcfg_id)"),
             QStringLiteral("0|2|96|1|2|it's \"slow\";2|2|96|1|2|it's \"slow\";5|2|96|1|2|it's \"slow\""));
    QCOMPARE(w.count("select * from songcfg where song_id=9"), 5); // three here, two in band 1
    QCOMPARE(w.text("select group_concat(profile_id) from (select profile_id from songprofile where song_id=9 "
                    "order by profile_id)"),
             QStringLiteral("0,1,3"));
    QVERIFY(w.column(w.rep->Dset1, "id").contains("9"));
}

void TstRepertoire::join_engineFailure_showsMessage_nothingStored()
{
    Window w;
    // The trigger makes every insert into songprofile fail with the engine's own message, so the
    // join fails at its profile step.
    QVERIFY(w.start({"create trigger locked before insert on songprofile begin select raise(abort, 'profiles locked'); end"}));
    w.form.sbRepClick();
    whenShown<TfrmRep>([&](TfrmRep *d) {
        choose(d->cbTitle, "Nine");
        choose(d->cbGroup, "Rock");
        d->cbSinger->setCurrentIndex(1);
        choose(d->cbKey, "C");
        choose(d->cbMeas, "4/4");
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.rep->btnRadd->click();
    const QList<Messages::Shown> boxes = shown();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, Messages::Error);
    // The engine's error text is passed through into the error box.
    QVERIFY(boxes.first().text.contains("profiles locked"));
    // Whatever order the join writes in, none of its rows remain: only band 1's repertoire row and
    // its two songcfg rows are left.
    QCOMPARE(w.count("select * from repertoire where song_id=9"), 1); // band 1's only
    QCOMPARE(w.count("select * from songcfg where song_id=9"), 2);
    QCOMPARE(w.column(w.rep->Dset1, "id"), QStringList({"8", "7"}));
}

void TstRepertoire::join_everySongIn_saysNoMoreSong()
{
    Window w;
    // Puts every catalogue song except the break (0) and the two already listed (7, 8) into band
    // 0's repertoire, so nothing is left to join.
    QVERIFY(w.start({"insert into repertoire select 0, id, 1, 1 from songs where id not in (0, 7, 8)"}));
    w.form.sbRepClick();
    // opensDialog reports whether a TfrmRep appeared. Here the warning replaces the dialog.
    QVERIFY(!opensDialog<TfrmRep>([&] { w.rep->btnRadd->click(); }));
    const QList<Messages::Shown> boxes = shown();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, Messages::Warning);
    QCOMPARE(boxes.first().text, text("noMoreSong"));
    // After the warning, focus goes back to the grid.
    QVERIFY(w.rep->dbGrid1->hasFocus());
}

void TstRepertoire::edit_inAddedConfiguration_performanceThereOnly_groupAndActiveEverywhere()
{
    Window w;
    QVERIFY(w.start());
    w.form.sbRepClick();
    // Configuration ids are compared as strings, for example "2" for Live.
    activate(w.rep->cbconfig, "Live");
    QCOMPARE(w.form.context().CurrentRepcfgId(), QStringLiteral("2"));
    // Filtered on Rock: the edit keeps the filter the box shows.
    activate(w.rep->cbRFilter, "Rock");
    // locate makes song 7 the current row, and the edit works on the current row.
    QVERIFY(w.rep->dbGrid1->locate("id", 7));
    bool checked = false;
    whenShown<TfrmRep>([&](TfrmRep *d) {
        QCOMPARE(d->windowTitle(), text("hntModSong"));
        // In edit mode the title is fixed and focus starts on the singer.
        QVERIFY(!d->cbTitle->isEnabled());
        QVERIFY(d->cbSinger->hasFocus());
        QCOMPARE(d->cbTitle->currentText(), QStringLiteral("Seven"));
        QCOMPARE(d->cbGroup->currentText(), QStringLiteral("Rock"));
        QCOMPARE(d->cbSinger->currentText(), QStringLiteral("Kovacs Anna"));
        QCOMPARE(d->cbKey->currentText(), QStringLiteral("H"));
        QCOMPARE(d->cbMeas->currentText(), QStringLiteral("4/4"));
        QCOMPARE(d->seTempo->value(), 120);
        QCOMPARE(d->edInfo->text(), QStringLiteral("intro"));
        QVERIFY(d->cbActive->isChecked());
        choose(d->cbSinger, "Szabo Bela");
        choose(d->cbKey, "E");
        choose(d->cbMeas, "6/8");
        d->seTempo->setValue(140);
        d->edInfo->setText("loud");
        d->cbActive->setChecked(false);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        checked = true;
    });
    w.rep->btnRmod->click();
    QVERIFY(checked);
    // The performance fields change only in Live (repcfg 2): Szabo Bela is 2, 6/8 is measure 2 and
    // E is key 4.
    QCOMPARE(w.text("select singer_id||'|'||tempo||'|'||measure_id||'|'||key_id||'|'||info from songcfg "
                    "where repcfg_id=2 and song_id=7"),
             QStringLiteral("2|140|2|4|loud"));
    // The base configuration's row for song 7 keeps singer 1, tempo 120, measure 0, key 11 (shown
    // as H) and its info.
    QCOMPARE(w.text("select singer_id||'|'||tempo||'|'||measure_id||'|'||key_id||'|'||info from songcfg "
                    "where repcfg_id=0 and song_id=7"),
             QStringLiteral("1|120|0|11|intro"));
    // The group stays 1 (Rock) because it was not changed, but active = 0 lands on the repertoire
    // row, which every configuration shares.
    QCOMPARE(w.text("select group_id||'|'||active from repertoire where band_id=0 and song_id=7"),
             QStringLiteral("1|0"));
    QCOMPARE(w.rep->cbRFilter->currentText(), QStringLiteral("Rock"));
    // The grid is reloaded with the Rock filter still applied.
    QCOMPARE(w.column(w.rep->Dset1, "id"), QStringList({"7"}));
    // The grid shows singer 2 as Beci, a different text from the dialog's Szabo Bela.
    QCOMPARE(w.column(w.rep->Dset1, "singer_name"), QStringList({"Beci"}));

    // Group changes for every configuration.
    activate(w.rep->cbRFilter, "*");
    QVERIFY(w.rep->dbGrid1->locate("id", 7));
    whenShown<TfrmRep>([&](TfrmRep *d) {
        choose(d->cbGroup, "Ballad");
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.rep->btnRmod->click();
    activate(w.rep->cbconfig, "Base config");
    // Read in the base configuration: the new group, like the active flag, is not limited to Live.
    // Song 8 was inactive from the start, and song 7 was made inactive above.
    QCOMPARE(w.column(w.rep->Dset1, "groupname"), QStringList({"Ballad", "Ballad"}));
    QCOMPARE(w.column(w.rep->Dset1, "active"), QStringList({"0", "0"}));
}

void TstRepertoire::tempo_data()
{
    // Boundary cases for the tempo check: 0 means no tempo and is accepted, 15 and 19 are below 20
    // and refused, 20 and the box's maximum 280 are accepted.
    QTest::addColumn<int>("tempo");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("0: none") << 0 << true;
    QTest::newRow("15") << 15 << false;
    QTest::newRow("19") << 19 << false;
    QTest::newRow("20") << 20 << true;
    QTest::newRow("280") << 280 << true;
}

void TstRepertoire::tempo()
{
    QFETCH(int, tempo);
    QFETCH(bool, accepted);
    Window w;
    QVERIFY(w.start());
    w.form.sbRepClick();
    QVERIFY(w.rep->dbGrid1->locate("id", 7));
    bool stayedOpen = false;
    whenShown<TfrmRep>([&](TfrmRep *d) {
        QCOMPARE(d->seTempo->maximum(), 280);
        QCOMPARE(d->seTempo->minimum(), 0);
        d->seTempo->setValue(tempo);
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
        // Read inside the callback, right after OK: a refused tempo keeps the dialog visible.
        stayedOpen = d->isVisible();
    });
    w.rep->btnRmod->click();
    QCOMPARE(stayedOpen, !accepted);
    const QList<Messages::Shown> boxes = shown();
    if (accepted) {
        QVERIFY(boxes.isEmpty());
        // An accepted value is stored in the base configuration, which is current by default.
        QCOMPARE(w.text("select tempo from songcfg where repcfg_id=0 and song_id=7"), QString::number(tempo));
    } else {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, Messages::Warning);
        QCOMPARE(boxes.first().text, text("badTempo"));
        // A refused value leaves song 7's tempo at the fixture's 120.
        QCOMPARE(w.text("select tempo from songcfg where repcfg_id=0 and song_id=7"), QStringLiteral("120"));
    }
}

void TstRepertoire::tapButton_setsTheTempoFromFourTaps()
{
    Window w;
    QVERIFY(w.start());
    w.form.sbRepClick();
    QVERIFY(w.rep->dbGrid1->locate("id", 7));
    QList<int> seen;
    whenShown<TfrmRep>([&](TfrmRep *d) {
        QCOMPARE(d->btnTap->text(), QStringLiteral("Tap"));
        // Four taps about 30 ms apart. The value is recorded after each tap to see when the tempo
        // changes.
        for (int i = 0; i < 4; ++i) {
            QTest::mouseClick(d->btnTap, Qt::LeftButton);
            seen << d->seTempo->value();
            // qWait also processes events, so each click is handled before the next one.
            QTest::qWait(30);
        }
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    w.rep->btnRmod->click();
    // Three taps leave the tempo alone; the fourth sets it (taps this fast give the box's top).
    QCOMPARE(seen, (QList<int>{120, 120, 120, 280}));
    QCOMPARE(w.text("select tempo from songcfg where repcfg_id=0 and song_id=7"), QStringLiteral("280"));
}

void TstRepertoire::remove_leavesPlaylistsConfigurationsProfilesOfBand_keepsCatalogue()
{
    Window w;
    // Gives song 7 an extra profile, 3, which the removal must not touch (band 1's, per the check
    // below).
    QVERIFY(w.start({"insert into songprofile values (7, 3)"}));
    w.form.sbRepClick();
    QVERIFY(w.rep->dbGrid1->locate("id", 7));
    // Answering No still shows the confirmation but keeps the row.
    Messages::setNextAnswer(false);
    w.rep->btnRDel->click();
    QCOMPARE(w.count("select * from repertoire where band_id=0 and song_id=7"), 1);
    QCOMPARE(shown().size(), 1);

    Messages::setNextAnswer(true);
    w.rep->btnRDel->click();
    const QList<Messages::Shown> boxes = shown();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, Messages::Confirmation);
    QCOMPARE(boxes.first().text, text("delSongConfirm_"));
    QCOMPARE(w.count("select * from repertoire where band_id=0 and song_id=7"), 0);
    // All of song 7's configuration rows go.
    QCOMPARE(w.count("select * from songcfg where song_id=7"), 0);
    // Out of band 0's playlist and profiles; band 1's keep theirs; the break stays.
    QCOMPARE(w.text("select group_concat(prog_id||':'||song_id) from lists"), QStringLiteral("0:0,1:7"));
    QCOMPARE(w.text("select group_concat(profile_id) from songprofile where song_id=7"), QStringLiteral("3"));
    // The song stays in the catalogue; only its place in band 0's repertoire is removed.
    QCOMPARE(w.count("select * from songs where id=7"), 1);
    QCOMPARE(w.column(w.rep->Dset1, "id"), QStringList({"8"}));
}

void TstRepertoire::breakRow_notListed_soNeverEditedOrRemoved()
{
    Window w;
    QVERIFY(w.start());
    w.form.sbRepClick();
    // locate finds no row with id 0: the break is not in the grid at all.
    QVERIFY(!w.rep->dbGrid1->locate("id", 0));
    // Every song listed removed, one by one: the break was never among them.
    for (int left = w.rep->Dset1->recordCount(); left > 0; --left) {
        Messages::setNextAnswer(true);
        w.rep->btnRDel->click();
        QCOMPARE(shown().size(), 1);
        QCOMPARE(w.rep->Dset1->recordCount(), left - 1);
    }
    // With an empty grid, edit opens no dialog and delete shows no box: both need a current row.
    QVERIFY(!opensDialog<TfrmRep>([&] { w.rep->btnRmod->click(); }));
    w.rep->btnRDel->click();
    QVERIFY(shown().isEmpty());
    // The break's repertoire row survives with group -1 and active -1.
    QCOMPARE(w.text("select group_id||'|'||active from repertoire where band_id=0 and song_id=0"),
             QStringLiteral("-1|-1"));
    QCOMPARE(w.count("select * from lists where song_id=0"), 1);
    // Four songcfg rows for the break remain, the same count as the four configurations the
    // fixture starts with (see the repcfg count in the title test).
    QCOMPARE(w.count("select * from songcfg where song_id=0"), 4);
}

void TstRepertoire::newIds_oneAboveTheHighest_emptyTableAsItsRuleReadsIt_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("id");
    // Both rules read "max(id)" and add one: an empty table's null maximum reads 0.
    QTest::newRow("song group") << "songgroups" << false << "5";
    QTest::newRow("first song group") << "songgroups" << true << "1";
    QTest::newRow("configuration") << "repcfg" << false << "5";
    QTest::newRow("first configuration") << "repcfg" << true << "1";
}

void TstRepertoire::newIds_oneAboveTheHighest_emptyTableAsItsRuleReadsIt()
{
    QFETCH(QString, table);
    QFETCH(bool, empty);
    QFETCH(QString, id);
    Window w;
    QVERIFY(w.start());
    if (empty) {
        QVERIFY(w.db().ExecSql(QStringLiteral("delete from ") + table).ok());
        // The band links in songgroupsof are cleared too in the empty case, for both tables.
        QVERIFY(w.db().ExecSql(QStringLiteral("delete from songgroupsof")).ok());
    }
    QString newId;
    if (table == QLatin1String("songgroups")) {
        int n = -1;
        // addGroup hands the new id back through the pointer. It is checked against both the
        // stored row and the expected value.
        QVERIFY(RepertoireOps::addGroup(w.db(), BandId(0), QStringLiteral("Fresh"), &n).ok());
        newId = QString::number(n);
        QCOMPARE(w.text("select id from songgroups where name='Fresh'"), id);
    } else {
        // ConfigurationOps::add returns the new id as text, unlike addGroup.
        QVERIFY(ConfigurationOps::add(w.db(), BandId(0), QStringLiteral("Fresh"), &newId).ok());
        QCOMPARE(w.text("select id from repcfg where title='Fresh'"), id);
    }
    QCOMPARE(newId, id);
}

void TstRepertoire::groups_addRenameDelete_hostileNameStoredLiterally()
{
    Window w;
    QVERIFY(w.start());
    w.form.sbRepClick();
    TfrmRep *d = w.rep->frmRep;
    // Fills the join dialog for band 0 so its group buttons can be clicked directly, without
    // opening the dialog from the page.
    QVERIFY(d->prepareJoin(BandId(0)));
    // Quotes and an SQL comment, so that a name pasted into SQL text would break the statement or
    // change its meaning.
    const QString hostile = QStringLiteral("a\" or \"1\"=\"1');--");

    // A name any band has is refused by the name dialog; a new one is added and selected.
    whenShown<TfrmName>([&](TfrmName *n) {
        QCOMPARE(n->windowTitle(), text("hntGroupAdd"));
        QCOMPARE(n->edName->maxLength(), 25);
        // Jazz is band 1's group, yet it is refused: names are checked across all bands. The name
        // dialog stays open for another try.
        n->edName->setText("Jazz");
        QTest::mouseClick(n->btnOk, Qt::LeftButton);
        QVERIFY(n->isVisible());
        n->edName->setText(hostile);
        QTest::mouseClick(n->btnOk, Qt::LeftButton);
    });
    d->btnAdd->click();
    QCOMPARE(shown().first().text, text("mwSongGroupExist"));
    QCOMPARE(d->cbGroup->currentText(), hostile);
    // The new group gets id 5 and is linked to band 0 in songgroupsof. Five groups exist in total.
    QCOMPARE(w.text("select name from songgroups where id=5"), hostile);
    QCOMPARE(w.count("select * from songgroupsof where band_id=0 and group_id=5"), 1);
    QCOMPARE(w.count("select * from songgroups"), 5);

    whenShown<TfrmName>([&](TfrmName *n) {
        // The rename dialog opens with the selected group's current name.
        QCOMPARE(n->edName->text(), hostile);
        n->edName->setText("Folk 'n' \"Roll\"");
        QTest::mouseClick(n->btnOk, Qt::LeftButton);
    });
    d->btnMod->click();
    QCOMPARE(w.text("select name from songgroups where id=5"), QStringLiteral("Folk 'n' \"Roll\""));
    QCOMPARE(d->cbGroup->currentText(), QStringLiteral("Folk 'n' \"Roll\""));

    // Used by this band (Rock) or another band (Blues): prohibited; unused: deleted.
    for (const char *used : {"Rock", "Blues"}) {
        choose(d->cbGroup, used);
        Messages::setNextAnswer(true);
        d->btnDel->click();
        const QList<Messages::Shown> boxes = shown();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.at(0).text, text("delGroupConfirm").replace('$', used));
        QCOMPARE(boxes.at(1).text, text("delProhibit"));
    }
    QCOMPARE(w.count("select * from songgroups"), 5);
    choose(d->cbGroup, "Folk 'n' \"Roll\"");
    Messages::setNextAnswer(true);
    // The new group is used by no band, so it is deleted together with its band link. The
    // selection is cleared and the box is back to Ballad, Blues and Rock.
    d->btnDel->click();
    QCOMPARE(w.count("select * from songgroups where id=5"), 0);
    QCOMPARE(w.count("select * from songgroupsof where group_id=5"), 0);
    QCOMPARE(d->cbGroup->currentIndex(), -1);
    QCOMPARE(d->cbGroup->count(), 3);
}

void TstRepertoire::filterAndSearch_withinTheBandsRepertoire()
{
    Window w;
    QVERIFY(w.start());
    w.form.sbRepClick();
    RepertoirePage *p = w.rep;
    // "*" is always the first filter item and stands for all groups.
    QCOMPARE(p->cbRFilter->itemText(0), QStringLiteral("*"));
    activate(p->cbRFilter, "Ballad");
    QCOMPARE(w.column(p->Dset1, "id"), QStringList({"8"}));
    activate(p->cbRFilter, "*");
    QCOMPARE(w.column(p->Dset1, "id"), QStringList({"8", "7"}));

    // By code.
    p->cbSearch2->setCurrentIndex(0);
    p->edRS->setText("7");
    // Return starts the search.
    QTest::keyClick(p->edRS, Qt::Key_Return);
    QCOMPARE(p->dbGrid1->currentValue("id").toString(), QStringLiteral("7"));
    // The search text is left selected, so the next typed text replaces it.
    QCOMPARE(p->edRS->selectedText(), QStringLiteral("7"));
    // By a part of the title: Eleven (5) matches first in the catalogue but is
    // not in the band's repertoire; Seven is.
    QVERIFY(p->dbGrid1->locate("id", 8));
    p->cbSearch2->setCurrentIndex(1);
    // Upper case "EVE" still finds Seven.
    p->edRS->setText("EVE");
    QTest::keyClick(p->edRS, Qt::Key_Return);
    QCOMPARE(p->dbGrid1->currentValue("id").toString(), QStringLiteral("7"));
    // Text with wildcards and quotes is matched literally.
    p->edRS->setText("%\" or \"1\"=\"1");
    QTest::keyClick(p->edRS, Qt::Key_Return);
    QCOMPARE(p->dbGrid1->currentValue("id").toString(), QStringLiteral("7"));
}

void TstRepertoire::configurations_baseRefused_addedDeleted_firstBecomesCurrent()
{
    Window w;
    QVERIFY(w.start());
    w.form.sbRepClick();
    RepertoirePage *p = w.rep;
    activate(p->cbconfig, "Base config");
    p->btncdel->click(); // refused before any question
    QList<Messages::Shown> boxes = shown();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, Messages::Error);
    QCOMPARE(boxes.first().text, text("delRepcfgDenied"));
    // The refusal leaves both of band 0's configurations (Base config and Live).
    QCOMPARE(w.count("select * from repcfg where band_id=0"), 2);

    activate(p->cbconfig, "Live");
    Messages::setNextAnswer(false);
    // Answering No keeps Live.
    p->btncdel->click();
    QCOMPARE(shown().first().text, text("delRepcfgConfirm"));
    QCOMPARE(w.count("select * from repcfg where id=2"), 1);
    Messages::setNextAnswer(true);
    p->btncdel->click();
    QCOMPARE(w.count("select * from repcfg where id=2"), 0);
    // Deleting Live removes its songcfg rows. The base configuration's three rows (songs 0, 7, 8)
    // stay.
    QCOMPARE(w.count("select * from songcfg where repcfg_id=2"), 0);
    QCOMPARE(w.count("select * from songcfg where repcfg_id=0"), 3);
    QCOMPARE(p->cbconfig->count(), 1);
    // The only remaining configuration becomes current in the box, in the context and in the grid.
    QCOMPARE(p->cbconfig->currentText(), QStringLiteral("Base config"));
    QCOMPARE(w.form.context().CurrentRepcfgId(), QStringLiteral("0"));
    QCOMPARE(w.column(p->Dset1, "id"), QStringList({"8", "7"}));
}

void TstRepertoire::configurationTitles_uniqueOverAllBands_addCopiesBase()
{
    Window w;
    // Gives Live a tempo of 77 for song 7, so a copy taken from Live rather than from the base
    // would show it.
    QVERIFY(w.start({"update songcfg set tempo=77 where repcfg_id=2 and song_id=7"}));
    w.form.sbRepClick();
    RepertoirePage *p = w.rep;
    // Stage belongs to band 1: refused, nothing stored.
    whenShown<TfrmName>([&](TfrmName *n) {
        QCOMPARE(n->windowTitle(), text("hntRepcfgAdd"));
        QCOMPARE(n->edName->maxLength(), 35);
        QVERIFY(n->edName->text().isEmpty());
        // Band 1's configuration is "Stage". Lower-case "stage" is still refused, so the title
        // check ignores case.
        n->edName->setText("stage");
        QTest::mouseClick(n->btnOk, Qt::LeftButton);
    });
    p->btncadd->click();
    QList<Messages::Shown> boxes = shown();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().kind, Messages::Warning);
    QCOMPARE(boxes.first().text, text("mwRepcfgTitleExist"));
    // Still four configurations after the refusal.
    QCOMPARE(w.count("select * from repcfg"), 4);

    // A new title: a copy of the base configuration (not of the one shown), selected.
    activate(p->cbconfig, "Live");
    whenShown<TfrmName>([&](TfrmName *n) {
        n->edName->setText("Encore \"2\"");
        QTest::mouseClick(n->btnOk, Qt::LeftButton);
    });
    p->btncadd->click();
    QVERIFY(shown().isEmpty());
    // The new configuration gets id 5, belongs to band 0 and has type 1.
    const QString id = w.text("select id from repcfg where title='Encore \"2\"' and band_id=0 and type=1");
    QCOMPARE(id, QStringLiteral("5"));
    // The copy has the base's rows: the break and song 8 unset (-1 ids, tempo 0, no info), and
    // song 7 with 120, not Live's 77.
    QCOMPARE(w.text("select group_concat(song_id||'|'||singer_id||'|'||tempo||'|'||measure_id||'|'||key_id||'|'||info, ';') "
                    "from (select * from songcfg where repcfg_id=5 order by song_id)"),
             QStringLiteral("0|-1|0|-1|-1|;7|1|120|0|11|intro;8|-1|0|-1|-1|"));
    QCOMPARE(p->cbconfig->currentText(), QStringLiteral("Encore \"2\""));
    QCOMPARE(w.form.context().CurrentRepcfgId(), id);
    // The grid already shows the new configuration: song 8's tempo is 0, song 7's is 120.
    QCOMPARE(w.column(p->Dset1, "tempo"), QStringList({"0", "120"}));
    // The settings file keeps the configuration last chosen in the box.
    QCOMPARE(w.form.context().settings().readString("Repcfg_0", ""), QStringLiteral("2"));

    // Renaming to a title of another configuration is refused; to its own title accepted.
    whenShown<TfrmName>([&](TfrmName *n) {
        QCOMPARE(n->windowTitle(), text("hntRepcfgMod"));
        QCOMPARE(n->edName->text(), QStringLiteral("Encore \"2\""));
        // Base config is another configuration's title, so the rename is refused.
        n->edName->setText("Base config");
        QTest::mouseClick(n->btnOk, Qt::LeftButton);
    });
    p->btncmod->click();
    QCOMPARE(shown().first().text, text("mwRepcfgTitleExist"));
    QCOMPARE(w.text("select title from repcfg where id=5"), QStringLiteral("Encore \"2\""));
    whenShown<TfrmName>([&](TfrmName *n) {
        // Keeping its own title is not counted as a clash.
        n->edName->setText("Encore \"2\"");
        QTest::mouseClick(n->btnOk, Qt::LeftButton);
    });
    p->btncmod->click();
    QVERIFY(shown().isEmpty());
    whenShown<TfrmName>([&](TfrmName *n) {
        n->edName->setText("Acoustic");
        QTest::mouseClick(n->btnOk, Qt::LeftButton);
    });
    p->btncmod->click();
    QCOMPARE(w.text("select title from repcfg where id=5"), QStringLiteral("Acoustic"));
    QCOMPARE(p->cbconfig->currentText(), QStringLiteral("Acoustic"));
    // The box is sorted by title, so Acoustic now comes before Base config and Live.
    QCOMPARE(p->cbconfig->itemText(0), QStringLiteral("Acoustic")); // by title
}

void TstRepertoire::configurationChoice_rememberedPerBand()
{
    Window w;
    QVERIFY(w.start());
    w.form.sbRepClick();
    activate(w.rep->cbconfig, "Live");
    // The setting key is "Repcfg_" followed by the band id, and it holds the chosen configuration
    // id.
    QCOMPARE(w.form.context().settings().readString("Repcfg_0", ""), QStringLiteral("2"));
    w.selectBand(1);
    QCOMPARE(w.rep->cbconfig->currentText(), QStringLiteral("Base config"));
    // Band 1's base configuration has id 1.
    QCOMPARE(w.form.context().CurrentRepcfgId(), QStringLiteral("1"));
    activate(w.rep->cbconfig, "Stage");
    w.selectBand(0);
    QCOMPARE(w.rep->cbconfig->currentText(), QStringLiteral("Live"));
    QCOMPARE(w.form.context().CurrentRepcfgId(), QStringLiteral("2"));
    // The dataset's second parameter is the configuration id, so the grid is loaded for Live.
    QCOMPARE(w.rep->Dset1->params().value(1).toString(), QStringLiteral("2"));

    // A stored configuration that is no longer the band's gives way to the first by title.
    w.form.context().settings().writeString("Repcfg_0", "4");
    w.selectBand(1);
    // Switching away and back makes the page read the stored choice again.
    w.selectBand(0);
    QCOMPARE(w.rep->cbconfig->currentText(), QStringLiteral("Base config"));
    QCOMPARE(w.form.context().CurrentRepcfgId(), QStringLiteral("0"));
}

void TstRepertoire::keyNotation_switchedTwice_keysEqualSource_keyIdsKept()
{
    Window w;
    QVERIFY(w.start());
    w.form.sbSettingClick();
    SettingsPage *s = w.form.settingsPage();
    // Lists a key table as id=key pairs in id order. %1 is replaced with the table name.
    const QString keys = "select group_concat(id||'='||\"key\", ',') from (select * from %1 order by id)";
    // The key ids of all song configurations, compared before and after the switches.
    const QString songKeys = "select group_concat(key_id) from (select key_id from songcfg order by repcfg_id, song_id)";
    const QString before = w.text(songKeys);
    // German at start (the default).
    QVERIFY(s->rbKeyNoteGer->isChecked());
    QCOMPARE(w.text(keys.arg("keys")), w.text(keys.arg("keysGer")));

    QTest::mouseClick(s->rbKeynoteEn, Qt::LeftButton);
    // English is stored as index 0 under ixRbKeynote.
    QCOMPARE(w.form.context().settings().readInt("ixRbKeynote", -1), 0);
    QCOMPARE(w.text(keys.arg("keys")), w.text(keys.arg("keysEn")));
    w.form.sbRepClick();
    // Song 7's key 11 is shown as H in German notation and as B in English.
    QCOMPARE(w.column(w.rep->Dset1, "key").at(1), QStringLiteral("B"));

    w.form.sbSettingClick();
    QTest::mouseClick(s->rbKeyNoteGer, Qt::LeftButton);
    // Switching twice must not add rows or change ids: still 24 keys, and the song key ids are the
    // same as before.
    QTest::mouseClick(s->rbKeynoteEn, Qt::LeftButton);
    QCOMPARE(w.text(keys.arg("keys")), w.text(keys.arg("keysEn")));
    QCOMPARE(w.count("select * from keys"), 24);
    QCOMPARE(w.text(songKeys), before);
    QVERIFY(shown().isEmpty());
}

void TstRepertoire::captions_bothLanguages_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << int(Texts::English);
    QTest::newRow("Hungarian") << int(Texts::Hungarian);
}

void TstRepertoire::captions_bothLanguages()
{
    QFETCH(int, language);
    Window w;
    QVERIFY(w.start());
    // Sets the language, then reapplies the captions to the main form. A separate Texts in the
    // same language supplies the expected strings.
    w.form.context().texts().SetLanguage(language);
    ApplyCaptions(&w.form, w.form.context().texts());
    const Texts texts{Texts::Language(language)};
    w.form.sbRepClick();
    const QStringList titles = w.rep->dbGrid1->columnTitles();
    // Ten titles, while the dataset has twelve fields of which Link and member_id are hidden.
    QCOMPARE(titles.size(), 10);
    // Header 3 is the groupname field and header 9 is the active field, matching the field order
    // checked in the first test.
    QCOMPARE(w.rep->dbGrid1->model()->headerData(3, Qt::Horizontal).toString(), texts.Text("colGroup"));
    QCOMPARE(w.rep->dbGrid1->model()->headerData(9, Qt::Horizontal).toString(), texts.Text("colStatus"));
    QCOMPARE(w.rep->GroupBox9->title(), texts.Text("delRepcfgTitle"));
    QCOMPARE(w.rep->btncadd->toolTip(), texts.Text("hntRepcfgAdd"));
    QVERIFY(w.rep->dbGrid1->locate("id", 7));
    whenShown<TfrmRep>([&](TfrmRep *d) {
        QCOMPARE(d->Label7->text(), texts.Text("colGroup") + ':');
        QCOMPARE(d->Label4->text(), texts.Text("colTempo") + ':');
        QCOMPARE(d->cbActive->text(), texts.Text("active"));
        QCOMPARE(d->btnAdd->toolTip(), texts.Text("hntGroupAdd"));
        QCOMPARE(d->btnOk->text(), texts.Text("ok"));
        QCOMPARE(d->btnCancel->text(), texts.Text("cancel"));
    });
    w.rep->btnRmod->click();
    // The profile page's add dialog and grid are checked as well, with the same Texts.
    w.form.sbProfileClick();
    whenShown<TfrmProfil>([&](TfrmProfil *d) {
        QCOMPARE(d->windowTitle(), texts.Text("hntAddProfile"));
        QCOMPARE(d->Label6->text(), texts.Text("captProfilename") + ':');
        QCOMPARE(d->Label1->text(), texts.Text("ptRep") + ':');
        QCOMPARE(d->btnSelectInverse->toolTip(), texts.Text("selectinvert"));
        QCOMPARE(d->btnOk->text(), texts.Text("ok"));
    });
    w.prof->btnPadd->click();
    QCOMPARE(w.prof->DBGrid6->model()->headerData(2, Qt::Horizontal).toString(), texts.Text("colArtist"));
}

// QTEST_MAIN provides main with the application object the widgets need. The .moc include is
// required because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TstRepertoire)
#include "tst_repertoire.moc"
