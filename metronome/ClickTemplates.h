// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The two choices of the metronome setup: an accented first beat and the
// subdivision clicks between the beats.
struct ClickChoices
{
    bool accent = false;
    bool subdivision = false;
};

// The twelve click-track templates, one per measure and pair of choices,
// built into the program as the resources ":/mid/<name>.mid" (made by
// tools/mkclicks.cpp at build time). Names: "M01" + measure digit +
// subdivision digit + accent digit + "512", the measure digit 0 for 3/4,
// 1 for 4/4 and 2 for 6/8.
class ClickTemplates
{
public:
    enum Measure { ThreeFour = 0, FourFour = 1, SixEight = 2 };
    static constexpr int Count = 12;
    static constexpr const char *ResourceFolder = ":/mid";

    // Every name, in the order the program loads them: 4/4, 3/4, 6/8, each
    // with neither choice, accent only, subdivision only, both.
    static QStringList names();
    static QString name(Measure measure, ClickChoices choices);
    // The measure whose text is exactly "4/4", "3/4" or "6/8"; none otherwise.
    static std::optional<Measure> measureOf(const QString &text);

    // Reads the templates from `folder` (<folder>/<name>.mid) in order and stops
    // at the first that cannot be read; the ones read before keep their bytes.
    // Returns that template's name, empty when all twelve were read.
    QString load(const QString &folder = QLatin1String(ResourceFolder));
    bool isLoaded() const { return m_loaded; }

    // The bytes of a template (empty when it was not loaded).
    QByteArray bytes(Measure measure, ClickChoices choices) const;
    // In loading order.
    QByteArray at(int index) const { return index >= 0 && index < Count ? m_buffers[size_t(index)] : QByteArray(); }

private:
    std::array<QByteArray, Count> m_buffers;
    bool m_loaded = false;
};
