// SPDX-License-Identifier: MIT
// The full-database document reader and its import, as the server hands a
// document over, against a real database; and the tree reader of replies.
#include "FuzzSupport.h"

#include "exchange/DocumentImport.h"
#include "exchange/JsonReader.h"
#include "store/TDBMaint.h"

namespace {
const QString Break = QStringLiteral("BREAK");
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TDBMaint &db = Fuzz::database();
    const QString text = QString::fromUtf8(Fuzz::bytes(data, size));
    bool ok = false;
    ServiceState service;
    const QString report = importFullDbDocument(text, db, Break, &ok, &service);
    Fuzz::require(!db.InTransaction(), "an import leaves no transaction open");
    Fuzz::require(ok == report.startsWith(QLatin1String("Import was succesful!")), "the report tells the outcome");
    Fuzz::require(ok || report.isEmpty() || report.startsWith(QLatin1String("Import was failed! (")),
                  "a failure is reported as one");
    Fuzz::require(report.size() < 2000, "a report never repeats a long value");

    JsonReader::Json tree;
    QString error;
    JsonReader::parse(text, tree, &error);
    return 0;
}
