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

// The fixture's document (or backup file text) with the second band taking
// the first one's id, line count unchanged: an import leaves that row out.
// Empty when the text holds no such band.
QString secondBandTakesFirstId(const QString &text);
// What an English import report says of that row, after its first line.
QString secondBandLeftOutReport();

// A hand-made document with an empty array for every exchanged table it does
// not name (the import refuses a document that lacks one), put before its
// checksum member, else before its last brace.
QString withEveryTable(const QString &document);

} // namespace ExchangeFixture
