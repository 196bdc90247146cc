# SPDX-License-Identifier: MIT
# Application shell: settings, activity log, texts, required-field checker, main window frame.
quorvel_test(tst_settings SOURCES tst_settings.cpp)
quorvel_test(tst_naplo SOURCES tst_naplo.cpp)
quorvel_test(tst_texts SOURCES tst_texts.cpp GUI)
quorvel_test(tst_checkobj SOURCES tst_checkobj.cpp GUI)
quorvel_test(tst_mainwindow SOURCES tst_mainwindow.cpp GUI)
