// SPDX-License-Identifier: MIT
#pragma once

#include "app/ctl/Ctl.h"
#include "base/help/HelpPage.h"

#include <span>

namespace Ctl {

// quorvelctl's help page: the commands' own help from `commands`, the rest here.
Help::Page helpPage(std::span<const Command> commands);

} // namespace Ctl
