# SPDX-License-Identifier: MIT
# The first run and everyday keys: empty pages that say what to do, the Edit menu's keys.
quorvel_test(tst_firstrun SOURCES tst_firstrun.cpp GUI)
quorvel_test(tst_shortcuts SOURCES tst_shortcuts.cpp GUI)
