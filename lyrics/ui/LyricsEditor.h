// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Chord.h"
#include "lyrics/Words.h"

#include <QWidget>

class LyricsPreview;
class QLabel;
class QPlainTextEdit;
class QTimer;

// The lyrics and chords of a song: the ChordPro text (edLyrics) beside its
// preview (lyricsPreview), which follows the typing after a short pause. When
// the text is over the size limit, the refusal stands under it (lblLyricsLimit);
// so do (lblLyricsNotes) the chords that are not understood, with their lines,
// and, for a song with chords but no {key:}, that one is needed to move them.
class LyricsEditor : public QWidget
{
    Q_OBJECT

public:
    // The pause after the last key before the preview follows.
    static constexpr int PreviewDelayMs = 250;

    // `words` give the refusal's text.
    explicit LyricsEditor(const Lyrics::Words &words, QWidget *parent = nullptr);

    // Puts `lyrics` in the editor and shows it at once.
    void setLyrics(const QString &lyrics);
    QString lyrics() const;
    // The key the preview names chords in (see LyricsPreview::setTarget).
    void setTarget(int targetKey, Lyrics::Notation notation);
    // Empty when the text may be stored; else the refusal to show.
    QString refusal() const;
    // The words of another language (the refusal's text).
    void setWords(const Lyrics::Words &words);

    QPlainTextEdit *editor() const { return m_edit; }
    LyricsPreview *preview() const { return m_preview; }

private:
    void showPreview();

    QPlainTextEdit *m_edit;
    LyricsPreview *m_preview;
    QLabel *m_limit;
    QLabel *m_notes;
    QTimer *m_delay;
    Lyrics::Words m_words;
};
