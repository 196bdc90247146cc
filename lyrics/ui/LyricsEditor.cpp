// SPDX-License-Identifier: MIT
#include "lyrics/ui/LyricsEditor.h"

#include "lyrics/ChordCheck.h"
#include "lyrics/LyricsText.h"
#include "lyrics/ui/LyricsPreview.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

// The widgets made here without a parent are owned once the splitter and layout take them in; the
// timer has this widget as parent from the start.
LyricsEditor::LyricsEditor(const Lyrics::Words &words, QWidget *parent)
    : QWidget(parent), m_edit(new QPlainTextEdit), m_preview(new LyricsPreview), m_limit(new QLabel),
      m_notes(new QLabel), m_delay(new QTimer(this)), m_words(words)
{
    m_edit->setObjectName(QStringLiteral("edLyrics"));
    // ChordPro is written in columns: a fixed-pitch font keeps them.
    m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Unwrapped lines keep a chord line's columns over the words beneath it.
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_limit->setObjectName(QStringLiteral("lblLyricsLimit"));
    m_limit->setWordWrap(true);
    m_limit->hide();
    m_notes->setObjectName(QStringLiteral("lblLyricsNotes"));
    m_notes->setWordWrap(true);
    // The notes quote chords and lines from the user's text, so they must never be read as markup.
    m_notes->setTextFormat(Qt::PlainText);
    m_notes->hide();
    m_preview->setLabels(m_words.labels);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_edit);
    splitter->addWidget(m_preview);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_notes);
    layout->addWidget(m_limit);

    // Each change restarts the single-shot timer, so the preview follows only the last key: keys
    // at 0, 100 and 200 ms give one preview at 450 ms.
    m_delay->setSingleShot(true);
    m_delay->setInterval(PreviewDelayMs);
    connect(m_delay, &QTimer::timeout, this, &LyricsEditor::showPreview);
    connect(m_edit, &QPlainTextEdit::textChanged, m_delay, qOverload<>(&QTimer::start));
}

void LyricsEditor::setLyrics(const QString &lyrics)
{
    m_edit->setPlainText(lyrics);
    // setPlainText() emits textChanged and so starts the timer; the preview is shown now instead,
    // and stopping the timer avoids a second rebuild 250 ms later.
    m_delay->stop();
    showPreview();
}

QString LyricsEditor::lyrics() const
{
    return m_edit->toPlainText();
}

void LyricsEditor::setTarget(int targetKey, Lyrics::Notation notation)
{
    m_preview->setTarget(targetKey, notation);
}

void LyricsEditor::setWords(const Lyrics::Words &words)
{
    m_words = words;
    m_preview->setLabels(words.labels);
    // Redrawn so the refusal and notes change language at once.
    showPreview();
}

QString LyricsEditor::refusal() const
{
    // Read from the editor's current text, not from the last preview, so it holds even during the
    // pause.
    return Lyrics::lyricsRefusal(lyrics(), m_words);
}

void LyricsEditor::showPreview()
{
    const QString text = lyrics();
    m_preview->setLyrics(text);
    const QString refused = Lyrics::lyricsRefusal(text, m_words);
    m_limit->setText(refused);
    m_limit->setVisible(!refused.isEmpty());
    QStringList notes;
    // Read from the song the preview has just parsed from this same text.
    QStringList problems = Lyrics::describe(Lyrics::chordProblems(m_preview->song()), m_words);
    if (!problems.isEmpty()) {
        // A few say where to look; the rest would push the text away.
        constexpr qsizetype Shown = 8;
        // At most eight entries: with 12 problems the first 7 stay and "…" is the eighth.
        if (problems.size() > Shown) {
            problems.resize(Shown - 1);
            problems << QStringLiteral("…");
        }
        notes << m_words.notUnderstood.arg(problems.join(QStringLiteral("; ")));
    }
    if (Lyrics::needsKey(m_preview->song()))
        notes << m_words.needsKey;
    // The needs-key note comes after the problems, one per line; the label hides when there are
    // none.
    m_notes->setText(notes.join(QLatin1Char('\n')));
    m_notes->setVisible(!notes.isEmpty());
}
