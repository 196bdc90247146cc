# SPDX-License-Identifier: MIT
# Lyrics and chords: the readers, transposition, renderings and the songbook;
# the preview and editor widgets.
quorvel_test(tst_lyrics SOURCES tst_lyrics.cpp)
target_compile_definitions(tst_lyrics PRIVATE QUORVEL_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
# Chord spelling, chord forms, directives, chords over words, the chords no key moves.
quorvel_test(tst_chords SOURCES tst_chords.cpp)
quorvel_test(tst_lyrics_gui SOURCES tst_lyrics_gui.cpp GUI)
# Through quorvelctl: set-lyrics, lyrics, songbook, and lyrics through a backup.
quorvel_test(tst_lyricsctl SOURCES tst_lyricsctl.cpp PlaylistsFixture.h)
target_compile_definitions(tst_lyricsctl PRIVATE QUORVEL_CTL_PATH="$<TARGET_FILE:quorvelctl>")
add_dependencies(tst_lyricsctl quorvelctl)
