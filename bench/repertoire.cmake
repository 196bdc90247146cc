# SPDX-License-Identifier: MIT
# The Repertoire and Profiles pages beside the Songs page on 10 bands and 20,000 songs.
add_executable(bench_repertoire ${CMAKE_CURRENT_LIST_DIR}/bench_repertoire.cpp)
target_link_libraries(bench_repertoire PRIVATE quorvel_widgets)
