// SPDX-License-Identifier: MIT
// lyrics, set-lyrics and songbook: a song's lyrics and chords, and a playlist's songbook.
#include "app/ctl/BandScope.h"
#include "app/ctl/Commands.h"
#include "app/ctl/Ctl.h"
#include "base/Environment.h"
#include "catalogue/KeyNotation.h"
#include "catalogue/SongOps.h"
#include "lyrics/ChordCheck.h"
#include "lyrics/ChordPro.h"
#include "lyrics/LyricsText.h"
#include "lyrics/Rendering.h"
#include "store/TDBMaint.h"

#include <QFileInfo>

namespace {

// --song CODE, a code of the catalogue (1..999); false on a usage error.
bool takeSong(QStringList &args, int &code)
{
    code = 0;
    return Ctl::takeIntOption(args, QStringLiteral("--song"), code, 1, 999) && code > 0;
}

// The key the band's configuration gives the song; NoKey when none.
int configuredKey(TDBMaint &db, const QString &repcfg, int code)
{
    const QString key =
        db.FirstRowText(QStringLiteral("select key_id from songcfg where repcfg_id=? and song_id=?"), {repcfg, code})
            .value;
    bool ok = false;
    const int id = key.toInt(&ok);
    return ok && id >= 0 ? id : Lyrics::NoKey;
}

// The chords of `text` that no key moves, one "line N: ..." each, the line
// numbers those of `sourceLines` (the file's) where given.
QStringList problemsOf(const QString &text, const QList<int> &sourceLines, const Lyrics::Words &words)
{
    QList<Lyrics::ChordProblem> problems = Lyrics::chordProblems(Lyrics::readChordPro(text));
    for (Lyrics::ChordProblem &p : problems) {
        if (p.line >= 1 && p.line <= sourceLines.size())
            p.line = sourceLines.at(p.line - 1);
    }
    return Lyrics::describe(problems, words);
}

// --check: the chords no key moves on standard output, and the note on a song
// without a written key; Failed when there are such chords.
int check(const QString &text, const QList<int> &sourceLines, const Lyrics::Words &words)
{
    const QStringList problems = problemsOf(text, sourceLines, words);
    for (const QString &p : problems)
        Ctl::out(p + QLatin1Char('\n'));
    if (Lyrics::needsKey(Lyrics::readChordPro(text)))
        Ctl::err(words.needsKey + QLatin1Char('\n'));
    return problems.isEmpty() ? Ctl::Success : Ctl::Failed;
}

} // namespace

namespace Commands {

int lyrics(Ctl::Context &ctl, QStringList args)
{
    int code = 0; // none: --check FILE
    QString band, config;
    if (!Ctl::takeIntOption(args, QStringLiteral("--song"), code, 1, 999)
        || !Ctl::takeOption(args, QStringLiteral("--band"), band)
        || !Ctl::takeOption(args, QStringLiteral("--config"), config) || (!config.isNull() && band.isNull()))
        return Ctl::Usage;
    const bool checking = Ctl::takeSwitch(args, QStringLiteral("--check"));
    const Lyrics::Words words = Lyrics::Words::fromCatalogue(ctl.texts());
    if (checking && code == 0 && band.isNull() && args.size() == 1) {
        // A file, as set-lyrics would store it.
        const Lyrics::LyricsFile file = Lyrics::readLyricsFile(args.first(), words);
        if (!file.ok())
            return Ctl::failWith(file.error);
        if (!file.notice.isEmpty())
            Ctl::err(file.notice + QLatin1Char('\n'));
        return check(file.text, file.sourceLines, words);
    }
    if (code == 0 || !args.isEmpty() || (checking && !band.isNull()))
        return Ctl::Usage;
    TDBMaint db;
    if (!ctl.openDatabase(db))
        return Ctl::Failed;
    if (SongOps::codeCount(db, code) != 1)
        return Ctl::failWith(QStringLiteral("No song with the code %1.").arg(code));
    const QString text = SongOps::lyricsOf(db, code);
    if (checking)
        return check(text, {}, words);
    if (band.isNull()) {
        // As stored, so that set-lyrics takes it back unchanged.
        Ctl::out(text.isEmpty() || text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n'));
        return Ctl::Success;
    }
    // Chords over the words, in the key the band's configuration gives the song.
    Ctl::BandScope scope;
    if (!Ctl::resolveBandScope(db, ctl.environment().settings(), band, config, scope))
        return Ctl::Failed;
    const Lyrics::Song song = Lyrics::readChordPro(text);
    const Lyrics::Notation notation = KeyNotation::chordNotation(ctl.environment().settings());
    Lyrics::RenderOptions options;
    options.labels = words.labels;
    Ctl::out(Lyrics::plainText(song, Lyrics::Transposer::forSong(song, configuredKey(db, scope.config, code), notation),
                               options));
    return Ctl::Success;
}

int setLyrics(Ctl::Context &ctl, QStringList args)
{
    int code = 0;
    if (!takeSong(args, code) || args.size() != 1)
        return Ctl::Usage;
    const Lyrics::Words words = Lyrics::Words::fromCatalogue(ctl.texts());
    const Lyrics::LyricsFile file = Lyrics::readLyricsFile(args.first(), words);
    if (!file.ok())
        return Ctl::failWith(file.error);
    TDBMaint db;
    if (!ctl.openDatabase(db))
        return Ctl::Failed;
    const Result stored = SongOps::setLyrics(db, code, file.text);
    if (!stored.ok())
        return Ctl::failWith(stored.error);
    // Stored; what the user should look at goes to standard error.
    if (!file.notice.isEmpty())
        Ctl::err(file.notice + QLatin1Char('\n'));
    const QStringList problems = problemsOf(file.text, file.sourceLines, words);
    if (!problems.isEmpty())
        Ctl::err(words.notUnderstood.arg(problems.join(QStringLiteral("; "))) + QLatin1Char('\n'));
    return Ctl::Success;
}

} // namespace Commands
