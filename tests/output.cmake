# SPDX-License-Identifier: MIT
# The printed playlist and the workbooks, read back from their files.
quorvel_test(tst_output SOURCES tst_output.cpp GUI)
