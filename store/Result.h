// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// What an operation came to, the one shape every operation answers with:
// done; refused (a rule of the program said no, and nothing changed); or
// failed (the engine, a file, the network), with the message that says why.
// Results that carry more (a path, a count, which rule refused) build on it.
struct Result
{
    enum Outcome { Done, Refused, Failed };
    Outcome outcome = Done;
    QString error;

    bool ok() const { return outcome == Done; }
    static Result done() { return {Done, {}}; }
    static Result refused(const QString &why = QString()) { return {Refused, why}; }
    static Result failed(const QString &error) { return {Failed, error}; }
};
