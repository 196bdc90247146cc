# SPDX-License-Identifier: MIT
# The web service: the SOAP client, the transfers, the sign-in, the command line.
# The service itself is played on 127.0.0.1 by an in-process HTTP responder.
add_library(cloud_peer STATIC HttpResponder.cpp HttpResponder.h FakeHbService.cpp FakeHbService.h)
target_link_libraries(cloud_peer PUBLIC quorvel_options Qt6::Core Qt6::Network)

quorvel_test(tst_soapclient SOURCES tst_soapclient.cpp)
quorvel_test(tst_cloudtransfer SOURCES tst_cloudtransfer.cpp ExchangeFixture.cpp)
quorvel_test(tst_cloud_gui GUI SOURCES tst_cloud_gui.cpp ExchangeFixture.cpp)
quorvel_test(tst_cloudctl SOURCES tst_cloudctl.cpp ExchangeFixture.cpp)
foreach(_t tst_soapclient tst_cloudtransfer tst_cloud_gui tst_cloudctl)
  target_link_libraries(${_t} PRIVATE cloud_peer)
endforeach()
target_compile_definitions(tst_cloudctl PRIVATE QUORVEL_CTL_PATH="$<TARGET_FILE:quorvelctl>")
add_dependencies(tst_cloudctl quorvelctl)
