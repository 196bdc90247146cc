// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class Texts;

namespace Lyrics {

// The feature's words in one language: its refusals and the songbook header. Everything here takes them from the caller, so that only
// fromCatalogue() reads the text catalogue.
struct Words
{
    QString tooLong;    // %1: the text's bytes, %2: the limit
    QString unreadable; // %1: the file, %2: why
    QString notUtf8;    // %1: the file
    QString key;        // the songbook header's labels
    QString tempo;
    QString measure;
    QString singer;
    QString continued; // %1: the title, on a song's later pages

    // In the catalogue's active language.
    static Words fromCatalogue(const Texts &texts);
};

} // namespace Lyrics
