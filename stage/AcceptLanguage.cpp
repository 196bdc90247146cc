// SPDX-License-Identifier: MIT
#include "stage/AcceptLanguage.h"

#include <QList>

Texts::Language preferredLanguage(const QByteArray &acceptLanguage)
{
    Texts::Language best = Texts::English;
    double bestWeight = 0;
    for (const QByteArray &item : acceptLanguage.split(',')) {
        const QList<QByteArray> parts = item.split(';');
        const QByteArray tag = parts.value(0).trimmed().toLower();
        const QByteArray primary = tag.split('-').value(0);
        // An item without q weighs 1; an unreadable q weighs 0 and so can never win.
        double weight = 1;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QByteArray p = parts[i].trimmed();
            if (p.startsWith("q=")) {
                bool ok = false;
                weight = p.mid(2).toDouble(&ok);
                if (!ok)
                    weight = 0;
            }
        }
        // Only a strictly higher weight replaces, so "hu;q=0.8,en;q=0.8" stays Hungarian; tags
        // other than hu and en never win, so "de,en;q=0.5" gives English.
        if (weight <= bestWeight)
            continue;
        if (primary == "hu") {
            best = Texts::Hungarian;
            bestWeight = weight;
        } else if (primary == "en") {
            best = Texts::English;
            bestWeight = weight;
        }
    }
    return best;
}
