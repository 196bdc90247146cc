// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <nlohmann/json.hpp>

// Reading exchanged JSON. Older writers put raw line breaks and lone
// backslashes into strings, so the text passes a tolerant pre-pass first.
namespace JsonReader {

using Json = nlohmann::ordered_json;

// Escapes raw control characters inside strings and doubles a backslash that
// starts no JSON escape, so such a text parses with its characters intact.
std::string tolerant(const QByteArray &utf8);

// Parses `text` after the pre-pass. False with *error set when it is not JSON.
bool parse(const QString &text, Json &out, QString *error);

// The text of a value: a string unchanged, a number in decimal, true and false
// as True and False, anything else empty.
QString text(const Json &value);
// The same text in UTF-8.
std::string textUtf8(const Json &value);

} // namespace JsonReader
