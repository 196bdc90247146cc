// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class TDBMaint;

// The full-database document: every row of the seventeen exchanged tables as
// one JSON text with a line-count checksum. Written by hand, so the layout is
// exactly the one the devices and the server expect.
namespace FullDbDocument {

// Order of the tables in the document.
const QStringList &exportOrder();
// Order in which an import replaces them.
const QStringList &importOrder();

} // namespace FullDbDocument

// The table text of one table ("name": [ {...},{...}]). On a database error
// *error gets the engine's message and the text built so far is returned.
QString tableToJson(TDBMaint &db, const QString &tableName, QString *error = nullptr);

struct FullDbDocumentResult
{
    QString text;      // the document; partial when not complete
    bool complete = false;
    QString error;     // the engine's message when not complete
};

// Builds the document. A document that is not complete must not be written or
// sent anywhere.
FullDbDocumentResult buildFullDbDocument(TDBMaint &db);
