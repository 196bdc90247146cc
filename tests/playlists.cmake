# SPDX-License-Identifier: MIT
# Playlists: operations, the editor's draft, the Playlists page and the playlist editor.
quorvel_test(tst_playlistops SOURCES tst_playlistops.cpp PlaylistsFixture.h)
quorvel_test(tst_playlistdraft SOURCES tst_playlistdraft.cpp PlaylistsFixture.h)
quorvel_test(tst_playlisteditor SOURCES tst_playlisteditor.cpp PlaylistsFixture.h GUI)
quorvel_test(tst_playlistspage SOURCES tst_playlistspage.cpp PlaylistsFixture.h GUI)
quorvel_test(tst_setlength SOURCES tst_setlength.cpp ExchangeFixture.cpp GUI)
