// SPDX-License-Identifier: MIT
#include "base/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace {
// Case is ignored, so "[settings]" and "KEY" match "Settings" and "key".
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

Settings::Settings(const QString &fileName) : m_fileName(fileName)
{
    reload();
}

void Settings::reload()
{
    // All cached groups are dropped first, so a missing or unreadable file leaves every read on
    // its default.
    m_groups.clear();
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&f);
    Group *current = nullptr;
    while (!in.atEnd()) {
        // Lines are trimmed, so indented headers and comments whose ';' follows spaces are still
        // recognised.
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = nullptr;
            // A repeated header, in any case, reopens the existing group instead of adding a
            // second one, and the group keeps its first spelling.
            for (Group &g : m_groups) {
                if (sameName(g.name, name))
                    current = &g;
            }
            if (!current) {
                m_groups.append(Group{name, {}});
                current = &m_groups.last();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq <= 0 rejects lines with no '=' and lines whose key would be empty. Key=value lines
        // before the first section are dropped.
        if (!current || eq <= 0)
            continue; // garbage: not a key=value inside a section
        const QString key = line.left(eq).trimmed();
        // The value keeps everything after the first '=', so "a = b=c" gives key "a" and value "
        // b=c".
        const QString value = line.mid(eq + 1);
        // A repeated key overwrites the earlier value, so the last occurrence in the file wins.
        bool replaced = false;
        for (Entry &e : current->entries) {
            if (sameName(e.key, key)) {
                e.value = value;
                replaced = true;
            }
        }
        if (!replaced)
            current->entries.append(Entry{key, value});
    }
}

// Returns a pointer into m_groups, which stays valid only until a reload or write changes the
// lists.
const Settings::Entry *Settings::find(const QString &section, const QString &key) const
{
    for (const Group &g : m_groups) {
        if (!sameName(g.name, section))
            continue;
        for (const Entry &e : g.entries) {
            if (sameName(e.key, key))
                return &e;
        }
    }
    return nullptr;
}

QString Settings::readString(const QString &section, const QString &key, const QString &def) const
{
    const Entry *e = find(section, key);
    return e ? e->value : def;
}

int Settings::readInt(const QString &section, const QString &key, int def) const
{
    const Entry *e = find(section, key);
    if (!e)
        return def;
    bool ok = false;
    const QString v = e->value.trimmed();
    int n = v.toInt(&ok);
    // A value that is not decimal but starts with 0x is read as hex, so "0x1F" gives 31; anything
    // else unparsable yields def.
    if (!ok && v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        n = v.mid(2).toInt(&ok, 16);
    return ok ? n : def;
}

bool Settings::writeString(const QString &section, const QString &key, const QString &value)
{
    Group *group = nullptr;
    for (Group &g : m_groups) {
        if (sameName(g.name, section))
            group = &g;
    }
    if (!group) {
        m_groups.append(Group{section, {}});
        group = &m_groups.last();
    }
    // A value is one line in the file.
    QString v = value;
    // Line breaks become spaces so the value survives a reload as one line: "a\nb" is stored as "a
    // b".
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool found = false;
    for (Entry &e : group->entries) {
        if (sameName(e.key, key)) {
            e.value = v;
            found = true;
        }
    }
    if (!found)
        group->entries.append(Entry{key, v});
    // Each write saves the whole file. The change stays in memory even when saving fails.
    return save();
}

bool Settings::writeInt(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool Settings::save() const
{
    // A read-only file stays as it is, also for an administrator.
    const QFileInfo info(m_fileName);
    // Only the owner's write bit is checked.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file as it was.
    QSaveFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QByteArray out;
    for (const Group &g : m_groups) {
        // Groups are written in the order they were read or added, each followed by a blank line;
        // comments and ignored lines of the old file are not kept.
        out += '[' + g.name.toUtf8() + "]\n";
        for (const Entry &e : g.entries)
            out += e.key.toUtf8() + '=' + e.value.toUtf8() + '\n';
        out += '\n';
    }
    f.write(out);
    return f.commit();
}
