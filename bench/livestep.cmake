# SPDX-License-Identifier: MIT
# The editor's live step against quorvel-server on the large database: the round trip of one step.
add_executable(bench_livestep ${CMAKE_CURRENT_LIST_DIR}/bench_livestep.cpp)
target_link_libraries(bench_livestep PRIVATE quorvel_core)
target_compile_definitions(bench_livestep PRIVATE QUORVEL_SERVER_PATH="$<TARGET_FILE:quorvel-server>")
add_dependencies(bench_livestep quorvel-server)
