// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

class QPdfWriter;

// A PDF written whole or not at all, to any target OutputFile takes ("-" is
// standard output).
namespace PdfFile {

// Lets `draw` paint on a writer titled `title` (creator Quorvel) and puts the
// file at `path`; empty on success, else why not (no file is left behind then).
QString write(const QString &path, const QString &title, const std::function<void(QPdfWriter &)> &draw);

} // namespace PdfFile
