# SPDX-License-Identifier: MIT
# Repertoire, song groups, configurations, key notation; the Profiles page.
quorvel_test(tst_repertoire SOURCES tst_repertoire.cpp RepertoireFixture.h GUI)
quorvel_test(tst_profiles SOURCES tst_profiles.cpp RepertoireFixture.h GUI)
quorvel_test(tst_taptempo SOURCES tst_taptempo.cpp)
