# SPDX-License-Identifier: MIT
# Live mode from the editor's side: one step, a run of steps and quorvelctl live against the real
# server, the address members open; the window serving the view with its own quorvel-server.
quorvel_test(tst_live SOURCES tst_live.cpp)
target_compile_definitions(tst_live PRIVATE QUORVEL_CTL_PATH="$<TARGET_FILE:quorvelctl>"
  QUORVEL_SERVER_PATH="$<TARGET_FILE:quorvel-server>")
add_dependencies(tst_live quorvelctl quorvel-server)
quorvel_test(tst_livewindow GUI SOURCES tst_livewindow.cpp)
target_compile_definitions(tst_livewindow PRIVATE QUORVEL_SERVER_PATH="$<TARGET_FILE:quorvel-server>")
add_dependencies(tst_livewindow quorvel-server)
