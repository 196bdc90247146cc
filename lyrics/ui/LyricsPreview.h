// SPDX-License-Identifier: MIT
#pragma once

#include "lyrics/Chord.h"
#include "lyrics/Song.h"
#include "lyrics/Transposer.h"
#include "lyrics/Words.h"

#include <QAbstractScrollArea>

#include <memory>

namespace Lyrics {
class SongLayout;
class TextWidths;
}

// A song's words with its chords over their syllables, in the band's key,
// wrapped to the widget's width; a chord that is not understood (so no key
// moves it) is underlined in red. The layout is made once per text, key or
// width, and a repaint draws only the rows in view, so 64 KiB of lyrics
// scroll without delay. Object name lyricsPreview.
class LyricsPreview : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit LyricsPreview(QWidget *parent = nullptr);
    ~LyricsPreview() override;

    // Shows `lyrics` (ChordPro text).
    void setLyrics(const QString &lyrics);
    // Names the chords in key `targetKey` (a key id; Lyrics::NoKey: as written) and `notation`.
    void setTarget(int targetKey, Lyrics::Notation notation);
    // The labels of the metadata line and a recalled chorus, in the user's language.
    void setLabels(const Lyrics::Labels &labels);

    const Lyrics::Song &song() const { return m_song; }
    // Height of the laid-out song in pixels.
    int contentHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();

    Lyrics::Song m_song;
    int m_targetKey = Lyrics::NoKey;
    Lyrics::Notation m_notation = Lyrics::Notation::English;
    Lyrics::Labels m_labels;
    std::unique_ptr<Lyrics::SongLayout> m_layout;
    // Kept while the font stays: typing changes few of the words measured.
    std::unique_ptr<Lyrics::TextWidths> m_widths;
};
