// SPDX-License-Identifier: MIT
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class TDBMaint;

// A small database of every exchanged table, with the awkward values an
// exchange must carry: quotes, backslashes, CR LF lyrics, accented text, NULLs.
namespace ExchangeFixture {

void populate(TDBMaint &db);

// Removes every row of the seventeen exchanged tables.
void emptyAll(TDBMaint &db);

// Every row of every exchanged table as text (NULL and '' both read as ""),
// sorted, keyed by table.
QMap<QString, QStringList> snapshot(TDBMaint &db);

} // namespace ExchangeFixture
