# SPDX-License-Identifier: MIT
# What plays now, from the members' side of the real quorvel-server: /live.json and /events
# as raw clients read them.
quorvel_test(tst_stagelive SOURCES tst_stagelive.cpp ExchangeFixture.cpp)
target_compile_definitions(tst_stagelive PRIVATE QUORVEL_CTL_PATH="$<TARGET_FILE:quorvelctl>"
  QUORVEL_SERVER_PATH="$<TARGET_FILE:quorvel-server>")
add_dependencies(tst_stagelive quorvelctl quorvel-server)
# A member's phone: Debian's headless chromium on the real server, driven over DevTools.
quorvel_test(tst_stagefollow SOURCES tst_stagefollow.cpp ExchangeFixture.cpp)
target_compile_definitions(tst_stagefollow PRIVATE QUORVEL_SERVER_PATH="$<TARGET_FILE:quorvel-server>"
  QUORVEL_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
add_dependencies(tst_stagefollow quorvel-server)
