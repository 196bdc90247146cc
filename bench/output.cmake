# SPDX-License-Identifier: MIT
# The printed playlist and the repertoire workbook.
add_executable(bench_output ${CMAKE_CURRENT_LIST_DIR}/bench_output.cpp)
target_link_libraries(bench_output PRIVATE quorvel_widgets)
