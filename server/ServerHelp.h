// SPDX-License-Identifier: MIT
#pragma once

#include "base/help/HelpPage.h"

// quorvel-server's help, written once: --help prints it, a usage error shows
// its first part, and the build makes the manual page from it (--help=man).
namespace ServerHelp {

Help::Page page();

} // namespace ServerHelp
