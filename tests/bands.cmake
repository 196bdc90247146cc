# SPDX-License-Identifier: MIT
# Bands, members and devices: operations, the Settings page and its dialogs.
quorvel_test(tst_bandops SOURCES tst_bandops.cpp BandsFixture.h)
