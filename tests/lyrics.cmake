# SPDX-License-Identifier: MIT
# Lyrics and chords: the readers, transposition, renderings and the songbook;
# the preview and editor widgets.
quorvel_test(tst_lyrics SOURCES tst_lyrics.cpp)
target_compile_definitions(tst_lyrics PRIVATE QUORVEL_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
quorvel_test(tst_lyrics_gui SOURCES tst_lyrics_gui.cpp GUI)
