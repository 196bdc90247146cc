// SPDX-License-Identifier: MIT
#include "lyrics/SongMeta.h"

#include <QRegularExpression>

namespace Lyrics {

namespace {

// The key as the song is shown: where the transposer knows none, the written
// one stands only while nothing moves the chords away from it.
QString shownKey(const Song &song, const Transposer &transposer)
{
    // The transposer's own key name wins; where it leaves chords as written, its name stands even
    // when empty. Otherwise the song's written key is shown only while its {transpose:} is 0.
    const QString named = transposer.keyName();
    if (!named.isEmpty() || transposer.asWritten())
        return named;
    return song.transpose == 0 ? song.key : QString();
}

QString valueOf(const QString &name, const Song &song, const Transposer &transposer, int transpose)
{
    // A transpose other than the song's own, such as a key-change line's, moves the written key by
    // it. With the song's own transpose, or with no written key, the shown key is used instead.
    if (name == QLatin1String("key"))
        return transpose == song.transpose || song.key.isEmpty() ? shownKey(song, transposer)
                                                                 : transposer.key(song.key, transpose);
    if (name == QLatin1String("title"))
        return song.title;
    if (name == QLatin1String("subtitle"))
        return song.subtitle;
    // Any other name is looked up among the song's metadata; `expandMeta` lowercases names before
    // they reach here.
    return song.metaValue(name);
}

} // namespace

QList<MetaItem> metaItems(const Song &song, const Transposer &transposer, const Labels &labels)
{
    // The list's order is the order of the items; the labels are pointers into `labels`, read only
    // during this call.
    const QList<QPair<const char *, const QString *>> known = {
        {"artist", &labels.artist}, {"composer", &labels.composer}, {"lyricist", &labels.lyricist},
        {"arranger", &labels.arranger}, {"album", &labels.album}, {"year", &labels.year},
        {"key", &labels.key}, {"capo", &labels.capo}, {"tempo", &labels.tempo},
        {"time", &labels.time}, {"duration", &labels.duration}, {"copyright", &labels.copyright}};
    QList<MetaItem> items;
    QStringList shown;
    for (const auto &[name, label] : known) {
        const QString value = valueOf(QLatin1String(name), song, transposer, song.transpose).trimmed();
        // Each known name is marked as shown even when its value is blank, so the song's entry of
        // the same name is not added again below.
        shown << QLatin1String(name);
        if (!value.isEmpty())
            items << MetaItem{QLatin1String(name), *label, value};
    }
    for (const Meta &m : song.meta) {
        // A repeated name keeps only its first value, and a blank value is skipped.
        if (shown.contains(m.name) || m.value.trimmed().isEmpty())
            continue;
        shown << m.name;
        // A name the known list lacks is its own label.
        items << MetaItem{m.name, m.name, m.value.trimmed()};
    }
    return items;
}

QString metaLine(const QList<MetaItem> &items)
{
    QStringList parts;
    for (const MetaItem &item : items)
        parts << item.label + QStringLiteral(": ") + item.value;
    return parts.join(QStringLiteral(" · "));
}

QString expandMeta(const QString &text, const Song &song, const Transposer &transposer)
{
    return expandMeta(text, song, transposer, song.transpose);
}

QString expandMeta(const QString &text, const Song &song, const Transposer &transposer, int transpose)
{
    // Text with no "%{" is returned unchanged, without running the expression.
    if (!text.contains(QLatin1String("%{")))
        return text;
    // Only letters and underscores form a name: "%{x-y}" stays as written.
    static const QRegularExpression reference(QStringLiteral("%\\{([A-Za-z_]+)\\}"));
    QString out;
    qsizetype at = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The text between matches is copied verbatim. For example, "In %{key}!" matches from 3 to
        // 9, giving "In " + "G" + "!".
        out += QStringView(text).mid(at, m.capturedStart() - at);
        out += valueOf(m.captured(1).toLower(), song, transposer, transpose);
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

QString noteOf(const Line &line, const Song &song, const Transposer &transposer, const Labels &labels)
{
    // In a key change, the line's text is the written key, moved by the transpose in effect on
    // that line.
    if (line.kind == Line::KeyChange)
        return labels.key + QStringLiteral(": ") + transposer.key(line.text, line.transpose);
    return expandMeta(line.text, song, transposer, line.transpose);
}

} // namespace Lyrics
