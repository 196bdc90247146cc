// SPDX-License-Identifier: MIT
// The view's addresses, who is asking, and the pages that list: the bands,
// a band's playlists and the band's members to pick from.
#include "stage/StageView.h"

#include "catalogue/BandOps.h"
#include "catalogue/MemberOps.h"
#include "playlists/PlaylistOps.h"
#include "stage/StageHtml.h"
#include "stage/StageViewContext.h"
#include "store/TDBMaint.h"

#include <QStringList>

namespace {

// A number of the address: digits only, never signed, never huge.
bool idOf(const QString &text, int &id)
{
    // At most nine digits keep the value within int. The second test rejects non-ASCII digits that
    // isDigit accepts.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar c : text) {
        if (!c.isDigit() || c.unicode() > u'9')
            return false;
    }
    id = text.toInt();
    return true;
}

} // namespace

StageView::StageView(TDBMaint &db, Lyrics::Notation notation) : m_db(db), m_notation(notation) {}

StagePage StageView::render(const StageRequest &request, const QString &stamp)
{
    const Context c{request, Texts(request.language), stamp};
    // One read snapshot for the whole page: an import committing meanwhile
    // is either all in it or not at all.
    TDBTransaction snapshot(m_db);
    // Empty segments are skipped, so "/band//3/" parses like "/band/3".
    const QStringList parts = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    int band = -1, programme = -1, position = -1;
    if (parts.isEmpty())
        return bands(c);
    // /band/N lists a band's playlists, /band/N/playlist/M shows a playlist, and
    // /band/N/playlist/M/song/P shows one of its entries. Any other shape, non-numeric id or extra
    // segment falls through to 404.
    if (parts.size() >= 2 && parts[0] == QLatin1String("band") && idOf(parts[1], band)) {
        if (parts.size() == 2)
            return playlists(c, band);
        if (parts.size() >= 4 && parts[2] == QLatin1String("playlist") && idOf(parts[3], programme)) {
            if (parts.size() == 4)
                return playlist(c, band, programme, -1);
            if (parts.size() == 6 && parts[4] == QLatin1String("song") && idOf(parts[5], position))
                return playlist(c, band, programme, position);
        }
    }
    return errorPage(404, c.texts, stamp, request.light);
}

StagePage StageView::errorPage(int status, const Texts &texts, const QString &stamp, bool light)
{
    // Any status other than 404, 405 or 400 gets the server-error text, while page.status keeps
    // the number given.
    const char *key = status == 404   ? "stageNotFound"
                      : status == 405 ? "stageOnlyViewing"
                      : status == 400 ? "stageBadRequest"
                                      : "stageServerError";
    // The back link always leads to the band list at "/".
    StageHtml::Frame frame{texts, texts.Text(key), stamp, light, QStringLiteral("/"), texts.Text("stageBands"),
                           QStringLiteral("/"), QUrlQuery()};
    StagePage page;
    page.status = status;
    page.html = StageHtml::page(frame, QString());
    return page;
}

QString StageView::bandName(int band)
{
    for (const TDBObjlist &b : BandOps::list(m_db)) {
        // Ids are compared as text. No match gives an empty name, which callers treat as an
        // unknown band.
        if (b.id.toString() == QString::number(band))
            return b.caption;
    }
    return {};
}

StagePage StageView::bands(const Context &c)
{
    QList<QPair<QString, QString>> items;
    for (const TDBObjlist &b : BandOps::list(m_db))
        items.append({QStringLiteral("/band/") + b.id.toString(), b.caption});
    const StageHtml::Frame frame = c.frame(c.texts.Text("stageBands"), QStringLiteral("/"));
    // The budget derived from the frame is handed to menu, which renders the items within it.
    StageHtml::Budget budget = StageHtml::contentBudget(frame);
    StagePage page;
    page.html = StageHtml::page(frame, StageHtml::menu(items, c.texts.Text("stageNoBands"), budget));
    return page;
}

