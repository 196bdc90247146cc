// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/SongOps.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

class TDBMaint;

namespace Catalogue {

// Statements with their bound values.
using Statements = QList<std::pair<QString, QVariantList>>;

// Runs the statements in one transaction (nested in the caller's, when there
// is one); the first failure rolls all of them back and carries the engine's message.
CatalogueResult runAll(TDBMaint &db, const Statements &statements);

} // namespace Catalogue
