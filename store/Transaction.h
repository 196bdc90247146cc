// SPDX-License-Identifier: MIT
#pragma once

#include "store/Result.h"

#include <functional>

class TDBMaint;

// Runs `body` in one transaction: committed when it answers done, rolled back
// when it refuses or fails. A transaction that cannot begin or commit fails
// with the engine's message; nothing of the body stays then either.
Result inTransaction(TDBMaint &db, const std::function<Result()> &body);
