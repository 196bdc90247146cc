// SPDX-License-Identifier: MIT
#pragma once

#include "base/help/HelpPage.h"

namespace QuorvelHelp {

// The window program's help page: `quorvel --help` and its manual page.
Help::Page page();

} // namespace QuorvelHelp
