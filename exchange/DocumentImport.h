// SPDX-License-Identifier: MIT
#pragma once

#include "exchange/JsonReader.h"
#include "exchange/ServiceState.h"
#include "exchange/SkippedRows.h"

#include <QString>

class TDBMaint;


// Reports of the imports.
inline constexpr const char *ImportSucceeded = "Import was succesful! :-) \r\n";
inline constexpr const char *ReplyImportSucceeded = "Import was successful! :-) \r\n";
inline constexpr const char *ImportFailedPrefix = "Import was failed!";

// Imports a document as found in a backup file or received from the server;
// the break song then takes `breakTitle` (titleBreak in the run's language).
// The whole import is one transaction, committed once at the end. Rows the
// engine refuses on their own values are left out and the import goes on
// (*skipped lists them); any other failure changes nothing and the report is
// "Import was failed! (...)". Empty text or a text without a checksum member
// changes nothing and gives an empty report. *ok tells success.
// A text that is not JSON is kept as the service message when `service` is given.
// The document is read as a stream, never held whole as a tree; a document
// that nests deeper than JsonReader::MaxDepth, or that holds none of the
// exchanged tables, is refused.
QString importFullDbDocument(const QString &text, TDBMaint &db, const QString &breakTitle, bool *ok = nullptr,
                             ServiceState *service = nullptr, SkippedRows *skipped = nullptr);
// The same for a document that is read from `input`: the document's bytes up
// to its checksum member, then "}" (the input's suffix).
QString importFullDbDocument(JsonReader::RawInput &input, TDBMaint &db, const QString &breakTitle, bool *ok = nullptr,
                             SkippedRows *skipped = nullptr);

// Imports the document carried in the "Result" member of a web-service reply,
// checked against `expectedChecksum`; the reply's Message and Counter go to `service`.
QString importFullDbReply(const QString &reply, TDBMaint &db, const QString &expectedChecksum,
                          const QString &breakTitle, ServiceState &service, bool *ok = nullptr,
                          SkippedRows *skipped = nullptr);

// Reads "Message" and "Counter" of a reply into `service`. Returns empty, or
// the reply itself when it is not JSON.
QString parseServiceReply(const QString &reply, ServiceState &service);

// Position of the document's checksum member: its last `,"checksum"`; -1 when none.
qsizetype checksumMemberPos(const QString &text);
// The checksum value stored in the text (the quoted text after that member's colon).
QString storedChecksum(const QString &text);
