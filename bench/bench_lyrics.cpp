// SPDX-License-Identifier: MIT
// A 60-song songbook with full lyrics to PDF (target: under 0.3 s), and 64 KiB of
// lyrics shown in the preview (target: under 20 ms), alone and in the editor,
// which also lists the chords no key moves. An argument names a folder to keep
// the PDF and a picture of the preview in.
#include "BenchSupport.h"

#include "base/texts/Texts.h"
#include "lyrics/ChordPro.h"
#include "lyrics/LyricsText.h"
#include "lyrics/Rendering.h"
#include "lyrics/Songbook.h"
#include "lyrics/ui/LyricsEditor.h"
#include "lyrics/ui/LyricsPreview.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {

// A song of four verses and a chorus sung three times: about 50 lines, 2.3 KB.
QString songText(int n)
{
    QString text = QStringLiteral("{title: Song %1}\n{key: G}\n{tempo: 112}\n").arg(n);
    const QString verse = QStringLiteral(
        "[G]When the night is [D/F#]falling and the [Em7]streets are growing [C]cold\n"
        "[Am7]Every word I [D]never said comes [G]back to me [Gsus4]  [G]\n"
        "[C]Somewhere in the [G/B]distance there's a [Am]light I used to [D]know\n"
        "[Em]And I keep on [C]walking 'cause I [D]can't let [G]go\n");
    const QString chorus = QStringLiteral(
        "{soc}\n[C]Hold on, [D]hold on, [Bm7]don't you let me [Em]down\n"
        "[C]Carry me [D]home to the [G]lights of this [Em]town\n"
        "[Am7]Sing it a[D]gain, [G]sing it a[C]loud\n[Am]Till the [D7]night lets us [G]go [D/F#] [Em]\n{eoc}\n");
    for (int v = 1; v <= 4; ++v) {
        text += QStringLiteral("{c: Verse %1}\n").arg(v) + verse + verse + QLatin1Char('\n');
        if (v % 2 == 0 || v == 4)
            text += chorus + QLatin1Char('\n');
    }
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::quietOffscreen();
    QApplication app(argc, argv);
    QTemporaryDir temp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();

    const Lyrics::Words words = Lyrics::Words::fromCatalogue(Texts(Texts::English));
    QList<Lyrics::SongbookEntry> entries;
    for (int i = 1; i <= 60; ++i)
        entries << Lyrics::SongbookEntry{QStringLiteral("Song title number %1").arg(i), QStringLiteral("112"),
                                         QStringLiteral("4/4"), QStringLiteral("Singer"), songText(i), 10,
                                         Lyrics::Notation::English};
    const QString pdf = QDir(folder).filePath(QStringLiteral("songbook.pdf"));
    const Bench::Timing book = Bench::medians(5, [&] {
        Lyrics::writeSongbook(pdf, QStringLiteral("Songbook"), entries, words);
    });
    std::printf("60-song songbook to PDF (%lld bytes of lyrics each): %8.1f ms wall, %8.1f ms cpu\n",
                qlonglong(Lyrics::lyricsBytes(entries.first().lyrics)), book.wall, book.cpu);

    QString big;
    for (int i = 1; Lyrics::lyricsBytes(big + songText(i)) <= Lyrics::MaxLyricsBytes; ++i)
        big += songText(i);
    LyricsPreview preview;
    preview.resize(500, 700);
    QImage image(preview.size(), QImage::Format_ARGB32_Premultiplied);
    preview.setTarget(2, Lyrics::Notation::English);
    // What the editor does after a pause in the typing: read and lay out the text, draw the view.
    const Bench::Timing show = Bench::medians(9, [&] {
        preview.setLyrics(big);
        preview.render(&image);
    });
    if (argc > 1)
        image.save(QDir(folder).filePath(QStringLiteral("preview.png")));
    std::printf("preview of %lld bytes of lyrics (%d px high): %8.1f ms wall, %8.1f ms cpu\n",
                qlonglong(Lyrics::lyricsBytes(big)), preview.contentHeight(), show.wall, show.cpu);

    // The first showing, in a preview that has measured nothing yet.
    const Bench::Timing first = Bench::medians(5, [&] {
        LyricsPreview fresh;
        fresh.resize(500, 700);
        fresh.setLyrics(big);
        fresh.render(&image);
    });
    std::printf("first preview of the same lyrics (nothing measured yet): %8.1f ms wall, %8.1f ms cpu\n", first.wall,
                first.cpu);

    // The song dialog's editor: the preview and the list of chords no key moves.
    LyricsEditor editor(words);
    editor.resize(1000, 700);
    const Bench::Timing edit = Bench::medians(9, [&] { editor.setLyrics(big); });
    std::printf("editor with preview and chord check, same lyrics: %8.1f ms wall, %8.1f ms cpu\n", edit.wall, edit.cpu);

    // Its parts: reading the text, laying it out (a change of key), drawing what is in view.
    const Bench::Timing read = Bench::medians(9, [&] { Lyrics::readChordPro(big); });
    const Bench::Timing layout = Bench::medians(9, [&] { preview.setTarget(4, Lyrics::Notation::English); });
    const Bench::Timing draw = Bench::medians(9, [&] { preview.render(&image); });
    std::printf("  reading %.1f ms, laying out %.1f ms, drawing %.1f ms (cpu)\n", read.cpu, layout.cpu, draw.cpu);

    const Lyrics::Song song = Lyrics::readChordPro(big);
    const Bench::Timing html = Bench::medians(9, [&] {
        Lyrics::html(song, Lyrics::Transposer::forSong(song, 2, Lyrics::Notation::English));
    });
    std::printf("HTML of the same lyrics:                   %8.1f ms wall, %8.1f ms cpu\n", html.wall, html.cpu);
    return 0;
}
