// SPDX-License-Identifier: MIT
#include "exchange/ExchangedTables.h"

#include "store/FieldLimits.h"

namespace ExchangedTables {

namespace {
using K = Kind;
namespace L = FieldLimits;
} // namespace

// The list is built once, on the first call, as a function-local static, so the Table pointers
// that find() returns stay valid for the rest of the program. Songs keep their id and artist_id as
// text with only a length limit. Lyrics have no character limit, only a byte limit on their UTF-8
// form. The lists table is the only one with a row limit: each prog_id value may have at most
// PlaylistEntries rows.
const std::vector<Table> &tables()
{
    // Songs are read as text where the others read integers: a song code or
    // an artist that is not a number is stored as it came, as it always was.
    static const std::vector<Table> all = {
        {"bands", {{"id", K::Int}, {"name", K::Text, L::BandName}}},
        {"artists", {{"id", K::Int}, {"name", K::Text, L::ArtistName}}},
        {"songs",
         {{"id", K::Text, L::OtherText},
          {"title", K::Text, L::SongTitle},
          {"artist_id", K::Text, L::OtherText},
          {"link", K::Text, L::SongLink},
          {"lyrics", K::Text, 0, L::LyricsBytes},
          {"duration", K::Text, L::SongDuration}}},
        {"lists",
         {{"song_id", K::Int}, {"prog_id", K::Int}, {"number", K::Int}, {"disp_number", K::Text, L::OtherText}},
         "prog_id",
         L::PlaylistEntries},
        {"programme",
         {{"id", K::Int},
          {"band_id", K::Int},
          {"progname_id", K::Int},
          {"locdate", K::Date},
          {"location", K::Text, L::PlaylistLocation},
          {"selected", K::Ignored},
          {"itempos", K::Ignored}}},
        {"programname", {{"id", K::Int}, {"name", K::Text, L::PlaylistTitle}}},
        {"repertoire", {{"band_id", K::Int}, {"song_id", K::Int}, {"group_id", K::Int}, {"active", K::Int}}},
        {"songgroups", {{"id", K::Int}, {"name", K::Text, L::SongGroupName}}},
        {"songgroupsof", {{"band_id", K::Key}, {"group_id", K::Key}}},
        {"memberof", {{"band_id", K::Key}, {"member_id", K::Key}}},
        {"devices",
         {{"id", K::Int},
          {"member_id", K::Int},
          {"name", K::Text, L::DeviceName},
          {"song_id", K::YesNo},
          {"song_title", K::YesNo},
          {"singer_name", K::YesNo},
          {"tempo", K::YesNo},
          {"measure", K::YesNo},
          {"keyof", K::YesNo},
          {"info", K::YesNo},
          {"descr", K::Text, L::DeviceDescription},
          {"synch", K::Text, L::OtherText}}},
        {"dev_settings",
         {{"settings_id", K::Key},
          {"device_id", K::Key},
          {"net_id", K::KeyText, L::MacAddress},
          {"targetpath", K::KeyText, L::OtherText},
          {"connectivity", K::Key}}},
        {"songprofile", {{"song_id", K::Key}, {"profile_id", K::Key}}},
        {"profiles", {{"id", K::Int}, {"band_id", K::Int}, {"title", K::Text, L::ProfileTitle}, {"type", K::Int}}},
        {"members",
         {{"id", K::Int},
          {"fname", K::Text, L::MemberGivenName},
          {"sname", K::Text, L::MemberFamilyName},
          {"nname", K::Text, L::MemberNickname}}},
        {"repcfg", {{"id", K::Int}, {"band_id", K::Int}, {"title", K::Text, L::ConfigTitle}, {"type", K::Int}}},
        {"songcfg",
         {{"repcfg_id", K::Int},
          {"song_id", K::Int},
          {"singer_id", K::Int},
          {"tempo", K::Int},
          {"measure_id", K::Int},
          {"key_id", K::Int},
          {"info", K::Text, L::SongInfo}}},
    };
    return all;
}

// The order comes straight from tables(), entry by entry, so the order of tables in the document
// is defined in one place.
const QStringList &exportOrder()
{
    // The lambda runs once, the first time the function is called, and fills the static list from
    // the table names.
    static const QStringList order = [] {
        QStringList names;
        for (const Table &t : tables())
            names << QLatin1String(t.name);
        return names;
    }();
    return order;
}

// This list is kept by hand and is not taken from tables(). It holds the same seventeen names, but
// members comes before memberof and profiles before songprofile, so each table comes after the
// tables it refers to. A table added to tables() does not show up here by itself.
const QStringList &importOrder()
{
    static const QStringList order = {
        QStringLiteral("bands"),        QStringLiteral("artists"),     QStringLiteral("songs"),
        QStringLiteral("lists"),        QStringLiteral("programme"),   QStringLiteral("programname"),
        QStringLiteral("repertoire"),   QStringLiteral("songgroups"),  QStringLiteral("songgroupsof"),
        QStringLiteral("members"),      QStringLiteral("memberof"),    QStringLiteral("devices"),
        QStringLiteral("dev_settings"), QStringLiteral("profiles"),    QStringLiteral("songprofile"),
        QStringLiteral("repcfg"),       QStringLiteral("songcfg"),
    };
    return order;
}

// The scan compares each name without regard to letter case, so "Bands" and "BANDS" find the same
// entry. The result points into the static list.
const Table *find(QStringView name)
{
    for (const Table &t : tables())
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// These are names only: nothing in this namespace builds select or insert statements from them.
const QStringList &localTables()
{
    static const QStringList local = {
        // Fixed lists every database has from its creation.
        QStringLiteral("keys"), QStringLiteral("keysen"), QStringLiteral("keysger"), QStringLiteral("measure"),
        // The playlists' target lengths and the order the name indexes were built in.
        QStringLiteral("playlisttarget"), QStringLiteral("sortlanguage"),
    };
    return local;
}

namespace {
// A comma goes before every name except the first, and no spaces are added. A table with no
// columns would give an empty string.
QString columnList(const Table &table)
{
    QString list;
    for (const Column &c : table.columns) {
        if (!list.isEmpty())
            list += QLatin1Char(',');
        list += QLatin1String(c.name);
    }
    return list;
}
} // namespace

// The result columns come back in the Table's column order, so the writer can read result column i
// as table.columns[i].
QString selectSql(const Table &table)
{
    return QStringLiteral("select ") + columnList(table) + QStringLiteral(" from ") + QLatin1String(table.name);
}

QString insertSql(const Table &table)
{
    // The first placeholder is written out directly and the other n-1 come from the repeated ",?".
    // For example, memberof gives "insert into memberof (band_id,member_id) values(?,?)".
    const qsizetype n = qsizetype(table.columns.size());
    return QStringLiteral("insert into ") + QLatin1String(table.name) + QStringLiteral(" (") + columnList(table)
           + QStringLiteral(") values(?") + QStringLiteral(",?").repeated(n - 1) + QLatin1Char(')');
}

} // namespace ExchangedTables
