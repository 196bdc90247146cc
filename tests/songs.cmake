# SPDX-License-Identifier: MIT
# Songs and artists: catalogue operations, the Songs page and its dialogs.
quorvel_test(tst_songops SOURCES tst_songops.cpp)
quorvel_test(tst_songspage SOURCES tst_songspage.cpp SongsFixture.h GUI)
quorvel_test(tst_songdialogs SOURCES tst_songdialogs.cpp SongsFixture.h GUI)
quorvel_test(tst_songtransfer SOURCES tst_songtransfer.cpp)
