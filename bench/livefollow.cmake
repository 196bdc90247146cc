# SPDX-License-Identifier: MIT
# 50 members' pages following quorvel-server over /events: a step to every page, the server's CPU
# while nothing changes (against pages polling every second), memory per follower.
add_executable(bench_livefollow ${CMAKE_CURRENT_LIST_DIR}/bench_livefollow.cpp)
target_link_libraries(bench_livefollow PRIVATE quorvel_core)
target_compile_definitions(bench_livefollow PRIVATE QUORVEL_SERVER_PATH="$<TARGET_FILE:quorvel-server>")
add_dependencies(bench_livefollow quorvel-server)
