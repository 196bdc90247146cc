// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

class Texts;

// What the program is made of and ships, for the About dialog: each part with
// the version it runs with (asked of the library at run time), the version it
// was built with (from the library's header) and its licence.
namespace BuildInfo {

struct Component
{
    QString name;
    QString running; // empty where the library cannot tell
    QString built;   // empty where the header does not tell
    QString licence;
};

// Quorvel first, then the icons and the libraries; names and licences in the
// language of `texts` where they are words.
QList<Component> components(const Texts &texts);

} // namespace BuildInfo
