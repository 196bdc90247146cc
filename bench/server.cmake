# SPDX-License-Identifier: MIT
# The server link on a 1 MB document: export against the protocol's floor, import against a restore.
add_executable(bench_server ${CMAKE_CURRENT_LIST_DIR}/bench_server.cpp)
target_link_libraries(bench_server PRIVATE quorvel_core)
