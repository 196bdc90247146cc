# SPDX-License-Identifier: MIT
# The full-database document on about 100,000 rows.
add_executable(bench_document ${CMAKE_CURRENT_LIST_DIR}/bench_document.cpp)
target_link_libraries(bench_document PRIVATE quorvel_core)
