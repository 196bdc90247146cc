// SPDX-License-Identifier: MIT
#pragma once

#include "base/texts/Texts.h"
#include "stage/StageQueries.h"

#include <QHash>
#include <QString>
#include <QUrlQuery>

class TDBMaint;

// What the server hands the view of one request.
struct StageRequest
{
    QString path; // "/band/1/playlist/2/song/3"
    QUrlQuery query;
    Texts::Language language = Texts::English;
    bool light = false;
    // The requester's hardware address (twelve hexadecimal digits) as the
    // neighbour table gives it; empty when it is not known.
    QString deviceAddress;
    // The member a browser has chosen before, by band.
    QHash<int, int> chosen;
    // The member's instrument (StagePart::instruments()) and capo, for the chords of a song page.
    QString instrument = QStringLiteral("C");
    int capo = 0;
};

struct StagePage
{
    int status = 200;
    QString html;
    // A choice of member the browser is to remember (band, member); -1 for none.
    int rememberBand = -1;
    int rememberMember = -1;
};

// The members' stage view: the bands, a band's playlists, a playlist as one
// member sees it (the fields that member's device shows, in a configuration
// the page lets them choose) and a song's page with its lyrics. It reads the
// database and never writes it.
//
//   /                                   the bands
//   /band/B                             the band's playlists, newest first
//   /band/B/playlist/P[?cfg=C]          the playlist for the member asking
//   /band/B/playlist/P/song/N           entry N (from 0) larger, with its lyrics
//   ...?member=M                        the member picked (remembered), ?pick=1 the picker
//   ...?chords=0 / ?words=0             the lyrics without chords / without words
//   .../song/N?instrument=Bb&capo=2     the chords as that instrument, with that capo, plays them
class StageView
{
public:
    StageView(TDBMaint &db, Lyrics::Notation notation);

    // The page for `request`, showing the copy of version `stamp`.
    StagePage render(const StageRequest &request, const QString &stamp);
    // A plain page saying what went wrong, in the member's language.
    static StagePage errorPage(int status, const Texts &texts, const QString &stamp, bool light);

private:
    struct Member
    {
        enum Source { None, Device, Chosen };
        Source source = None;
        int id = -1;
        QString name;
        QString device;
        StageQueries::Fields fields;
        bool fromQuery = false;
    };
    struct Context;

    StagePage bands(const Context &c);
    StagePage playlists(const Context &c, int band);
    StagePage playlist(const Context &c, int band, int programme, int songPosition);
    StagePage picker(const Context &c, int band, const QString &path, const QUrlQuery &keep);
    Member whoAsks(const Context &c, int band);
    // A page of links under a heading, one level below `back`.
    static StagePage listPage(const Context &c, const QString &title, const QString &path, const QString &back,
                              const char *backText, const char *heading, const QList<QPair<QString, QString>> &items,
                              const char *empty);
    QString bandName(int band);

    TDBMaint &m_db;
    Lyrics::Notation m_notation;
};
