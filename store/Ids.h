// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QVariant>

// A band's id as it goes from the band list to the SQL: a whole number, or
// none (no band selected). It binds as a number, so the engine never compares
// a band with text.
class BandId
{
public:
    BandId() = default;
    explicit BandId(int id) : m_id(id < 0 ? -1 : id) {}

    // The id a list entry or a command line carries (a number or its decimal
    // text); none when it is not a whole number from 0 up.
    static BandId fromVariant(const QVariant &value)
    {
        bool ok = false;
        const int id = value.toString().trimmed().toInt(&ok);
        return ok ? BandId(id) : BandId();
    }

    bool isValid() const { return m_id >= 0; }
    int value() const { return m_id; }
    // Decimal text (settings keys, messages); empty for none.
    QString toString() const { return isValid() ? QString::number(m_id) : QString(); }
    // Binds as a number; NULL for none.
    operator QVariant() const { return isValid() ? QVariant(m_id) : QVariant(); }

    friend bool operator==(BandId a, BandId b) { return a.m_id == b.m_id; }
    friend bool operator!=(BandId a, BandId b) { return a.m_id != b.m_id; }

private:
    int m_id = -1;
};
