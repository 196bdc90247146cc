# SPDX-License-Identifier: MIT
# The songbook PDF and the lyrics preview.
add_executable(bench_lyrics ${CMAKE_CURRENT_LIST_DIR}/bench_lyrics.cpp)
target_link_libraries(bench_lyrics PRIVATE quorvel_widgets)
