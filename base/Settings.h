// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

// INI settings with case-insensitive section and key names. Every read takes a
// default; every write goes through to the file at once, atomically. A missing
// or unwritable file reads as defaults and writes fail silently. Lines that are
// neither a section header nor key=value are ignored.
class Settings
{
public:
    static constexpr const char *Section = "Settings";

    explicit Settings(const QString &fileName);

    QString fileName() const { return m_fileName; }

    QString readString(const QString &section, const QString &key, const QString &def) const;
    int readInt(const QString &section, const QString &key, int def) const;
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInt(const QString &section, const QString &key, int value);

    // Shorthands for the program's one section.
    QString readString(const QString &key, const QString &def) const { return readString(QLatin1String(Section), key, def); }
    int readInt(const QString &key, int def) const { return readInt(QLatin1String(Section), key, def); }
    bool writeString(const QString &key, const QString &value) { return writeString(QLatin1String(Section), key, value); }
    bool writeInt(const QString &key, int value) { return writeInt(QLatin1String(Section), key, value); }

    // Re-reads the file (another instance may have written it).
    void reload();

private:
    struct Entry { QString key; QString value; };
    struct Group { QString name; QList<Entry> entries; };

    const Entry *find(const QString &section, const QString &key) const;
    bool save() const;

    QString m_fileName;
    QList<Group> m_groups;
};
