# SPDX-License-Identifier: MIT
# Data exchange: the document, backup files, the command line, the dialogs.
quorvel_test(tst_document SOURCES tst_document.cpp ExchangeFixture.cpp)
quorvel_test(tst_backup SOURCES tst_backup.cpp ExchangeFixture.cpp)
quorvel_test(tst_quorvelctl SOURCES tst_quorvelctl.cpp ExchangeFixture.cpp)
target_compile_definitions(tst_quorvelctl PRIVATE QUORVEL_CTL_PATH="$<TARGET_FILE:quorvelctl>")
add_dependencies(tst_quorvelctl quorvelctl)
quorvel_test(tst_exchange_gui GUI SOURCES tst_exchange_gui.cpp ExchangeFixture.cpp)
quorvel_test(tst_windowexchange GUI SOURCES tst_windowexchange.cpp ExchangeFixture.cpp)
quorvel_test(tst_crashsafety SOURCES tst_crashsafety.cpp)
target_compile_definitions(tst_crashsafety PRIVATE QUORVEL_CTL_PATH="$<TARGET_FILE:quorvelctl>")
add_dependencies(tst_crashsafety quorvelctl)
# Inputs the fuzz targets crashed on, read again by the same readers.
quorvel_test(tst_fuzzfixtures SOURCES tst_fuzzfixtures.cpp ExchangeFixture.cpp)
target_compile_definitions(tst_fuzzfixtures PRIVATE QUORVEL_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
