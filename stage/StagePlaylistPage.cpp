// SPDX-License-Identifier: MIT
// A playlist as one member sees it, and the page of one of its songs.
#include "catalogue/BandOps.h"
#include "catalogue/ConfigurationOps.h"
#include "lyrics/ChordPro.h"
#include "lyrics/Rendering.h"
#include "lyrics/Words.h"
#include "playlists/PlaylistOps.h"
#include "playlists/SetLength.h"
#include "stage/StageHtml.h"
#include "stage/StagePart.h"
#include "stage/StageView.h"
#include "stage/StageViewContext.h"
#include "store/FieldLimits.h"
#include "store/TDBMaint.h"

#include <QTime>

using StageHtml::escape;
using StageQueries::Entry;
using StageQueries::Fields;

namespace {

// Beats of a bar: the measure's upper number ("6/8" → 6); 0 when unknown.
int beatsOf(const QString &measure)
{
    // The text before the first '/' is trimmed and converted. Non-numeric text converts to 0, and
    // anything outside 1..16 also gives 0. For example, "6/8" gives 6, "32/4" gives 0 and "" gives
    // 0.
    const int beats = measure.section(QLatin1Char('/'), 0, 0).trimmed().toInt();
    return beats > 0 && beats <= 16 ? beats : 0;
}

// The entry's fields that the member's device shows, each one marked by its
// class; `big` writes them as the song page's labelled list.
QString fieldsOf(const Entry &e, const Fields &f, const Texts &t, bool big)
{
    struct Field
    {
        bool on;
        const char *cls;
        const char *label;
        QString value;
    };
    // The table's order is the order the fields are written in. An unknown tempo (0 or less) gives
    // an empty value, but the field is still written when it is switched on.
    const Field fields[] = {
        {f.code, "f-code", "colCode", QString::number(e.songId)},
        {f.singer, "f-singer", "colSinger", e.singer},
        {f.key, "f-key", "colKey", e.key},
        {f.tempo, "f-tempo", "colTempo", e.tempo > 0 ? QString::number(e.tempo) : QString()},
        {f.measure, "f-measure", "colMeasure", e.measure},
        {f.info, "f-info", "colInfo", e.info},
    };
    QString html;
    for (const Field &field : fields) {
        if (!field.on)
            continue;
        // The big form writes a labelled dt/dd pair. The small form writes a span whose title
        // attribute carries the label.
        if (big)
            html += QStringLiteral("<div class=\"f %1\"><dt>").arg(QLatin1String(field.cls)) + escape(t.Text(field.label))
                    + QStringLiteral("</dt><dd>") + escape(field.value) + QStringLiteral("</dd></div>\n");
        else
            html += QStringLiteral("<span class=\"f %1\" title=\"").arg(QLatin1String(field.cls))
                    + escape(t.Text(field.label)) + QStringLiteral("\">") + escape(field.value) + QStringLiteral("</span>");
    }
    return html;
}

// The tempo and measure the page's pulse follows, when the member's device shows the tempo.
QString pulseAttributes(const Entry &e, const Fields &f)
{
    // No attributes are written when the device hides the tempo or the tempo is unknown.
    if (!f.tempo || e.tempo <= 0)
        return {};
    // The beat count is at least 1. For example, tempo 120 with "3/4" gives data-tempo="120"
    // data-beats="3", and an empty measure gives beats 1. The leading space lets the result follow
    // data-n directly.
    return QStringLiteral(" data-tempo=\"%1\" data-beats=\"%2\"").arg(e.tempo).arg(qMax(beatsOf(e.measure), 1));
}

// "12 songs, running time 1:05", and the set length's target beside it.
QString summaryOf(TDBMaint &db, int programme, const QList<Entry> &entries, const Texts &t)
{
    // Breaks count neither as songs nor towards the running time.
    QStringList durations;
    int songs = 0;
    for (const Entry &e : entries) {
        if (e.isBreak())
            continue;
        ++songs;
        durations << e.duration;
    }
    const PlaylistOps::RunningTime time = PlaylistOps::sumStoredDurations(durations);
    // Hours are folded into minutes before the target comparison; for example, 1 h 05 gives 65.
    const int minutes = time.hours * 60 + time.minutes;
    const SetLength::Comparison target = SetLength::compare(minutes, SetLength::target(db, programme), t);
    QString html = QStringLiteral("<p class=\"summary\"><span class=\"running\">")
                   + escape(t.Text("stageSummary").arg(songs).arg(SetLength::clock(minutes))) + QStringLiteral("</span>");
    // The target note appears only when the comparison yields text. It gets the "over" class when
    // the set runs over the target.
    if (!target.text.isEmpty())
        html += QStringLiteral(" <span class=\"target%1\">(").arg(target.over ? QLatin1String(" over") : QLatin1String())
                + escape(target.text) + QStringLiteral(")</span>");
    return html + QStringLiteral("</p>\n");
}

// The song with its first `count` lines only.
Lyrics::Song firstLines(Lyrics::Song song, qsizetype count)
{
    for (Lyrics::Section &section : song.sections) {
        section.lines = section.lines.mid(0, count);
        count -= section.lines.size();
    }
    song.sections.removeIf([](const Lyrics::Section &section) { return section.lines.isEmpty(); });
    return song;
}

// The lyrics' HTML within `budget`: the whole song, else as many of its lines
// as fit (`cut` then set).
QString lyricsWithin(const Lyrics::Song &song, const Lyrics::Transposer &transposer,
                     const Lyrics::RenderOptions &options, StageHtml::Budget &budget, bool &cut)
{
    QString html = Lyrics::html(song, transposer, options);
    // The whole song is tried first. Refused attempts charge nothing, so each smaller try is
    // priced against the same remaining budget.
    if (budget.take(html))
        return html;
    cut = true;
    qsizetype lines = 0;
    for (const Lyrics::Section &section : song.sections)
        lines += section.lines.size();
    // The total line count is halved until a prefix fits, for example 100 → 50, 25, 12, 6, 3, 1.
    // If not even one line fits, an empty string is returned with cut still set.
    while ((lines /= 2) > 0) {
        html = Lyrics::html(firstLines(song, lines), transposer, options);
        if (budget.take(html))
            return html;
    }
    return {};
}

// The song's length in seconds, from its stored "hh:mm:ss"; 0 when unknown.
int secondsOf(const QString &duration)
{
    // Only the exact "hh:mm:ss" form is accepted, so any other text gives 0. For example,
    // "00:03:25" gives 205.
    const QTime time = QTime::fromString(duration, QStringLiteral("hh:mm:ss"));
    return time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0;
}

// The button that makes the page follow the leader again; the script shows it.
QString followButton(const Texts &t)
{
    return QStringLiteral("<button type=\"button\" id=\"follow\" class=\"follow\" hidden>") + escape(t.Text("stageFollow"))
           + QStringLiteral("</button>\n");
}

// The member's instrument and capo, chosen on the page; `keep` goes on with the choice.
QString partForm(const QString &path, const QUrlQuery &keep, const QString &instrument, int capo, const Texts &t)
{
    // The kept query items are decoded and then written again as hidden inputs, so a GET submit
    // carries them along with the instrument and the capo.
    QString html = QStringLiteral("<form class=\"part\" method=\"get\" action=\"") + escape(path) + QStringLiteral("\">\n");
    for (const auto &item : keep.queryItems(QUrl::FullyDecoded))
        html += QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">\n").arg(escape(item.first), escape(item.second));
    html += QStringLiteral("<label>") + escape(t.Text("stageInstrument")) + QStringLiteral(" <select name=\"instrument\" id=\"instrument\">");
    for (const QString &name : StagePart::instruments()) {
        QString shown = name;
        // Only the label shows the flat sign; the submitted value stays "Bb" or "Eb", the names
        // writtenAbove() knows.
        shown.replace(QLatin1Char('b'), QChar(0x266D)); // B♭, E♭
        html += QStringLiteral("<option value=\"%1\"%2>%3</option>")
                    .arg(name, name == instrument ? QLatin1String(" selected") : QLatin1String(), shown);
    }
    html += QStringLiteral("</select></label>\n<label>") + escape(t.Text("stageCapo")) + QStringLiteral(" <select name=\"capo\" id=\"capo\">");
    // A capo outside 0..MaxCapo matches no option, so then none is selected.
    for (int fret = 0; fret <= StagePart::MaxCapo; ++fret)
        html += QStringLiteral("<option value=\"%1\"%2>%1</option>").arg(fret).arg(fret == capo ? QLatin1String(" selected") : QLatin1String());
    html += QStringLiteral("</select></label>\n<button type=\"submit\">") + escape(t.Text("stageShow"))
            + QStringLiteral("</button>\n</form>\n");
    return html;
}

} // namespace

