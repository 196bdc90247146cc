// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// The one export the server takes at a time: a copy replaced by two editors
// at once would keep one of them and tell both they succeeded.
class ExportSlot
{
public:
    // Owners are numbered from 1, never twice in a run.
    quint64 newOwner() { return ++m_owners; }
    // True when `owner` holds the slot (it may ask again).
    bool claim(quint64 owner)
    {
        if (m_owner && m_owner != owner)
            return false;
        m_owner = owner;
        return true;
    }
    void release(quint64 owner)
    {
        if (m_owner == owner)
            m_owner = 0;
    }
    bool isTaken() const { return m_owner != 0; }

private:
    quint64 m_owner = 0;
    quint64 m_owners = 0;
};
