// SPDX-License-Identifier: MIT
// The lyrics editor and its preview, offscreen.
#include "base/texts/Texts.h"
#include "lyrics/LyricsText.h"
#include "lyrics/ui/LyricsEditor.h"
#include "lyrics/ui/LyricsPreview.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

namespace {

// Pixels of the preview painted within a small distance of `colour`.
int pixelsOf(LyricsPreview &preview, const QColor &colour)
{
    // Grabs only the viewport, so the scroll bars and frame are never counted; the grab renders
    // the widget as it is laid out at that moment.
    const QImage image = preview.viewport()->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts when the summed absolute differences of its red, green and blue
            // channels stay under 40: a pixel off by 10 in each channel scores 30 and counts, one
            // off by 20 in each scores 60 and does not. Alpha is not looked at.
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) < 40)
                ++n;
        }
    }
    return n;
}

int chordPixels(LyricsPreview &preview)
{
    // Counts against the palette's Link role, so the check follows whatever colour the style gives
    // that role.
    return pixelsOf(preview, preview.palette().color(QPalette::Link));
}

// The red of a chord not understood.
int problemPixels(LyricsPreview &preview)
{
    return pixelsOf(preview, QColor(0xc0, 0x39, 0x2b));
}

} // namespace

class TstLyricsGui : public QObject
{
    Q_OBJECT
private slots:
    void editor_previewFollowsTypingAfterAPause()
    {
        LyricsEditor editor(Lyrics::Words::fromCatalogue(Texts(Texts::English)));
        editor.resize(800, 400);
        editor.show();
        auto *edit = editor.findChild<QPlainTextEdit *>(QStringLiteral("edLyrics"));
        auto *preview = editor.findChild<LyricsPreview *>(QStringLiteral("lyricsPreview"));
        QVERIFY(edit && preview);
        // setLyrics updates the preview directly, without the delay that typed input goes through.
        editor.setLyrics(QStringLiteral("{title: First}\n[C]la"));
        QCOMPARE(preview->song().title, QStringLiteral("First")); // shown at once
        edit->selectAll();
        // Typing over the whole selection replaces the text key by key, and the editor's own text
        // follows each key at once.
        QTest::keyClicks(edit, QStringLiteral("{title: Typed}"));
        QCOMPARE(editor.lyrics(), QStringLiteral("{title: Typed}"));
        QCOMPARE(preview->song().title, QStringLiteral("First")); // not at every key
        // QTRY_COMPARE keeps running the event loop until the title matches or its timeout passes,
        // which gives the delayed preview update time to run.
        QTRY_COMPARE(preview->song().title, QStringLiteral("Typed"));
    }

    void editor_overTheLimit_showsTheRefusal()
    {
        LyricsEditor editor(Lyrics::Words::fromCatalogue(Texts(Texts::English)));
        editor.show();
        auto *limit = editor.findChild<QLabel *>(QStringLiteral("lblLyricsLimit"));
        QVERIFY(limit);
        // Single-byte characters, so the character count equals the byte count: exactly one byte
        // over the limit.
        editor.setLyrics(QString(Lyrics::MaxLyricsBytes + 1, QLatin1Char('a')));
        QVERIFY(limit->isVisible());
        QVERIFY(limit->text().contains(QStringLiteral("65537")));
        QCOMPARE(editor.refusal(), limit->text());
        // Exactly at the limit the text is accepted: the label hides again and refusal() is empty,
        // so the bound is inclusive.
        editor.setLyrics(QString(Lyrics::MaxLyricsBytes, QLatin1Char('a')));
        QVERIFY(!limit->isVisible());
        QVERIFY(editor.refusal().isEmpty());
    }

    void preview_paintsChordsAndWrapsToItsWidth()
    {
        LyricsPreview preview;
        preview.resize(600, 300);
        preview.show();
        preview.setLyrics(QStringLiteral("Words without chords"));
        // Plain words must leave no pixel near the chord colour, so any match further down comes
        // from the chords alone.
        QCOMPARE(chordPixels(preview), 0);
        preview.setLyrics(QStringLiteral("[Am]Words [F]with [C]chords"));
        QVERIFY(chordPixels(preview) > 0);

        QString verse;
        for (int i = 0; i < 40; ++i)
            verse += QStringLiteral("[G]A line that is [D/F#]long enough to wrap when the [Em]preview is narrow\n");
        preview.setLyrics(verse);
        // Forty lines at 600 pixels are already taller than the 300-pixel viewport, which the
        // scroll bar range confirms.
        const int wide = preview.contentHeight();
        QVERIFY(preview.verticalScrollBar()->maximum() > 0);
        // At a third of the width the same lines wrap into more rows, so the content height must
        // rise; it is read right after the resize, without waiting for events.
        preview.resize(200, 300);
        QVERIFY(preview.contentHeight() > wide);
    }

    void editor_notesTheChordsNoKeyMoves()
    {
        LyricsEditor editor(Lyrics::Words::fromCatalogue(Texts(Texts::English)));
        editor.resize(800, 400);
        editor.show();
        auto *notes = editor.findChild<QLabel *>(QStringLiteral("lblLyricsNotes"));
        auto *preview = editor.findChild<LyricsPreview *>(QStringLiteral("lyricsPreview"));
        QVERIFY(notes && preview);
        // Each of these bracketed forms is expected to be understood, so neither the notes label
        // nor any problem-coloured pixel appears.
        editor.setLyrics(QStringLiteral("{key: G}\n[G]Fine [D/F#]all [Hmi]of [(E)]them [/D]here"));
        QVERIFY(!notes->isVisible());
        const int fine = problemPixels(*preview);
        QCOMPARE(fine, 0);

        editor.setLyrics(QStringLiteral("{key: G}\n[G]Fine\n\n[Xq7]not\nG  C  D"));
        QVERIFY(notes->isVisible());
        QCOMPARE(notes->text(), QStringLiteral("Not understood, so they would stay in the old key: line 4: Xq7; "
                                               "line 5: chords outside brackets (G  C  D)"));
        // The preview marks it where it stands.
        QVERIFY(problemPixels(*preview) > 0);

        // Chords and no key: they cannot move, and the dialog says what is needed.
        editor.setLyrics(QStringLiteral("[G]Fine"));
        QVERIFY(notes->isVisible());
        // On failure the notes are printed; they must quote the key directive to add.
        QVERIFY2(notes->text().contains(QStringLiteral("{key: G}")), qPrintable(notes->text()));
        // Without chords there is nothing to move, so no note is shown even though there is no
        // key.
        editor.setLyrics(QStringLiteral("Only words"));
        QVERIFY(!notes->isVisible());
    }
};

QTEST_MAIN(TstLyricsGui)
#include "tst_lyrics_gui.moc"
