# SPDX-License-Identifier: MIT
# The metronome: clicks against the beat grid over eight loops, tempo error, time to the first click.
add_executable(bench_metronome ${CMAKE_CURRENT_LIST_DIR}/bench_metronome.cpp)
target_include_directories(bench_metronome PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(bench_metronome PRIVATE quorvel_core)
