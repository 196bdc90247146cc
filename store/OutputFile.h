// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <memory>

class QTemporaryFile;

// A file the user names (-o, --pdf, a save dialog), written whole or not at
// all. The content goes to a temporary file first; commit() puts it in place:
// - a regular file or a new name: the temporary, made beside it, is renamed
//   over it; a symbolic link is followed, so the file it points to is
//   replaced and the link stays;
// - a name that is there and is no regular file (a FIFO, a terminal, a
//   device, /dev/stdout): never replaced, the finished content is written
//   into it; a write error there is an error;
// - "-": standard output, written the same way.
// Until commit() nothing reaches the target; an OutputFile destroyed without
// it leaves nothing behind.
class OutputFile
{
public:
    explicit OutputFile(const QString &name);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // The name that stands for standard output.
    static bool isStandardOutput(const QString &name) { return name == QLatin1String("-"); }

    // Makes the temporary file; false with errorString().
    bool open();
    // The open temporary file, to write to.
    QFile &file();
    // Its name, for writers that open the file by name themselves.
    QString temporaryName() const;

    // Puts what was written in place; false with errorString().
    bool commit();
    QString errorString() const { return m_error; }

    // The target as a user reads it: its absolute path, or "-".
    QString shownName() const;

    // Writes `bytes` to `name` whole; empty on success, else why not.
    static QString write(const QString &name, QByteArrayView bytes);

private:
    enum Kind { Replaced, InPlace, StandardOutput };
    bool resolve();
    bool fail(const QString &what, int error);
    bool copyInto(int fd);
    bool rename();

    QString m_name;
    Kind m_kind = Replaced;
    QString m_final; // Replaced: the file the temporary becomes (links followed)
    int m_mode = -1; // Replaced: the permissions of the file replaced; -1 for a new one
    std::unique_ptr<QTemporaryFile> m_temp;
    QString m_error;
};
