-- SPDX-License-Identifier: MIT
-- Initial database: every table with its column order (positional inserts rely
-- on it) and the rows the program treats as fixed. Relations are kept by the
-- program itself, so there are no foreign keys. Text compares without regard to
-- case, as the statements of the program expect.
--
-- This script is the first schema step (store/SchemaVersion.cpp) and stays as
-- it is: a later change to the database is a new step at the end of that list.
-- The columns of the seventeen exchanged tables, names and order, are the wire
-- format of every backup, server and cloud document (each is written with
-- "select *"): never add, drop, rename or reorder one (tst_schema pins them);
-- what only this program needs goes into a local table of its own.

CREATE TABLE Bands (
  id INTEGER PRIMARY KEY,
  name TEXT COLLATE NOCASE
);

CREATE TABLE Artists (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT COLLATE NOCASE
);

CREATE TABLE Songs (
  id INTEGER PRIMARY KEY,
  title TEXT COLLATE NOCASE,
  artist_id INTEGER,
  Link TEXT COLLATE NOCASE,
  lyrics TEXT COLLATE NOCASE,
  duration TEXT COLLATE NOCASE
);
-- The Songs page lists the catalogue by title: the index lets it show the
-- first rows without sorting the whole catalogue first.
CREATE INDEX Songs_title ON Songs (title);

CREATE TABLE SongGroups (
  id INTEGER PRIMARY KEY,
  name TEXT COLLATE NOCASE
);

-- The repertoire is listed by group name: the groups in name order, and each
-- group's songs of a band read from one index, let its first rows show without
-- sorting the whole repertoire first.
CREATE INDEX SongGroups_name ON SongGroups (name);

CREATE TABLE SongGroupsOf (
  band_id INTEGER NOT NULL,
  group_id INTEGER NOT NULL,
  PRIMARY KEY (band_id, group_id)
);

CREATE TABLE Members (
  id INTEGER PRIMARY KEY,
  fname TEXT COLLATE NOCASE,
  sname TEXT COLLATE NOCASE,
  nname TEXT COLLATE NOCASE
);

CREATE TABLE MemberOf (
  band_id INTEGER NOT NULL,
  member_id INTEGER NOT NULL,
  PRIMARY KEY (band_id, member_id)
);

CREATE TABLE Repertoire (
  band_id INTEGER NOT NULL,
  song_id INTEGER NOT NULL,
  group_id INTEGER,
  active INTEGER,
  PRIMARY KEY (band_id, song_id)
);
CREATE INDEX Repertoire_group ON Repertoire (band_id, group_id, song_id, active);

CREATE TABLE Repcfg (
  id INTEGER PRIMARY KEY,
  band_id INTEGER,
  title TEXT COLLATE NOCASE,
  type INTEGER
);

CREATE TABLE Songcfg (
  repcfg_id INTEGER NOT NULL,
  song_id INTEGER NOT NULL,
  singer_id INTEGER,
  tempo INTEGER,
  measure_id INTEGER,
  key_id INTEGER,
  info TEXT COLLATE NOCASE,
  PRIMARY KEY (repcfg_id, song_id)
);

CREATE TABLE Keys (
  id INTEGER PRIMARY KEY,
  "key" TEXT
);

CREATE TABLE KeysEn (
  id INTEGER PRIMARY KEY,
  "key" TEXT
);

CREATE TABLE KeysGer (
  id INTEGER PRIMARY KEY,
  "key" TEXT
);

CREATE TABLE Measure (
  id INTEGER PRIMARY KEY,
  value TEXT
);

CREATE TABLE ProgramName (
  id INTEGER PRIMARY KEY,
  name TEXT COLLATE NOCASE
);

CREATE TABLE Programme (
  id INTEGER PRIMARY KEY,
  band_id INTEGER,
  progname_id INTEGER,
  Locdate TEXT,
  location TEXT COLLATE NOCASE,
  selected INTEGER,
  itempos INTEGER
);

CREATE TABLE Lists (
  song_id INTEGER,
  prog_id INTEGER,
  number INTEGER,
  disp_number TEXT
);
-- The playlist box lists a band's playlists that have entries: these indexes
-- let it read only that band's, however many playlists the others have.
CREATE INDEX Lists_prog ON Lists (prog_id);
CREATE INDEX Programme_band ON Programme (band_id);

CREATE TABLE Profiles (
  id INTEGER PRIMARY KEY,
  band_id INTEGER,
  title TEXT COLLATE NOCASE,
  type INTEGER
);

CREATE TABLE SongProfile (
  song_id INTEGER NOT NULL,
  profile_id INTEGER NOT NULL,
  PRIMARY KEY (song_id, profile_id)
);

CREATE TABLE Devices (
  id INTEGER PRIMARY KEY,
  member_id INTEGER,
  name TEXT COLLATE NOCASE,
  song_id INTEGER,
  song_title INTEGER,
  singer_name INTEGER,
  tempo INTEGER,
  measure INTEGER,
  keyof INTEGER,
  info INTEGER,
  descr TEXT COLLATE NOCASE,
  synch TEXT
);

CREATE TABLE Dev_Settings (
  settings_id INTEGER PRIMARY KEY,
  device_id INTEGER,
  net_id TEXT COLLATE NOCASE,
  targetpath TEXT,
  connectivity INTEGER
);

-- The break entry of playlists; its title follows the active language.
INSERT INTO Songs VALUES (0, 'BREAK', 0, '', '', '00:00:00');

-- Singer choices that are not people: no singer, and a removed singer.
INSERT INTO Members VALUES (-1, '', '-', '-');
INSERT INTO Members VALUES (-3, '', '?', '?');

INSERT INTO Measure VALUES (0, '4/4');
INSERT INTO Measure VALUES (1, '3/4');
INSERT INTO Measure VALUES (2, '6/8');

-- Both notations share ids, so a stored key keeps its meaning across a switch.
INSERT INTO KeysEn VALUES
  (0, 'C'), (1, 'C#'), (2, 'D'), (3, 'Eb'), (4, 'E'), (5, 'F'),
  (6, 'F#'), (7, 'G'), (8, 'Ab'), (9, 'A'), (10, 'Bb'), (11, 'B'),
  (12, 'Cm'), (13, 'C#m'), (14, 'Dm'), (15, 'Ebm'), (16, 'Em'), (17, 'Fm'),
  (18, 'F#m'), (19, 'Gm'), (20, 'G#m'), (21, 'Am'), (22, 'Bbm'), (23, 'Bm');

INSERT INTO KeysGer VALUES
  (0, 'C'), (1, 'Cis'), (2, 'D'), (3, 'Es'), (4, 'E'), (5, 'F'),
  (6, 'Fis'), (7, 'G'), (8, 'As'), (9, 'A'), (10, 'B'), (11, 'H'),
  (12, 'c'), (13, 'cis'), (14, 'd'), (15, 'es'), (16, 'e'), (17, 'f'),
  (18, 'fis'), (19, 'g'), (20, 'gis'), (21, 'a'), (22, 'b'), (23, 'h');

INSERT INTO Keys SELECT * FROM KeysEn ORDER BY id;
