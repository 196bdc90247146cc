# SPDX-License-Identifier: MIT
# The cloud download's import against a restore of the same document, and the
# whole transfers through the web service played on 127.0.0.1.
add_executable(bench_cloud ${CMAKE_CURRENT_LIST_DIR}/bench_cloud.cpp
  ${CMAKE_SOURCE_DIR}/tests/HttpResponder.cpp ${CMAKE_SOURCE_DIR}/tests/FakeHbService.cpp)
target_include_directories(bench_cloud PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(bench_cloud PRIVATE quorvel_core)
