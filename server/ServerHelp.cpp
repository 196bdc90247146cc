// SPDX-License-Identifier: MIT
#include "server/ServerHelp.h"

namespace ServerHelp {

// The whole page as data: name, one-line summary, synopsis lines, description, sections and
// related pages; --help and the manual page are both made from it.
Help::Page page()
{
    // Each entry holds its forms, a description and an optional further note. The default ports
    // written here repeat ServerOptions::DefaultLinkPort and DefaultHttpPort as text, so a change
    // of those constants needs this text changed with them.
    Help::Section options{QStringLiteral("Options"),
                          Help::Section::Syntax,
                          {Help::homeOption(),
                           {{QStringLiteral("--link ADDRESS:PORT")},
                            QStringLiteral("Where the editor's server link is taken (default: every interface, "
                                           "port 16639)."),
                            QStringLiteral("An IPv6 address goes in brackets, as in [::1]:16639.")},
                           {{QStringLiteral("--http ADDRESS:PORT")},
                            QStringLiteral("Where the members' stage view is served (default: every interface, "
                                           "port 16640).")}}};
    // The shared options come after --home, --link and --http, in that order on the page.
    options.entries << Help::standardOptions();
    // The names and defaults here are written out by hand: they must match the keys ServerApp
    // reads (the two accept lists, the server key, the neighbour table path and the key notation)
    // and the defaults it falls back to when a key is empty.
    const Help::Section settings{
        QStringLiteral("Settings"),
        Help::Section::Name,
        {{{QStringLiteral("linkAcceptFrom")},
          QStringLiteral("Addresses and networks that may use the link (replace the copy, fetch it, lead live "
                         "mode), comma-separated, such as 127.0.0.1, 192.168.1.20 (default: this machine alone)."),
          QStringLiteral("The link's checksums authenticate nothing: this list is what guards the copy.")},
         {{QStringLiteral("acceptFrom")},
          QStringLiteral("Addresses and networks that may read the view, comma-separated, such as "
                         "127.0.0.1, 192.168.1.0/24 (default: this machine and the private networks it is on)."),
          QStringLiteral("Anyone outside a list is closed without an answer and logged. An entry that is neither "
                         "an address nor a network, or that no connection can come from, stops the start.")},
         {{QStringLiteral("serverKey")},
          QStringLiteral("The salt of the link's message checksum; the editor's must be the same.")},
         {{QStringLiteral("neighbourTable")},
          QStringLiteral("The neighbour table that tells a member's device by its address (default: "
                         "/proc/net/arp).")},
         {{QStringLiteral("ixRbKeynote")},
          QStringLiteral("Key names in the stage view: 0 English, 1 German (the default).")}},
        QStringLiteral("In the section [Settings] of quorvel.ini in the data folder.")};
    // Status 0 matches ServerApp::stop, which exits with 0 both when the import under way rolls
    // back in time and when it is abandoned.
    const Help::Section status{QStringLiteral("Exit status"),
                               Help::Section::Name,
                               {{{QStringLiteral("0")}, QStringLiteral("Ended by SIGTERM or SIGINT: a transfer in "
                                                                       "progress was dropped, the copy is whole.")},
                                {{QStringLiteral("1")},
                                 QStringLiteral("It could not start: the database, the settings or an address in "
                                                "use; the reason is on standard error.")},
                                {{QStringLiteral("2")}, QStringLiteral("A usage error.")}}};
    // Reuses the shared text about the environment variable that names the data folder.
    const Help::Section environment{QStringLiteral("Environment"), Help::Section::Name,
                                    Help::dataFolderEnvironment()};
    // Two synopsis lines: the form that runs the server, and the form that only prints and ends.
    // The sections are shown in the order of this list, and the data folder's files come last.
    return {QStringLiteral("quorvel-server"),
            QStringLiteral("the band's database for the editor and the members' stage view"),
            {QStringLiteral("[--home DIR] [--link ADDRESS:PORT] [--http ADDRESS:PORT]"),
             QStringLiteral("--help | --help=man | --version")},
            QStringLiteral("Keeps the band's database for the editor and the members' devices: the editor sends "
                           "its database to the link and fetches it from there; members open the stage view in a "
                           "browser.\n\n"
                           "A document sent by the editor replaces the server's copy only when its checksum is "
                           "right and it imports: an automatic backup of the old copy first, then one "
                           "transaction. One line per transfer and per refusal goes to the activity log in the "
                           "data folder, and to standard error when it runs in a terminal."),
            {options, settings, status, environment, Help::dataFolderFiles()},
            {QStringLiteral("quorvel(1)"), QStringLiteral("quorvelctl(1)")}};
}

} // namespace ServerHelp
