# SPDX-License-Identifier: MIT
# Metronome: the click-track files and their command, playback through FluidSynth, the window's parts.
quorvel_test(tst_clicktrack SOURCES tst_clicktrack.cpp)
target_compile_definitions(tst_clicktrack PRIVATE QUORVEL_CTL_PATH="$<TARGET_FILE:quorvelctl>")
add_dependencies(tst_clicktrack quorvelctl)
quorvel_test(tst_clickplayer SOURCES tst_clickplayer.cpp testsupport/ClickOnsets.h)
quorvel_test(tst_metronome_gui GUI SOURCES tst_metronome_gui.cpp)
