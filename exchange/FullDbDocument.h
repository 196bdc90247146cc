// SPDX-License-Identifier: MIT
#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QString>

class QIODevice;
class TDBMaint;

// The full-database document: every row of the seventeen exchanged tables as
// one JSON text with a line-count checksum. Written by hand, so the layout is
// exactly the one the devices and the server expect.
namespace FullDbDocument {

// The largest document taken from outside (server, web service), in characters.
inline constexpr qint64 MaxSize = 512LL * 1024 * 1024;

} // namespace FullDbDocument

// The table text of one exchanged table ("name": [ {...},{...}]). On a database error
// *error gets the engine's message and the text built so far is returned.
QString tableToJson(TDBMaint &db, const QString &tableName, QString *error = nullptr);

// How building or writing the document went: done when it is complete, else
// failed with the engine's or the device's message.
struct FullDbDocumentWrite : Result
{
};

struct FullDbDocumentResult : Result
{
    QString text; // the document; partial when not complete
};

// The same document as UTF-8 bytes, as files and standard output take it.
struct FullDbDocumentUtf8 : Result
{
    QByteArray utf8;
};

// Builds the document from one snapshot of the database (a read transaction),
// so a restore running meanwhile on another connection never mixes into it.
// A document that is not complete must not be written or sent anywhere.
FullDbDocumentResult buildFullDbDocument(TDBMaint &db);
// `crLf`: the document's own line ends written as CR LF, as a backup file
// holds them (values keep theirs; the line count, and so the checksum, is the same).
FullDbDocumentUtf8 buildFullDbDocumentUtf8(TDBMaint &db, bool crLf = false);
// The same bytes written to `device` as they are built, a piece at a time:
// memory stays flat whatever the size of the database. A document that is
// not complete has left part of itself on the device: write to a temporary
// file and put it in place only when complete.
FullDbDocumentWrite writeFullDbDocument(TDBMaint &db, QIODevice &device, bool crLf = false);
