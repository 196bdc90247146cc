// SPDX-License-Identifier: MIT
#include "base/BuildInfo.h"

#include "base/Version.h"
#include "base/texts/Texts.h"

#include <csv.h>
#include <fluidsynth.h>
#include <nlohmann/json_fwd.hpp>
#include <sqlite3.h>
#include <unicode/uversion.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <QtGlobal>

namespace BuildInfo {

namespace {

// Asks ICU at run time for its version numbers and formats them as dotted text into a zero-filled
// buffer of ICU's maximum version string length.
QString icuRunning()
{
    UVersionInfo version;
    u_getVersion(version);
    char text[U_MAX_VERSION_STRING_LENGTH] = {};
    u_versionToString(version, text);
    return QString::fromLatin1(text);
}

// Library version strings are plain ASCII, so they are read as Latin-1; the helper keeps the rows
// below short.
QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

// Builds the table row by row in display order, each row being name, running version, built
// version and licence. An empty string marks a version the code does not fill in: the icons row
// has neither, and libxlsxwriter and libcsv have no run-time version.
QList<Component> components(const Texts &texts)
{
    // Licences as each Debian package's copyright file gives them (SPDX names).
    const QString json = QStringLiteral("%1.%2.%3")
                             .arg(NLOHMANN_JSON_VERSION_MAJOR)
                             .arg(NLOHMANN_JSON_VERSION_MINOR)
                             .arg(NLOHMANN_JSON_VERSION_PATCH);
    // libcsv's header gives three numbers that are joined with dots, so major 3, minor 0 and
    // release 3 give "3.0.3".
    const QString csv = QStringLiteral("%1.%2.%3").arg(CSV_MAJOR).arg(CSV_MINOR).arg(CSV_RELEASE);
    // The program's own row shows the same constant in both version columns. The icons row and the
    // SQLite licence are words rather than names, so they come from `texts` in the active
    // language.
    return {
        {QStringLiteral("Quorvel"), latin(Quorvel::Version), latin(Quorvel::Version), QStringLiteral("MIT")},
        {texts.Text("aboutIcons"), QString(), QString(), QStringLiteral("LGPL-3.0-or-later")},
        {QStringLiteral("Qt"), latin(qVersion()), latin(QT_VERSION_STR), QStringLiteral("LGPL-3.0-only")},
        {QStringLiteral("SQLite"), latin(sqlite3_libversion()), latin(SQLITE_VERSION), texts.Text("aboutPublicDomain")},
        {QStringLiteral("FluidSynth"), latin(fluid_version_str()), latin(FLUIDSYNTH_VERSION),
         QStringLiteral("LGPL-2.1-or-later")},
        {QStringLiteral("libxlsxwriter"), QString(), latin(LXW_VERSION), QStringLiteral("BSD-2-Clause")},
        // Header only: what it was built with is what runs.
        {QStringLiteral("nlohmann-json"), json, json, QStringLiteral("MIT")},
        {QStringLiteral("ICU"), icuRunning(), latin(U_ICU_VERSION), QStringLiteral("MIT (Unicode)")},
        {QStringLiteral("libzip"), latin(zip_libzip_version()), latin(LIBZIP_VERSION), QStringLiteral("BSD-3-Clause")},
        {QStringLiteral("libcsv"), QString(), csv, QStringLiteral("LGPL-2.1-or-later")},
    };
}

} // namespace BuildInfo
