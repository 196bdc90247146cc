// SPDX-License-Identifier: MIT
#include "metronome/ClickTemplates.h"

#include <QFile>

// The measure digit is the enum value and the subdivision digit comes before the accent digit, so
// 4/4 with accent only gives "M01" + "1" + "0" + "1" + "512" = "M01101512".
QString ClickTemplates::name(Measure measure, ClickChoices choices)
{
    return QLatin1String("M01") + QString::number(int(measure)) + QLatin1Char(choices.subdivision ? '1' : '0')
        + QLatin1Char(choices.accent ? '1' : '0') + QLatin1String("512");
}

QStringList ClickTemplates::names()
{
    QStringList list;
    // The measure order here, and the choice order within it, must match the index that bytes()
    // computes, because at() looks buffers up by their position in this list.
    for (Measure m : { FourFour, ThreeFour, SixEight }) {
        for (ClickChoices c : { ClickChoices { false, false }, ClickChoices { true, false },
                 ClickChoices { false, true }, ClickChoices { true, true } })
            list << name(m, c);
    }
    return list;
}

std::optional<ClickTemplates::Measure> ClickTemplates::measureOf(const QString &text)
{
    if (text == QLatin1String("4/4"))
        return FourFour;
    if (text == QLatin1String("3/4"))
        return ThreeFour;
    if (text == QLatin1String("6/8"))
        return SixEight;
    return std::nullopt;
}

QString ClickTemplates::load(const QString &folder)
{
    const QStringList list = names();
    for (int i = 0; i < Count; ++i) {
        QFile file(folder + QLatin1Char('/') + list.at(i) + QLatin1String(".mid"));
        // A missing file returns at once and leaves m_loaded unchanged, so the templates after it
        // keep whatever bytes they held before.
        if (!file.open(QIODevice::ReadOnly))
            return list.at(i);
        m_buffers[size_t(i)] = file.readAll();
    }
    m_loaded = true;
    return {};
}

QByteArray ClickTemplates::bytes(Measure measure, ClickChoices choices) const
{
    // Loading order: 4/4, 3/4, 6/8; within each, subdivision then accent as binary digits.
    const int group = measure == FourFour ? 0 : measure == ThreeFour ? 1 : 2;
    // Example: 3/4 with subdivision only gives 1 * 4 + 2 + 0 = 6, the seventh name in names().
    return at(group * 4 + (choices.subdivision ? 2 : 0) + (choices.accent ? 1 : 0));
}
