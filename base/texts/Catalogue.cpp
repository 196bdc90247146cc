// SPDX-License-Identifier: MIT
// The catalogue: entry n has the same key in both languages.
#include "base/texts/Catalogue.h"

#include <iterator>

namespace TextsData {

// Sized by Count from the header, so the table must hold exactly that many rows. One row more
// fails to compile with too many initializers. One row fewer still compiles but leaves the last
// slot zero-filled, with all three pointers null. The number after each row is its index for
// lookup by number, so a new text goes at the end with Count raised by one. Put in the middle, it
// would shift every later number. Each row holds key, English and Hungarian, in that order.
const CatalogueEntry Catalogue[Count] = {
    {u"ptSongs", u"Songs", u"Dalok"}, // 0
    {u"ptRep", u"Repertoire", u"Repertoár"}, // 1
    {u"ptPlaylist", u"Lists", u"Listák"}, // 2
    {u"ptProfiles", u"Profiles", u"Profilok"}, // 3
    {u"ptSettings", u"Settings", u"Beállítások"}, // 4
    {u"mnFile", u"File", u"Fájl"}, // 5
    {u"mnView", u"View", u"Nézet"}, // 6
    {u"mnAbout", u"About", u"A programról"}, // 7
    {u"mnExit", u"Exit", u"Kilépés"}, // 8
    {u"gbCaption2", u"Search song:", u"Dal keresése:"}, // 9
    {u"gbCaption6", u"Filter (performer):", u"Szűrő (előadó):"}, // 10
    {u"cbSearchCode", u"Code", u"Kód"}, // 11
    {u"cbSearchtitle", u"Title", u"Cím"}, // 12
    {u"hntAddSong", u"Add new song", u"Új dal hozzáadása"}, // 13
    {u"hntModSong", u"Modify song", u"Dal módosítása"}, // 14
    {u"hntDelSong", u"Delete song", u"Dal törlése"}, // 15
    {u"hntViewWeblink", u"View link", u"Link megtekintése"}, // 16
    {u"colCode", u"Code", u"Kód"}, // 17
    {u"colTitle", u"Title", u"Cím"}, // 18
    {u"colArtist", u"Performer", u"Előadó"}, // 19
    {u"colLink", u"link", u"Link"}, // 20
    {u"coldur", u"Duration (mm.s)", u"Hossz (p:mp)"}, // 21
    {u"gbCaption3", u"Filter (group):", u"Szűrő (csoport):"}, // 22
    {u"hntAddRep", u"Join song", u"Dal hozzáadása"}, // 23
    {u"hntExcel", u"Export to Excel", u"Excel export"}, // 24
    {u"hntMetronome", u"Metronome", u"Metronóm"}, // 25
    {u"colGroup", u"Group", u"Csoport"}, // 26
    {u"colSinger", u"Singer", u"Énekes"}, // 27
    {u"colKey", u"Key", u"Hangnem"}, // 28
    {u"colTempo", u"Tempo", u"Tempó"}, // 29
    {u"colMeasure", u"Measure", u"Ütem"}, // 30
    {u"colInfo", u"Information", u"Információ"}, // 31
    {u"colStatus", u"Status", u"Státusz"}, // 32
    {u"hntNewPlaylist", u"Add new list", u"Lista létrehozása"}, // 33
    {u"hntModPlaylist", u"Edit list", u"Lista szerkesztése"}, // 34
    {u"hntDelPlaylist", u"Delete list", u"Lista törlése"}, // 35
    {u"hntPrintPlaylist", u"Print list", u"Nyomtatás"}, // 36
    {u"colNumber", u"Number", u"Sorszám"}, // 37
    {u"name", u"Name", u"Név"}, // 38
    {u"hntAddProfile", u"Add new profile", u"Profil hozzáadása"}, // 39
    {u"hntModProfile", u"Edit profile", u"Profil szerkesztése"}, // 40
    {u"hntDelProfile", u"Delete profile", u"Profil törlése"}, // 41
    {u"gbCaption5)", u"Selected band:", u"Zenekar:"}, // 42
    {u"gbCaption1)", u"Selected member:", u"Zenekari tag:"}, // 43
    {u"hntAddBand", u"Add new band", u"Zenekar hozzáadása"}, // 44
    {u"hntModBand", u"Edit band", u"Zenekar szerkesztése"}, // 45
    {u"hntDelBand", u"Delete band", u"Zenekar törlése"}, // 46
    {u"hntNewMember", u"Add member", u"Tag hozzáadása"}, // 47
    {u"hntModMember", u"Edit member", u"Tag módosítása"}, // 48
    {u"hntDelMember", u"Remove member", u"Tag törlése"}, // 49
    {u"hntDevices", u"Edit devices", u"Eszközök szerkesztése"}, // 50
    {u"hntExport", u"Export databfase", u"Adat export"}, // 51
    {u"hntImport", u"Import database", u"Adat import"}, // 52
    {u"hntGbCaption1", u"Members and devices", u"Tagok és eszközeik"}, // 53
    {u"hntGbCaption9", u"Members and devices", u"Tagok és eszközeik"}, // 54
    {u"colDevice", u"Device", u"Eszköz"}, // 55
    {u"colMAC", u"Wifi MAC address", u"Wifi MAC cím"}, // 56
    {u"hntMetronomeSetup", u"Metronome setup", u"Metronóm beállítás"}, // 57
    {u"hntChechk", u"Check ID", u"Kód ellenőrzés"}, // 58
    {u"hntArtitstAdd", u"Add new performer", u"Új előadó hozzáadása"}, // 59
    {u"hntArtitstMod", u"Modify performer", u"Előadó szerkesztése"}, // 60
    {u"hntArtitstDel", u"Delete performer", u"Előadó törlése"}, // 61
    {u"ok", u"Ok", u"Rendben"}, // 62
    {u"cancel", u"Cancel", u"Mégsem"}, // 63
    {u"engaged", u"Busy!", u"Foglalt!"}, // 64
    {u"free", u"Free!", u"Szabad!"}, // 65
    {u"active", u"Active", u"Aktív"}, // 66
    {u"inactive", u"Inactive", u"Inaktív"}, // 67
    {u"hntGroupAdd", u"Add new group", u"Új csoport hozzáadása"}, // 68
    {u"hntGroupMod", u"Edit group", u"Csoport szerkesztése"}, // 69
    {u"hntGroupDel", u"Delete group", u"Csoport törlése"}, // 70
    {u"hntJoinSong", u"Join song", u"Dal hozzáadása"}, // 71
    {u"captPerformance", u"Performance", u"Előadás"}, // 72
    {u"captDate", u"Date", u"Dátum"}, // 73
    {u"captTime", u"Time", u"Időpont"}, // 74
    {u"captload", u"Load", u"Beolvasás"}, // 75
    {u"captloc", u"Location", u"Helyszín"}, // 76
    {u"captSongList", u"List", u"Lista"}, // 77
    {u"hntListSongAdd", u"Add song", u"Hozzáadás"}, // 78
    {u"hntListSongRemove", u"Remove song", u"Eltávolítás"}, // 79
    {u"hntListBreakAdd", u"Add break", u"Szünet hozzáadása"}, // 80
    {u"hntListUp", u"Move up", u"Fel"}, // 81
    {u"hntListDown", u"Move down", u"Le"}, // 82
    {u"hntListAddEvent", u"Add event", u"Esemény hozzáadása"}, // 83
    {u"hntListModEvent", u"Modify event", u"Esemény módosítása"}, // 84
    {u"hntListDelEvent", u"Delete event", u"Esemény törlése"}, // 85
    {u"song", u"song(s)", u"dal"}, // 86
    {u"duration", u"duration (hh:mm)", u"hossz (ó:p)"}, // 87
    {u"selectall", u"Select all", u"Mindet kiválaszt"}, // 88
    {u"selectinvert", u"Invert selection", u"Fordított kiválasztás"}, // 89
    {u"selectnone", u"Select none", u"Nincs kiválasztás"}, // 90
    {u"captProfilename", u"Profile name", u"Profil név"}, // 91
    {u"captMemberOld", u"From other band", u"Másik zenekarból"}, // 92
    {u"surname", u"Surname", u"Családi név"}, // 93
    {u"familyname", u"Family name", u"Utónév"}, // 94
    {u"nickname", u"Nick name", u"Becenév"}, // 95
    {u"captMemberName", u"Member name", u"Tag neve"}, // 96
    {u"captUsing", u"Usages", u"Használat"}, // 97
    {u"captDevice", u"Devices", u"Eszközök"}, // 98
    {u"captAssignedDevices", u"Assigned devices", u"Csoporthoz rendelt eszközök"}, // 99
    {u"groupA", u"Group \"A\"", u"\"A\" csoport"}, // 100
    {u"groupB", u"Group \"B\"", u"\"B\" csoport"}, // 101
    {u"description", u"Description", u"Leírás"}, // 102
    {u"hntDeviceAdd", u"Add new device", u"Új eszköz hozzáadása"}, // 103
    {u"hntDeviceMod", u"Edit device", u"Eszköz szerkesztése"}, // 104
    {u"hntDeviceDel", u"Delete device", u"Eszköz törlése"}, // 105
    {u"close", u"Close", u"Bezár"}, // 106
    {u"yes", u"Yes", u"Igen"}, // 107
    {u"no", u"No", u"Nem"}, // 108
    {u"captSubdivision", u"Subdivision", u"Alábontás"}, // 109
    {u"captMeasure", u"Measure tick", u"Ütemjel"}, // 110
    {u"captMetro", u"Metronome setup", u"Metronóm beállítás"}, // 111
    {u"captCbDup", u"Duplicate band", u"Duplikálás"}, // 112
    {u"dateFormat", u"mm/dd/yyyy hh:mm", u"yyyy.mm.dd. hh:mm"}, // 113
    {u"dataImport", u"Data import", u"Adat import"}, // 114
    {u"dataExport", u"Data export", u"Adat export"}, // 115
    {u"impFile", u"Import from file", u"Import fájlból"}, // 116
    {u"impCloud", u"Import from cloud", u"Import felhőből"}, // 117
    {u"impServer", u"Import from server", u"Import szerverből"}, // 118
    {u"expFile", u"Export to file", u"Export fájlba"}, // 119
    {u"expCloud", u"Export to cloud", u"Export felhőbe"}, // 120
    {u"expServer", u"Export to server", u"Export szerverre"}, // 121
    {u"captDatabase", u"Database", u"Adatbázis"}, // 122
    {u"captWs", u"Web service", u"Web szolgáltatás"}, // 123
    {u"captWsNS", u"Name space", u"Névtér"}, // 124
    {u"captWsLink", u"Wsdl link", u"Wsdl link"}, // 125
    {u"captPath", u"Path", u"Útvonal"}, // 126
    {u"captDir", u"Directory", u"Mappa"}, // 127
    {u"captIpAddress", u"IP adress", u"IP cím"}, // 128
    {u"captPort", u"Port number", u"Port"}, // 129
    {u"hntBrowseDir", u"Browse directory", u"Mappa kiválasztása"}, // 130
    {u"captDataEx", u"Data exchange", u"Adatcsere"}, // 131
    {u"captServer", u"Server", u"Szerver"}, // 132
    {u"impSuccess", u"Import was succesful.", u"Az import sikeres volt."}, // 133
    {u"upFailed", u"Uploading failed!", u"A feltöltés hibával leállt!"}, // 134
    {u"chkWs", u"Please check your web service!", u"Ellenőrizd a web szolgáltatást!"}, // 135
    {u"dnFailed", u"Downloading failed!", u"A letöltés hibával leállt!"}, // 136
    {u"restOver", u"Restoring is over! Result:", u"A visszaállitás véget ért! Eredmények:"}, // 137
    {u"restFailed", u"Restoring failed!", u"A visszaállítás hibával leállt!"}, // 138
    {u"midiMiss", u"MIDI folder or file is missing!", u"Hiányzó MIDI fájl/mappa!"}, // 139
    {u"listExists", u"A list already exists with given time!", u"Egy lista a megadott időponttal már létezik!"}, // 140
    {u"listDelConfirm", u"The list will be deleted. Are you sure?", u"Törölhető a lista?"}, // 141
    {u"delBandConfirm", u"Selected band ($) will be deleted. Are you sure?", u"Törölhető a kiválasztott zenekar? ($)"}, // 142
    {u"delProfileConfirm", u"Selected profile will be deleted. Are you sure?", u"Törölhető a kiválasztott profil?"}, // 143
    {u"noMoreSong", u"No more song.", u"Nincs több dal."}, // 144
    {u"delSongConfirm_", u"Selected song will be deleted. Are you sure?", u"Törölhető a kiválasztott dal?"}, // 145
    {u"delMembConfirm", u"Selected member ($) will be deleted. Are you sure?", u"Törölhető a kiválasztott tag? ($)"}, // 146
    {u"noMemberSel", u"No member selected!", u"Nincs kiválasztott tag!"}, // 147
    {u"delSongDenied", u"This song is referenced by the repertoire. Delete prohibited.", u"A dal nem törölhető a repertoár hivatkozása miatt!"}, // 148
    {u"connectFailed", u"Connection failed", u"A kapcsolódás sikertelen!"}, // 149
    {u"expSuccess", u"Export was succesful.", u"Az export sikeres volt."}, // 150
    {u"expFailed", u"Export failed!", u"Az export hibával leállt!"}, // 151
    {u"msgFailed", u"Message processing failed!", u"A feldolgozás hibáva leállt!"}, // 152
    {u"downloading", u"Downloading", u"Letöltés"}, // 153
    {u"localOwerWrite", u"Local database will be overwritten by the saved database!\r\nAre you sure?", u"A helyi adatbázis felül lesz írva!\r\nIndulhat?"}, // 154
    {u"noFilesRestore", u"No files restoring!", u"Nincs visszaállítható fájl!"}, // 155
    {u"noNet", u"No internet connection!", u"Nincs internet kapcsolat!"}, // 156
    {u"cloudOwerWrite", u"Cloud database will be overwritten by the local database!\r\nAre you sure?", u"A felhőben lévő adatbázis felül lesz írva!\r\nIndulhat?"}, // 157
    {u"localOwerWriteCloud", u"Local database will be overwritten by the cloud database!\r\nAre you sure?", u"A helyi adatbázis felül lesz írva a felhőben lévővel!\r\nIndulhat?"}, // 158
    {u"serverOwerWriteLocal", u"Server database will be overwritten by the local database!\r\nAre you sure?", u"A szerveren lévő adatbázis felül lesz írva!\r\nIndulhat?"}, // 159
    {u"localOwerWriteServer", u"Local database will be overwritten by the server database!\r\nAre you sure?", u"A helyi adatbázis felül lesz írva a szerveren lévővel!\r\nIndulhat?"}, // 160
    {u"mwBandNameExist", u"This band already exists!", u"A zenekar már létezik!"}, // 161
    {u"mwArtistExist", u"This performer already exists!", u"Az előadó már létezik!"}, // 162
    {u"mwSongGroupExist", u"This group already exists!", u"A csoport már létezik!"}, // 163
    {u"mwProgNameExist", u"This program name already exists!", u"A program név már létezik!"}, // 164
    {u"delGroupConfirm", u"Selected group ($) will be deleted.\r\nAre you sure?", u"Törölhető a kiválasztott csoport? ($)?"}, // 165
    {u"delProhibit", u"Delete prohibited.", u"A törlés nem engedélyezett!"}, // 166
    {u"listOverWrite", u"List will be overwrited!\r\nAre you sure?", u"Felülírható a kiválasztott lista?"}, // 167
    {u"missFields", u"Missing fields!", u"Hiányzó mezők!"}, // 168
    {u"titleBreak", u"BREAK", u"SZÜNET"}, // 169
    {u"delProgNameConfirm", u"Selected program ($) will be deleted.\r\nAre you sure?", u"Biztosan törölhető a kiválasztott program? ($)"}, // 170
    {u"delArtistConfirm", u"Selected performer ($) will be deleted.\r\nAre you sure?", u"Biztosan törölhető a kiválasztott előadó? ($)"}, // 171
    {u"invalidTime", u"Invalid time!", u"Ervénytelen idő!"}, // 172
    {u"usedId", u"ID is used!", u"Foglalt!"}, // 173
    {u"delDevConfirm", u"Selected device will be deleted.\r\nAre you sure?", u"Biztosan törölhető a kiválasztott eszköz?"}, // 174
    {u"lateErrorUpload", u"The database late in the cloud then local one.\r\nFirst you have to download it before uploading \r\notherwise the uploading will be denied!", u"A felhőben lévő adatbázis megváltozott.\r\nElőször le kell tölteni, \r\n addig a feltöltés nem lehetséges!"}, // 175
    {u"uploading", u"Uploading", u"Feltöltés"}, // 176
    {u"fileFound", u"The file can be found here: ", u"A fájl megtalálható: "}, // 177
    {u"restoreStarted", u"Restoring has been started...", u"A visszaállítás elkezdődött..."}, // 178
    {u"aboutboxMessage", u"Quorvel \r\nThis program is part of the\r\norchestral information project\r\nof the Harbilo system.", u"Quorvel \r\nEz a program a\r\nzenekari információs projekt\r\nrésze (Harbilo rendszer)."}, // 179
    {u"aboutboxMessageFurther", u"Further information:", u"Tobvábbi információ:"}, // 180
    {u"captAbout", u"About the program", u"A programról"}, // 181
    {u"impFailed", u"Import failed!", u"Az import hibával leállt!"}, // 182
    {u"captLogin", u"Sign in", u"Bejelentkezés"}, // 183
    {u"userLogin", u"User name:", u"Felhasználó név:"}, // 184
    {u"passLogin", u"Password:", u"Jelszó:"}, // 185
    {u"dbLogin", u"Database schema:", u"Adatbázis:"}, // 186
    {u"mwBandNameExist", u"Band name exists!", u"A zenekar név már létezik!"}, // 187
    {u"badTempo", u"Invalid tempo! It must be between 20-280 or 0.", u"Érvénytelen tempó! A tempó 0, vagy 20-280 között lehet!"}, // 188
    {u"delAllSongConfirm", u"All songs will be deleted. Are you sure?", u"Biztosan törölhető az összes dal?"}, // 189
    {u"hntDelAllSongConfirm", u"Delete all songs", u"Az összes dal törlése"}, // 190
    {u"duplicateMAC", u"MAC address still exists!", u"A MAC cím már létezik!"}, // 191
    {u"duplicateName", u"Device name still exists!", u"Az eszköz neve már létezik!!"}, // 192
    {u"emptyFieldsName", u"Empty fields! (name/descr.)", u"Üres értékek! (név/leírás)"}, // 193
    {u"nameTooShort", u"Name is too short. It must be 3 characters.", u"A névnek ponotsan 3 karakternek kell lennie!"}, // 194
    {u"nameIsExists", u"This name exists!", u"A név már létezik!"}, // 195
    {u"emptyFieldsMac", u"Empty fields! (MAC address)", u"Üres értékek! (MAC cím)"}, // 196
    {u"prevExport", u"Previous exports:", u"Előző mentések:"}, // 197
    {u"checksumerror", u"Invalid checksum!", u"Érvénytelen ellenőrző összeg!"}, // 198
    {u"mwRepcfgTitleExist", u"Title of configuration exists!", u"A konfiguráció név már létezik!"}, // 199
    {u"mwProfileTitleExist", u"Title of profile exists!", u"A profil név már létezik!"}, // 200
    {u"hntRepcfgAdd", u"Edit configuration", u"Konfiguráció hozzáadása"}, // 201
    {u"hntRepcfgMod", u"Modify configuration", u"Konfiguráció szerkesztése"}, // 202
    {u"delRepcfgConfirm", u"Selected configuration will be deleted.\r\nAre you sure?", u"Biztosan törölhető a kiválasztott konfiguráció?"}, // 203
    {u"delRepcfgDenied", u"Delete of basic configuration is denied!", u"Az alapkonfiguráció nem törölhető!"}, // 204
    {u"delRepcfgTitle", u"Configuration:", u"Konfiguráció:"}, // 205
    {u"gbxKeyNoteTitle", u"Key translations", u"Hangnem jelölés"}, // 206
    {u"rbKeyNoteEn", u"English key notation", u"Angol kulcsjelzés"}, // 207
    {u"rbKeyNoteGer", u"German key notation", u"Német kulcsjelzés"}, // 208
    {u"basecfg", u"Base config", u"Alap konfiguráció"}, // 209
};

// Texts of what came after the first catalogue; looked up by key only.
const CatalogueEntry Further[] = {
    // Empty pages say what to do.
    {u"hintNoBand", u"There is no band yet. Add one to start.", u"Még nincs zenekar. Kezdésként adj hozzá egyet."},
    {u"hintAddBand", u"Add a band", u"Zenekar hozzáadása"},
    {u"hintNoSongs", u"There are no songs yet. Add one, or import a list of songs.",
     u"Még nincsenek dalok. Adj hozzá egyet, vagy importálj egy dallistát."},
    {u"hintAddSong", u"Add a song", u"Dal hozzáadása"},
    {u"hintNoRepertoire", u"The band's repertoire has no songs yet.", u"A zenekar repertoárjában még nincs dal."},
    {u"hintJoin", u"Add songs to the repertoire", u"Dalok hozzáadása a repertoárhoz"},
    {u"hintNoPlaylist", u"The band has no playlist yet.", u"A zenekarnak még nincs listája."},
    {u"hintNewPlaylist", u"New playlist", u"Új lista"},
    {u"hintNoProfile", u"The band has no profile yet.", u"A zenekarnak még nincs profilja."},
    {u"hintNewProfile", u"New profile", u"Új profil"},
    // The Edit menu.
    {u"mnEdit", u"Edit", u"Szerkesztés"},
    {u"mnAdd", u"Add", u"Hozzáadás"},
    {u"mnModify", u"Modify", u"Módosítás"},
    {u"mnDelete", u"Delete", u"Törlés"},
    {u"mnFind", u"Find", u"Keresés"},
    {u"mnPrintPlaylist", u"Print playlist", u"Lista nyomtatása"},
    // About: versions, data folder, licences.
    {u"aboutVersion", u"Version %1", u"Verzió: %1"},
    {u"aboutComponent", u"Component", u"Összetevő"},
    {u"aboutRunning", u"In use", u"Használt verzió"},
    {u"aboutBuiltWith", u"Built with", u"Fordítva ezzel"},
    {u"aboutLicence", u"Licence", u"Licenc"},
    {u"aboutIcons", u"Breeze icons", u"Breeze ikonok"},
    {u"aboutPublicDomain", u"public domain", u"közkincs"},
    {u"aboutDataFolder", u"Data folder:", u"Adatmappa:"},
    {u"aboutOpenFolder", u"Open", u"Megnyitás"},
    {u"aboutOpenFolderHint", u"Open the data folder", u"Az adatmappa megnyitása"},
    {u"autoBackup", u"Automatic backup, taken before an import", u"Automatikus mentés egy import előtt"},
    {u"autoBackupFailed", u"The import did not start: the automatic backup of the current database could not be written.", u"Az import nem indult el: a jelenlegi adatbázis automatikus mentése nem sikerült."},
    {u"importRowsSkipped", u"%1 row(s) of the document could not be stored and were left out:", u"A dokumentum %1 sora nem tárolható, ezek kimaradtak:"},
    {u"importSkippedRow", u"%1, row %2: %3", u"%1, %2. sor: %3"},
    {u"importMoreSkipped", u"… and %1 more.", u"… és még %1."},
    {u"importSongs", u"Import songs…", u"Dalok importálása…"},
    {u"exportSongs", u"Export songs…", u"Dalok exportálása…"},
    {u"importSongsTitle", u"Import songs", u"Dalok importálása"},
    {u"importSongsButton", u"Import", u"Importálás"},
    {u"importSkipRefused", u"Import the good rows, skip the refused ones", u"A jó sorok importálása, a hibásak kihagyásával"},
    {u"importSongsDone", u"%1 song(s) added, %2 new performer(s), %3 already there, %4 refused.", u"%1 dal hozzáadva, %2 új előadó, %3 már megvolt, %4 elutasítva."},
    {u"targetOver", u"target %1, %2 over", u"tervezett %1, %2 túllépés"},
    {u"targetUnder", u"target %1, %2 under", u"tervezett %1, %2 hiányzik"},
    {u"targetMet", u"target %1, on time", u"tervezett %1, pontos"},
    {u"targetLength", u"Target length (h:mm):", u"Tervezett hossz (ó:pp):"},
    {u"countIn", u"Count-in", u"Beszámolás"},
    {u"countInNone", u"None", u"Nincs"},
    {u"countInOne", u"One bar", u"Egy ütem"},
    {u"countInTwo", u"Two bars", u"Két ütem"},
    {u"tap", u"Tap", u"Kopp"},
    {u"tapHint", u"Tap the beat four times or more to set the tempo", u"Kopogd a ritmust legalább négyszer a tempóhoz"},
    {u"saveAsPdf", u"Save as PDF", u"Mentés PDF-be"},
    {u"colLine", u"Line", u"Sor"},
    {u"colOutcome", u"Outcome", u"Eredmény"},
    {u"outcomeNewSong", u"new song", u"új dal"},
    {u"outcomeNewArtist", u"new song, new performer", u"új dal, új előadó"},
    {u"outcomeThere", u"already there (skipped)", u"már megvan (kimarad)"},
    {u"outcomeRefused", u"refused: %1", u"elutasítva: %1"},
    {u"lyricsAndChords", u"Lyrics and chords", u"Dalszöveg és akkordok"},
    {u"lyricsTooLong", u"The lyrics and chords take %1 bytes; at most %2 bytes (64 KiB) can be stored.",
     u"A dalszöveg és az akkordok %1 bájtot foglalnak; legfeljebb %2 bájt (64 KiB) tárolható."},
    {u"lyricsFileUnreadable", u"The file %1 cannot be read: %2", u"A(z) %1 fájl nem olvasható: %2"},
    {u"lyricsNotText", u"The file %1 is not a text file.", u"A(z) %1 fájl nem szövegfájl."},
    {u"lyricsReadAs", u"The file %1 is not UTF-8 text: it was read as %2, the encoding its letters suggest. Check its accented letters.",
     u"A(z) %1 fájl nem UTF-8 kódolású: %2 kódolásúként olvastuk be, ahogy a betűi alapján tűnik. Ellenőrizd az ékezetes betűit."},
    {u"lyricsNeedsKey", u"These chords stay as written in every key: add a {key:} line saying which key they are written in (for example {key: G}) to move them to the band's key.",
     u"Ezek az akkordok minden hangnemben úgy maradnak, ahogy le vannak írva: egy {key:} sor (például {key: G}) mondja meg, milyen hangnemben vannak, hogy a zenekar hangnemébe kerülhessenek."},
    {u"lyricsNotUnderstood", u"Not understood, so they would stay in the old key: %1", u"Nem értelmezhető, ezért a régi hangnemben maradnának: %1"},
    {u"lyricsAtLine", u"line %1: %2", u"%1. sor: %2"},
    {u"lyricsChordsOutside", u"chords outside brackets (%1)", u"szögletes zárójelen kívüli akkordok (%1)"},
    {u"lyricsAsWritten", u"Chords as written: the lyrics give no {key:} to move them from.",
     u"Akkordok a leírás szerint: a dalszöveg nem ad meg {key:} hangnemet, amelyből áttehetők."},
    {u"lyricsComposer", u"Composer", u"Zeneszerző"},
    {u"lyricsLyricist", u"Lyrics", u"Szöveg"},
    {u"lyricsArranger", u"Arranger", u"Hangszerelő"},
    {u"lyricsAlbum", u"Album", u"Album"},
    {u"lyricsYear", u"Year", u"Év"},
    {u"lyricsCopyright", u"Copyright", u"Szerzői jog"},
    {u"lyricsDuration", u"Duration", u"Időtartam"},
    {u"lyricsCapo", u"Capo", u"Capo"},
    {u"lyricsTime", u"Time", u"Ütemmutató"},
    {u"lyricsChorus", u"Chorus", u"Refrén"},
    {u"songbookTwoColumns", u"Songbook in two columns…", u"Daloskönyv két hasábban…"},
    {u"lyricsContinued", u"%1 (continued)", u"%1 (folytatás)"},
    {u"lyricsLoadFile", u"Load from file…", u"Betöltés fájlból…"},
    {u"songbook", u"Songbook", u"Daloskönyv"},
    {u"hntSongbook", u"Songbook of the list (lyrics and chords, PDF)", u"A lista daloskönyve (dalszöveg és akkordok, PDF)"},
    // The members' stage view, served by quorvel-server.
    {u"stageBands", u"Bands", u"Zenekarok"},
    {u"stageNoBands", u"There is no band yet.", u"Még nincs zenekar."},
    {u"stagePlaylists", u"Playlists", u"Listák"},
    {u"stageNoPlaylists", u"This band has no playlist yet.", u"A zenekarnak még nincs listája."},
    {u"stageWhoAreYou", u"Who are you? Pick your name:", u"Ki vagy? Válaszd ki a neved:"},
    {u"stageNoMembers", u"This band has no members yet.", u"A zenekarnak még nincsenek tagjai."},
    {u"stageMember", u"For %1", u"%1 részére"},
    {u"stageNotYou", u"Not you?", u"Nem te vagy?"},
    {u"stageConfiguration", u"Configuration:", u"Konfiguráció:"},
    {u"stageShow", u"Show", u"Mutasd"},
    {u"stageSummary", u"%1 songs, running time %2", u"%1 dal, játékidő %2"},
    {u"stagePrevious", u"Previous", u"Előző"},
    {u"stageNext", u"Next", u"Következő"},
    {u"stageHideChords", u"Hide chords", u"Akkordok nélkül"},
    {u"stageShowChords", u"Show chords", u"Akkordokkal"},
    {u"stageHideWords", u"Hide words", u"Szöveg nélkül"},
    {u"stageShowWords", u"Show words", u"Szöveggel"},
    {u"stageNoLyrics", u"There are no lyrics for this song.", u"Ehhez a dalhoz nincs dalszöveg."},
    {u"stageFollow", u"Follow", u"Követés"},
    {u"stageInstrument", u"Instrument:", u"Hangszer:"},
    {u"stageCapo", u"Capo:", u"Capo:"},
    {u"stagePartKey", u"For you in %1, sounding in %2", u"Neked %1, hangzásban %2"},
    {u"stageAutoscroll", u"Autoscroll", u"Görgetés"},
    {u"stageSlower", u"Slower", u"Lassabban"},
    {u"stageFaster", u"Faster", u"Gyorsabban"},
    {u"stagePageCut", u"This page is too long to show whole: the rest is left out.",
     u"Ez az oldal túl hosszú ahhoz, hogy egészben látszódjon: a többi kimarad."},
    {u"stageTheme", u"Light / dark", u"Világos / sötét"},
    {u"stageOtherLanguage", u"Magyarul", u"English"},
    {u"stageLost", u"The server cannot be reached: this page may be out of date.",
     u"A szerver nem érhető el: lehet, hogy ez az oldal már elavult."},
    {u"stageNotFound", u"This page does not exist.", u"Ez az oldal nem létezik."},
    {u"stageOnlyViewing", u"This page can only be viewed.", u"Ez az oldal csak megtekinthető."},
    {u"stageBadRequest", u"The request cannot be read.", u"A kérés nem értelmezhető."},
    {u"stageServerError", u"The server cannot answer now.", u"A szerver most nem tud válaszolni."},
    // The editor serves the members' view and leads it live.
    {u"mnStage", u"Stage", u"Színpad"},
    {u"actServeStage", u"Serve the members' view", u"A tagok nézetének kiszolgálása"},
    {u"actStageJoin", u"Address for the members' phones…", u"Cím a tagok telefonjainak…"},
    {u"stageJoinTitle", u"Members join", u"A tagok csatlakozása"},
    {u"stageJoinHint", u"Members open this address in the browser of a phone on the same network, or point the phone's camera at the code.",
     u"A tagok ugyanazon a hálózaton lévő telefonjuk böngészőjében nyissák meg ezt a címet, vagy irányítsák a telefon kameráját a kódra."},
    {u"stageNoAddress", u"This computer has no address on a local network that phones could open. Connect it to the band's Wi-Fi (or a hotspot), or name its address in the setting stageHost.",
     u"Ennek a számítógépnek nincs olyan helyi hálózati címe, amelyet a telefonok megnyithatnának. Csatlakoztasd a zenekar Wi-Fi hálózatához (vagy egy hotspothoz), vagy add meg a címét a stageHost beállításban."},
    {u"stageBadView", u"The setting stageView (%1) is not an address and a port such as 0.0.0.0:16640.",
     u"A stageView beállítás (%1) nem cím és port, mint például 0.0.0.0:16640."},
    {u"stageNoProgram", u"The members' view cannot be served: the program %1 was not found beside Quorvel or on the PATH.",
     u"A tagok nézete nem szolgálható ki: a(z) %1 program nem található a Quorvel mellett vagy a PATH-on."},
    {u"stageServerFailed", u"The members' view cannot be served: quorvel-server cannot be started (%1).",
     u"A tagok nézete nem szolgálható ki: a quorvel-server nem indítható (%1)."},
    {u"stageServerStopped", u"The members' view is not served: quorvel-server stopped.\r\n%1",
     u"A tagok nézete nincs kiszolgálva: a quorvel-server leállt.\r\n%1"},
    {u"stageServerNoStart", u"The members' view cannot be served: quorvel-server did not answer within %1 s.",
     u"A tagok nézete nem szolgálható ki: a quorvel-server nem válaszolt %1 másodpercen belül."},
    {u"stageExportFailed", u"The members' view did not get the database:\r\n%1", u"A tagok nézete nem kapta meg az adatbázist:\r\n%1"},
    {u"btnLive", u"Live", u"Élő"},
    {u"hntLive", u"Live: the selected row is what the band plays now; Space, Page Down or → moves on, Page Up or ← back",
     u"Élő: a kijelölt sor szól most; Szóköz, Page Down vagy → a következő, Page Up vagy ← az előző"},
    {u"liveNow", u"Live: entry %1 of %2, %3", u"Élő: %1. tétel a(z) %2 közül, %3"},
    {u"liveNotTaken", u"Live step not taken: %1", u"Az élő lépést a szerver nem vette át: %1"},
    {u"liveUnreachable", u"The server at %1 cannot be reached (%2).", u"A(z) %1 címen a szerver nem érhető el (%2)."},
    {u"liveNoAnswer", u"The server at %1 did not answer in time.", u"A(z) %1 címen a szerver nem válaszolt időben."},
    {u"liveRefused", u"The server at %1 did not take the step: it holds no such band, playlist or entry (export the database to it first).",
     u"A(z) %1 címen a szerver nem fogadta el a lépést: nincs ilyen zenekara, listája vagy tétele (előbb küldd el neki az adatbázist)."},
    {u"liveBadAnswer", u"The server at %1 answered otherwise: %2", u"A(z) %1 címen a szerver mást válaszolt: %2"},
};

// std::size works here because this file sees the array's full bound, fixed by its initializer.
// The header declares Further[] without a bound, so other files cannot count it and read
// FurtherCount instead. The count follows the table by itself: adding or removing a row needs no
// other edit. Unlike in Catalogue, a row's position carries no meaning here, since these rows are
// reached by key only.
const int FurtherCount = int(std::size(Further));

} // namespace TextsData
