# SPDX-License-Identifier: MIT
# The Songs page on 10,000 songs: refresh, artist filter, title search.
add_executable(bench_songs ${CMAKE_CURRENT_LIST_DIR}/bench_songs.cpp)
target_link_libraries(bench_songs PRIVATE quorvel_widgets)
