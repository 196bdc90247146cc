# SPDX-License-Identifier: MIT
# The one table of `tools/dev.sh bench`: start-up, page refreshes, document,
# backup and restore on about 135,000 rows, with sqlite3 as the yardstick.
add_executable(bench_quorvel ${CMAKE_CURRENT_LIST_DIR}/bench_quorvel.cpp)
target_link_libraries(bench_quorvel PRIVATE quorvel_widgets)
target_compile_definitions(bench_quorvel PRIVATE QUORVEL_CTL_PATH="$<TARGET_FILE:quorvelctl>")
add_dependencies(bench_quorvel quorvelctl)
