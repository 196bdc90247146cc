# SPDX-License-Identifier: MIT
# The server link: envelope and transfers, the command line, the window (with an
# in-process peer and with the real server); a server on 127.0.0.1.
# The protocol alone, both sides, no socket.
quorvel_test(tst_linkprotocol SOURCES tst_linkprotocol.cpp)
quorvel_test(tst_serverlink SOURCES tst_serverlink.cpp ServerPeer.cpp ExchangeFixture.cpp)
quorvel_test(tst_serverctl SOURCES tst_serverctl.cpp ServerPeer.cpp ExchangeFixture.cpp)
target_compile_definitions(tst_serverctl PRIVATE QUORVEL_CTL_PATH="$<TARGET_FILE:quorvelctl>")
add_dependencies(tst_serverctl quorvelctl)
quorvel_test(tst_serverwindow GUI SOURCES tst_serverwindow.cpp ServerPeer.cpp ExchangeFixture.cpp)
target_compile_definitions(tst_serverwindow PRIVATE QUORVEL_SERVER_PATH="$<TARGET_FILE:quorvel-server>"
  QUORVEL_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
add_dependencies(tst_serverwindow quorvel-server)
# quorvel-server itself, with quorvelctl as its client.
quorvel_test(tst_quorvelserver SOURCES tst_quorvelserver.cpp ServerPeer.cpp ExchangeFixture.cpp)
target_compile_definitions(tst_quorvelserver PRIVATE QUORVEL_CTL_PATH="$<TARGET_FILE:quorvelctl>"
  QUORVEL_SERVER_PATH="$<TARGET_FILE:quorvel-server>")
add_dependencies(tst_quorvelserver quorvelctl quorvel-server)
# The members' stage view of the real server, a fixture neighbour table, and a headless browser.
quorvel_test(tst_stageview SOURCES tst_stageview.cpp ExchangeFixture.cpp)
target_compile_definitions(tst_stageview PRIVATE QUORVEL_CTL_PATH="$<TARGET_FILE:quorvelctl>"
  QUORVEL_SERVER_PATH="$<TARGET_FILE:quorvel-server>" QUORVEL_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
add_dependencies(tst_stageview quorvelctl quorvel-server)
# The stage view against a hostile neighbour: the connection gate alone, then the real server.
quorvel_test(tst_stageguard SOURCES tst_stageguard.cpp)
target_link_libraries(tst_stageguard PRIVATE quorvel_server)
target_compile_definitions(tst_stageguard PRIVATE QUORVEL_SERVER_PATH="$<TARGET_FILE:quorvel-server>")
add_dependencies(tst_stageguard quorvel-server)