// A negative position asks for the playlist page. Any other position is an index into the entries
// and asks for that song's page.
StagePage StageView::playlist(const Context &c, int band, int programme, int position)
{
    const Texts &t = c.texts;
    const QString name = bandName(band);
    // The playlist as the band's list captions it; one of another band, or one
    // without entries, is not found.
    const QString caption = PlaylistOps::caption(m_db, BandId(band), programme, t.Text("dateFormat"));
    // The page is a 404 when the band has no name or the playlist has no caption for it.
    if (name.isEmpty() || caption.isEmpty())
        return errorPage(404, t, c.stamp, c.request.light);

    // The configuration asked for, else the band's base one.
    const TDBList configurations = ConfigurationOps::list(m_db, BandId(band));
    // The configuration is chosen in order: the one the query asked for if it belongs to the band,
    // else the band's base one if it is listed, else the band's first. For example, "?cfg=99" for
    // a configuration of another band falls back to the base.
    QString cfg = c.request.query.queryItemValue(QStringLiteral("cfg"));
    const auto isBands = [&](const QString &id) {
        return std::any_of(configurations.begin(), configurations.end(),
                           [&](const TDBObjlist &o) { return o.id.toString() == id; });
    };
    if (!isBands(cfg))
        cfg = BandOps::baseConfigurationId(m_db, BandId(band));
    if (!isBands(cfg) && !configurations.isEmpty())
        cfg = configurations.first().id.toString();

    const QString listPath = QStringLiteral("/band/%1/playlist/%2").arg(band).arg(programme);
    const QString path = position < 0 ? listPath : listPath + QStringLiteral("/song/%1").arg(position);
    QUrlQuery keep; // what every link of the page carries on
    // The configuration is carried on only when the query named one, and then the resolved id is
    // carried, not the one asked for.
    if (!c.request.query.queryItemValue(QStringLiteral("cfg")).isEmpty())
        keep.addQueryItem(QStringLiteral("cfg"), cfg);

    const Member who = whoAsks(c, band);
    const bool pick = c.request.query.queryItemValue(QStringLiteral("pick")) == QLatin1String("1");
    // The picker is shown when no member is known, or when pick=1 is asked by a member who was not
    // recognised by his device.
    if (who.source == Member::None || (pick && who.source != Member::Device))
        return picker(c, band, path, keep);
    // A chosen member's id goes into every link, so the following pages know him without asking
    // again.
    if (who.source == Member::Chosen)
        keep.addQueryItem(QStringLiteral("member"), QString::number(who.id));

    QList<Entry> entries;
    bool more = false;
    QString error;
    // A non-numeric configuration id converts to 0. The more flag reports a list the query cut
    // short, and a failed query gives a 500 page.
    if (!StageQueries::entries(m_db, programme, cfg.toInt(), m_notation, entries, &more, &error))
        return errorPage(500, t, c.stamp, c.request.light);
    // Only songs have pages: a position past the end, or one that holds a break, gives a 404.
    if (position >= 0 && (position >= entries.size() || entries[position].isBreak()))
        return errorPage(404, t, c.stamp, c.request.light);

    StagePage page;
    if (who.fromQuery) {
        page.rememberBand = band;
        page.rememberMember = who.id;
    }
    // The key is per band and playlist, for example "quorvel.mark.3.17".
    const QString markKey = QStringLiteral("quorvel.mark.%1.%2").arg(band).arg(programme);
    QString html;
    // The band and playlist, so the page knows when the leader plays this one.
    QString attributes = QStringLiteral("data-mark=\"%1\" data-band=\"%2\" data-playlist=\"%3\"").arg(markKey).arg(band).arg(programme);
    if (position >= 0) {
        // Where the breaks are: a song page follows the leader to songs only.
        QStringList breaks;
        for (const Entry &e : entries)
            if (e.isBreak())
                breaks << QString::number(e.position);
        // The break positions are joined with commas, for example data-breaks="2,5"; the list is
        // empty when there are no breaks.
        attributes += QStringLiteral(" data-n=\"%1\" data-breaks=\"%2\"").arg(position).arg(breaks.join(QLatin1Char(',')));
    }
    StageHtml::Frame frame = c.frame(name, path);
    if (position < 0) {
        // The list page leads back to the band's page. A song page leads back to the list with the
        // configuration and member kept, but without the lyrics switches.
        frame.back = QStringLiteral("/band/%1").arg(band);
        frame.backText = t.Text("stagePlaylists");
    } else {
        frame.back = StageHtml::link(listPath, keep);
        frame.backText = caption;
    }
    // The budget is taken only once the attributes are complete, because contentBudget() measures
    // the frame with them.
    StageHtml::Budget budget = StageHtml::contentBudget(frame, attributes);

    if (position < 0) {
        // The member, the configuration, the entries, the running time.
        html += followButton(t);
        html += QStringLiteral("<h2>") + escape(caption) + QStringLiteral("</h2>\n");
        html += QStringLiteral("<p class=\"who\">") + escape(t.Text("stageMember").arg(who.name));
        if (!who.device.isEmpty())
            html += QStringLiteral(" <span class=\"device\">(") + escape(who.device) + QStringLiteral(")</span>");
        if (who.source == Member::Chosen) {
            QUrlQuery again = keep;
            again.removeAllQueryItems(QStringLiteral("member"));
            again.addQueryItem(QStringLiteral("pick"), QStringLiteral("1"));
            html += QStringLiteral(" <a href=\"") + escape(StageHtml::link(path, again)) + QStringLiteral("\">")
                    + escape(t.Text("stageNotYou")) + QStringLiteral("</a>");
        }
        html += QStringLiteral("</p>\n<form class=\"cfg\" method=\"get\" action=\"") + escape(path)
                + QStringLiteral("\">\n<label>") + escape(t.Text("stageConfiguration"))
                + QStringLiteral(" <select name=\"cfg\" id=\"cfg\">\n");
        // The page header is charged, and the result is ignored: it is always written, and a
        // refused charge leaves the budget unchanged.
        budget.take(html);
        // The cut flag starts from more, so a list the query cut short also ends with the note.
        bool cut = more;
        for (const TDBObjlist &o : configurations) {
            const QString option =
                QStringLiteral("<option value=\"%1\"%2>").arg(escape(o.id.toString()),
                                                              o.id.toString() == cfg ? QLatin1String(" selected") : QLatin1String())
                + escape(o.caption) + QStringLiteral("</option>\n");
            // Half the page at most: the entries are what the page is for.
            if (budget.left() < StageHtml::PageBudget / 2 || !budget.take(option)) {
                cut = true;
                break;
            }
            html += option;
        }
        // The select is closed and the form finished even after a cut, so the markup stays
        // complete.
        html += QStringLiteral("</select></label>\n");
        if (who.source == Member::Chosen)
            html += QStringLiteral("<input type=\"hidden\" name=\"member\" value=\"%1\">\n").arg(who.id);
        const QString rest = QStringLiteral("<button type=\"submit\">") + escape(t.Text("stageShow"))
                             + QStringLiteral("</button>\n</form>\n<ol class=\"entries\">\n");
        budget.take(rest);
        html += rest;
        for (const Entry &e : entries) {
            QString li;
            if (e.isBreak()) {
                li = QStringLiteral("<li class=\"break\" data-n=\"%1\">").arg(e.position) + escape(t.Text("titleBreak"))
                     + QStringLiteral("</li>\n");
            } else {
                const QString song = StageHtml::link(listPath + QStringLiteral("/song/%1").arg(e.position), keep);
                li = QStringLiteral("<li class=\"entry\" data-n=\"%1\"%2><a class=\"open\" href=\"").arg(e.position).arg(pulseAttributes(e, who.fields))
                     + escape(song) + QStringLiteral("\"><span class=\"num\">") + escape(e.number)
                     + QStringLiteral("</span> <span class=\"f-title\">") + escape(e.title)
                     + QStringLiteral("</span></a><span class=\"fields\">") + fieldsOf(e, who.fields, t, false)
                     + QStringLiteral("</span></li>\n");
            }
            // Each entry is priced in full, and the first that does not fit ends the list.
            if (!budget.take(li)) {
                cut = true;
                break;
            }
            html += li;
        }
        html += QStringLiteral("</ol>\n");
        // A list cut short has no running time of its own: the note says why.
        html += cut ? budget.note() : summaryOf(m_db, programme, entries, t);
    } else {
        // One song, larger, with its lyrics.
        const Entry &e = entries[position];
        int previous = -1, next = -1;
        // The previous and next songs skip breaks. Either stays -1 when there is none, and then no
        // link is written for it.
        for (int i = position - 1; i >= 0 && previous < 0; --i)
            if (!entries[i].isBreak())
                previous = i;
        for (int i = position + 1; i < entries.size() && next < 0; ++i)
            if (!entries[i].isBreak())
                next = i;
        // Both switches are on unless the query holds exactly "0".
        const bool chords = c.request.query.queryItemValue(QStringLiteral("chords")) != QLatin1String("0");
        const bool words = c.request.query.queryItemValue(QStringLiteral("words")) != QLatin1String("0");
        // The lyrics' switches go with every link of the song pages.
        const auto withSwitches = [&](bool withChords, bool withWords) {
            QUrlQuery query = keep;
            // The switch parameters are added only when a switch is off, so links with the default
            // settings carry neither.
            if (!withChords)
                query.addQueryItem(QStringLiteral("chords"), QStringLiteral("0"));
            if (!withWords)
                query.addQueryItem(QStringLiteral("words"), QStringLiteral("0"));
            return query;
        };
        // The previous and next links keep the current switches.
        const QUrlQuery songQuery = withSwitches(chords, words);
        const auto songLink = [&](int n) {
            return escape(StageHtml::link(listPath + QStringLiteral("/song/%1").arg(n), songQuery));
        };
        html += followButton(t);
        html += QStringLiteral("<nav class=\"steps\">");
        if (previous >= 0)
            html += QStringLiteral("<a id=\"prev\" class=\"step\" href=\"") + songLink(previous) + QStringLiteral("\">‹ ")
                    + escape(t.Text("stagePrevious")) + QStringLiteral("</a>");
        if (next >= 0)
            html += QStringLiteral("<a id=\"next\" class=\"step\" href=\"") + songLink(next) + QStringLiteral("\">")
                    + escape(t.Text("stageNext")) + QStringLiteral(" ›</a>");
        // The duration is given in seconds, and is 0 when the stored length is unknown.
        html += QStringLiteral("</nav>\n<section class=\"songhead\"%1 data-duration=\"%2\">\n")
                    .arg(pulseAttributes(e, who.fields))
                    .arg(secondsOf(e.duration));
        html += QStringLiteral("<h2><span class=\"num\">") + escape(e.number) + QStringLiteral("</span> <span class=\"f-title\">")
                + escape(e.title) + QStringLiteral("</span></h2>\n<dl class=\"big\">\n") + fieldsOf(e, who.fields, t, true)
                + QStringLiteral("</dl>\n</section>\n");
        // The song heading is charged, and the result is ignored: it is always written.
        budget.take(html);
        // The stored text is read within FieldLimits::LyricsBytes; stored.cut reports a text that
        // was shortened there.
        const StageQueries::SongLyrics stored = StageQueries::lyrics(m_db, e.songId, FieldLimits::LyricsBytes);
        if (!stored.text.isEmpty()) {
            // Each switch turns one of them over and keeps the other.
            const QUrlQuery flipChords = withSwitches(!chords, words), flipWords = withSwitches(chords, !words);
            const QString here = listPath + QStringLiteral("/song/%1").arg(position);
            html += QStringLiteral("<p class=\"switches\"><a id=\"chords\" class=\"tool\" href=\"")
                    + escape(StageHtml::link(here, flipChords)) + QStringLiteral("\">")
                    + escape(t.Text(chords ? "stageHideChords" : "stageShowChords"))
                    + QStringLiteral("</a> <a id=\"words\" class=\"tool\" href=\"") + escape(StageHtml::link(here, flipWords))
                    + QStringLiteral("\">") + escape(t.Text(words ? "stageHideWords" : "stageShowWords"))
                    + QStringLiteral("</a></p>\n");
            const Lyrics::Song song = Lyrics::readChordPro(stored.text);
            // The chords as the member plays them: his instrument's part, his capo's shapes.
            const int semitones = StagePart::semitones(c.request.instrument, c.request.capo);
            // An unknown key (negative) passes through unchanged. Otherwise the key's place within
            // 12 moves by the shift, wrapped into 0..11, and a keyId of 12 or more keeps its +12.
            // For example, keyId 3 with +2 gives 5, and keyId 15 with -1 gives (3 - 1 + 12) % 12 +
            // 12 = 14.
            const int spelledFor = e.keyId < 0 ? e.keyId
                                               : (e.keyId % 12 + semitones % 12 + 12) % 12 + (e.keyId >= 12 ? 12 : 0);
            // The sounding transposer only names the concert key for the key note. The played
            // transposer renders the chords.
            const Lyrics::Transposer sounding = Lyrics::Transposer::forSong(song, e.keyId, m_notation);
            const Lyrics::Transposer played =
                Lyrics::Transposer::bySemitones(song, e.keyId, semitones, spelledFor, m_notation);
            QString tools = partForm(here, songQuery, c.request.instrument, c.request.capo, t);
            // The key note appears only when the shift is not a whole number of octaves and both
            // key names are known. For example, Bb with capo 2 shifts by 0 and shows no note.
            if (semitones % 12 != 0 && !played.keyName().isEmpty() && !sounding.keyName().isEmpty())
                tools += QStringLiteral("<p class=\"keys\">")
                        + escape(t.Text("stagePartKey"))
                              .arg(QStringLiteral("<b class=\"played\">") + escape(played.keyName()) + QStringLiteral("</b>"),
                                   QStringLiteral("<b class=\"sounding\">") + escape(sounding.keyName())
                                       + QStringLiteral("</b>"))
                        + QStringLiteral("</p>\n");
            tools += QStringLiteral("<p class=\"scroll\"><button type=\"button\" id=\"autoscroll\">")
                    + escape(t.Text("stageAutoscroll")) + QStringLiteral("</button> <button type=\"button\" id=\"slower\" title=\"")
                    + escape(t.Text("stageSlower")) + QStringLiteral("\">−</button> <button type=\"button\" id=\"faster\" title=\"")
                    + escape(t.Text("stageFaster")) + QStringLiteral("\">+</button></p>\n");
            // The tools are charged, and the result is ignored: they are always written.
            budget.take(tools);
            html += tools;
            Lyrics::RenderOptions options;
            options.chords = chords;
            options.words = words;
            // Titles are left out of the lyrics because the song heading above already shows the
            // number and title.
            options.titles = false;
            options.labels = Lyrics::Words::fromCatalogue(t).labels;
            // The chords in the configuration's key, moved for his part, in the band's notation.
            bool cut = stored.cut;
            html += QStringLiteral("<div class=\"lyrics\">\n")
                    + lyricsWithin(song, played, options, budget, cut)
                    + QStringLiteral("</div>\n");
            if (cut)
                html += budget.note();
        } else {
            // A song with no stored lyrics gets only this notice, with no switches, part form or
            // scroll tools.
            html += QStringLiteral("<p class=\"empty\">") + escape(t.Text("stageNoLyrics")) + QStringLiteral("</p>\n");
        }
    }

    // The content is wrapped in the same frame and attributes that contentBudget() measured.
    page.html = StageHtml::page(frame, html, attributes);
    return page;
}
