# SPDX-License-Identifier: MIT
# The Settings page with 50 members and 200 devices: refresh and member change.
add_executable(bench_settings ${CMAKE_CURRENT_LIST_DIR}/bench_settings.cpp)
target_link_libraries(bench_settings PRIVATE quorvel_widgets)
