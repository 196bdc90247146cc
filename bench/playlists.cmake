# SPDX-License-Identifier: MIT
# The Playlists page and the playlist editor: a 2,000-song repertoire, playlists of 60 entries.
add_executable(bench_playlists ${CMAKE_CURRENT_LIST_DIR}/bench_playlists.cpp)
target_link_libraries(bench_playlists PRIVATE quorvel_widgets)