StagePage StageView::playlists(const Context &c, int band)
{
    const QString name = bandName(band);
    // An unknown band answers 404 before any playlist is read.
    if (name.isEmpty())
        return errorPage(404, c.texts, c.stamp, c.request.light);
    QList<QPair<QString, QString>> items;
    // Newest first, captioned as the editor captions them.
    const TDBList lists = PlaylistOps::list(m_db, BandId(band), c.texts.Text("dateFormat"));
    for (const TDBObjlist &p : lists)
        items.append({QStringLiteral("/band/%1/playlist/").arg(band) + p.id.toString(), p.caption});
    return listPage(c, name, QStringLiteral("/band/%1").arg(band), QStringLiteral("/"), "stageBands", "stagePlaylists",
                    items, "stageNoPlaylists");
}

StagePage StageView::listPage(const Context &c, const QString &title, const QString &path, const QString &back,
                              const char *backText, const char *heading, const QList<QPair<QString, QString>> &items,
                              const char *empty)
{
    StageHtml::Frame frame = c.frame(title, path);
    frame.back = back;
    frame.backText = c.texts.Text(backText);
    StageHtml::Budget budget = StageHtml::contentBudget(frame);
    QString html = QStringLiteral("<h2>") + StageHtml::escape(c.texts.Text(heading)) + QStringLiteral("</h2>\n");
    // The heading's size is taken from the budget first, so the menu gets only what remains.
    budget.take(html);
    StagePage page;
    page.html = StageHtml::page(frame, html + StageHtml::menu(items, c.texts.Text(empty), budget));
    return page;
}

StageView::Member StageView::whoAsks(const Context &c, int band)
{
    Member who;
    // The device the request came from, when the neighbour table knows it.
    if (!c.request.deviceAddress.isEmpty()) {
        // The device path wins only when it matches a member of this band. A known device of
        // someone outside the band falls through to the page's choice.
        const StageQueries::Device device = StageQueries::deviceByAddress(m_db, c.request.deviceAddress);
        if (device.found && StageQueries::isMemberOf(m_db, device.memberId, band)) {
            who.source = Member::Device;
            who.id = device.memberId;
            who.device = device.name;
            who.fields = device.fields;
            who.name = StageQueries::memberName(m_db, who.id);
            return who;
        }
    }
    // Else the member picked on the page, or remembered by the browser.
    int id = -1;
    const QString asked = c.request.query.queryItemValue(QStringLiteral("member"));
    if (!asked.isEmpty()) {
        // A malformed member parameter ends with nobody identified, without falling back to the
        // remembered choice.
        if (!idOf(asked, id))
            return who;
        who.fromQuery = true;
    } else {
        // With no parameter, this uses the browser's remembered choice for this band, or -1 when
        // there is none, which isMemberOf rejects.
        id = c.request.chosen.value(band, -1);
    }
    if (!StageQueries::isMemberOf(m_db, id, band))
        return who;
    who.source = Member::Chosen;
    who.id = id;
    // A chosen member sees every field any of their devices shows, while a device that asks sees
    // only its own switches.
    who.fields = StageQueries::memberFields(m_db, id);
    who.name = StageQueries::memberName(m_db, id);
    return who;
}

StagePage StageView::picker(const Context &c, int band, const QString &path, const QUrlQuery &keep)
{
    QList<QPair<QString, QString>> items;
    for (const TDBObjlist &m : MemberOps::list(m_db, BandId(band))) {
        // This is matched by its id text "-1".
        if (m.id.toString() == QLatin1String("-1"))
            continue; // the list's "*"
        QUrlQuery query = keep;
        // Each link keeps the caller's query items and adds member=id, so picking returns to the
        // same path with the member identified.
        query.addQueryItem(QStringLiteral("member"), m.id.toString());
        items.append({StageHtml::link(path, query), m.caption});
    }
    return listPage(c, bandName(band), path, QStringLiteral("/band/%1").arg(band), "stagePlaylists", "stageWhoAreYou",
                    items, "stageNoMembers");
}
