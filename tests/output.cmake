# SPDX-License-Identifier: MIT
# The printed playlist and the workbooks, read back from their files; the targets
# every command that writes a named file takes.
quorvel_test(tst_output SOURCES tst_output.cpp GUI)
quorvel_test(tst_outputwindow SOURCES tst_outputwindow.cpp GUI)
target_compile_definitions(tst_outputwindow PRIVATE QUORVEL_CTL_PATH="$<TARGET_FILE:quorvelctl>")
add_dependencies(tst_outputwindow quorvelctl)
quorvel_test(tst_outputtargets SOURCES tst_outputtargets.cpp testsupport/OutputTargets.h)
target_compile_definitions(tst_outputtargets PRIVATE QUORVEL_CTL_PATH="$<TARGET_FILE:quorvelctl>")
add_dependencies(tst_outputtargets quorvelctl)
