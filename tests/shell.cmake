# SPDX-License-Identifier: MIT
# Application shell: settings, activity log, texts, required-field checker, main window frame.
quorvel_test(tst_settings SOURCES tst_settings.cpp)
quorvel_test(tst_naplo SOURCES tst_naplo.cpp)
quorvel_test(tst_texts SOURCES tst_texts.cpp GUI)
quorvel_test(tst_checkobj SOURCES tst_checkobj.cpp GUI)
quorvel_test(tst_mainwindow SOURCES tst_mainwindow.cpp GUI)
# The same window under a Hungarian system locale.
add_test(NAME tst_mainwindow_hungarian COMMAND tst_mainwindow languageFromSystem_hungarianCaptions)
set_tests_properties(tst_mainwindow_hungarian PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=hu_HU.UTF-8;LC_ALL=hu_HU.UTF-8"
  SKIP_REGULAR_EXPRESSION "SKIP   :")
quorvel_test(tst_context SOURCES tst_context.cpp GUI)
# The layers of the house (tools/check_layers.sh says which folder may use which),
# and the check itself failing on planted breaks.
add_test(NAME layers COMMAND bash ${CMAKE_SOURCE_DIR}/tools/check_layers.sh)
add_test(NAME layers_check_catches_breaks COMMAND bash ${CMAKE_SOURCE_DIR}/tools/test_check_layers.sh)
# The installed tree: programs, manual pages, completion, desktop entry, icons,
# metadata and licences in their places.
add_test(NAME install_tree COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DAPP_ID=${QUORVEL_APP_ID}
         -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install_tree -P ${CMAKE_SOURCE_DIR}/tools/check_install.cmake)
