# SPDX-License-Identifier: MIT
# Bands, members and devices: operations, the Settings page and its dialogs.
quorvel_test(tst_bandops SOURCES tst_bandops.cpp BandsFixture.h)
quorvel_test(tst_bandspage SOURCES tst_bandspage.cpp BandsFixture.h SettingsFixture.h GUI)
quorvel_test(tst_devices SOURCES tst_devices.cpp BandsFixture.h SettingsFixture.h GUI)
