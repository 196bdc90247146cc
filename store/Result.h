// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <utility>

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

// A result with the value the operation read or made: a count, a text, a
// list, an id. When it fails, `value` is what the operation answers then (-1,
// an empty text, the entries read before the failure), so a caller that only
// needs the value reads it as it always did.
template <typename T>
struct ResultOf : Result
{
    T value{};

    ResultOf() = default;
    // A refusal or failure passes on as it is.
    ResultOf(const Result &result, T v = T{}) : Result(result), value(std::move(v)) {}
    static ResultOf of(T v) { return ResultOf(Result::done(), std::move(v)); }
};
