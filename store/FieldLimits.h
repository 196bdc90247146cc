// SPDX-License-Identifier: MIT
#pragma once

// How long a text may be where it enters the database: what the editing
// dialogs take, and so what an import takes (a row over a limit is left out
// and listed). Lengths count characters as the dialogs' boxes count them
// (UTF-16 code units); lyrics count bytes of UTF-8.
namespace FieldLimits {

inline constexpr int BandName = 20;   // when created; 15 when renamed
inline constexpr int BandRename = 15;
inline constexpr int ArtistName = 35;
inline constexpr int SongTitle = 35;
inline constexpr int SongLink = 350;
inline constexpr int SongDuration = 8; // stored as "00:mm:ss"
inline constexpr int LyricsBytes = 65536;
inline constexpr int PlaylistTitle = 30;
inline constexpr int PlaylistLocation = 30;
inline constexpr int SongGroupName = 25;
inline constexpr int ConfigTitle = 35;
inline constexpr int SongInfo = 50;
inline constexpr int ProfileTitle = 20;
inline constexpr int MemberFamilyName = 15;
inline constexpr int MemberGivenName = 15;
inline constexpr int MemberNickname = 10;
inline constexpr int DeviceName = 3;
inline constexpr int DeviceDescription = 20;
inline constexpr int MacAddress = 17; // "0A:1B:2C:3D:4E:5F"
// Texts no dialog edits (a song code, a display number, what a device writes).
inline constexpr int OtherText = 255;
// Entries of one playlist: far beyond a night's set, far below a page's budget.
inline constexpr int PlaylistEntries = 2000;

} // namespace FieldLimits
