# SPDX-License-Identifier: MIT
# The server link on a 1 MB document: export against the protocol's floor, import against a restore.
add_executable(bench_server ${CMAKE_CURRENT_LIST_DIR}/bench_server.cpp)
target_link_libraries(bench_server PRIVATE quorvel_core)
# quorvel-server on the same 1 MB document: both directions through the program's link
# against the protocol's floor, and the server's own time per message.
add_executable(bench_quorvelserver ${CMAKE_CURRENT_LIST_DIR}/bench_quorvelserver.cpp)
target_link_libraries(bench_quorvelserver PRIVATE quorvel_core)
target_compile_definitions(bench_quorvelserver PRIVATE QUORVEL_SERVER_PATH="$<TARGET_FILE:quorvel-server>")
add_dependencies(bench_quorvelserver quorvel-server)
# The stage view on the large benchmark database: a playlist page of 60 entries, and an
# export while 50 open pages poll the copy's version.
add_executable(bench_stageview ${CMAKE_CURRENT_LIST_DIR}/bench_stageview.cpp)
target_link_libraries(bench_stageview PRIVATE quorvel_core)
target_compile_definitions(bench_stageview PRIVATE QUORVEL_SERVER_PATH="$<TARGET_FILE:quorvel-server>")
add_dependencies(bench_stageview quorvel-server)
# quorvel-server's link against hostile neighbours: peak memory with 32 of them, and an export
# while one address holds 256 slow connections on each port.
add_executable(bench_linkguard ${CMAKE_CURRENT_LIST_DIR}/bench_linkguard.cpp)
target_link_libraries(bench_linkguard PRIVATE quorvel_core)
target_compile_definitions(bench_linkguard PRIVATE QUORVEL_SERVER_PATH="$<TARGET_FILE:quorvel-server>")
add_dependencies(bench_linkguard quorvel-server)
