// SPDX-License-Identifier: MIT
#include "exchange/SecretMask.h"

#include "store/Utils.h"

#include <QList>
#include <QVarLengthArray>

#include <algorithm>

namespace SecretMask {

namespace {

// One way to read the text at a position: the character it stands for and
// where its form ends.
struct Reading
{
    char32_t c;
    qsizetype end;
    bool operator==(const Reading &o) const { return c == o.c && end == o.end; }
};
using Readings = QVarLengthArray<Reading, 4>;

// How many escapes may wrap one another (JSON in XML, XML in JSON, ...).
constexpr int MaxLayers = 2;
// The longest form one character can take within MaxLayers: a 4-byte
// character percent-encoded (12) with each of those characters a reference (6).
constexpr qsizetype MaxFormLength = 96;

void add(Readings &out, Reading r)
{
    if (!std::any_of(out.cbegin(), out.cend(), [&](const Reading &o) { return o == r; }))
        out.append(r);
}

int hexValue(char32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

bool isCodePoint(uint v)
{
    return v > 0 && v <= 0x10FFFF && !QChar::isSurrogate(v);
}

// The character an XML reference name ("amp", "#233", "#xE9") stands for; 0 when none.
uint referenceValue(const QString &name)
{
    static const QList<std::pair<QLatin1String, uint>> named = {
        {QLatin1String("lt"), '<'},     {QLatin1String("gt"), '>'},    {QLatin1String("amp"), '&'},
        {QLatin1String("quot"), '"'},   {QLatin1String("apos"), '\''},
    };
    for (const auto &[n, v] : named)
        if (name == n)
            return v;
    if (!name.startsWith(QLatin1Char('#')) || name.size() < 2)
        return 0;
    const bool hex = name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X');
    bool ok = false;
    const uint v = QStringView(name).mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
    return ok && isCodePoint(v) ? v : 0;
}

class Decoder
{
public:
    explicit Decoder(QStringView text) : m_text(text) {}

    // Every reading of one character at `pos` with up to `layers` escapes around it.
    void read(qsizetype pos, int layers, Readings &out) const
    {
        if (pos >= m_text.size())
            return;
        if (layers == 0) {
            const QChar c = m_text[pos];
            if (c.isHighSurrogate() && pos + 1 < m_text.size() && m_text[pos + 1].isLowSurrogate())
                add(out, {QChar::surrogateToUcs4(c, m_text[pos + 1]), pos + 2});
            else
                add(out, {c.unicode(), pos + 1});
            return;
        }
        // The characters of an escape are read one layer further in.
        Readings inner;
        read(pos, layers - 1, inner);
        for (const Reading &r : inner) {
            add(out, r);
            if (r.c == '\\')
                jsonEscape(r.end, layers - 1, out);
            else if (r.c == '&')
                reference(r.end, layers - 1, QString(), out);
            else if (r.c == '%')
                percentEscape(r.end, layers - 1, QByteArray(), out);
        }
    }

private:
    template<typename F>
    void hexDigits(qsizetype pos, int layers, int count, uint value, const F &done) const
    {
        if (count == 0) {
            done(value, pos);
            return;
        }
        Readings rs;
        read(pos, layers, rs);
        for (const Reading &r : rs) {
            const int digit = hexValue(r.c);
            if (digit >= 0)
                hexDigits(r.end, layers, count - 1, value * 16 + uint(digit), done);
        }
    }

    // After a backslash: \" \\ \/ \b \f \n \r \t and \uXXXX (a pair for a surrogate pair).
    void jsonEscape(qsizetype pos, int layers, Readings &out) const
    {
        Readings rs;
        read(pos, layers, rs);
        for (const Reading &r : rs) {
            static const std::pair<char32_t, char32_t> simple[] = {
                {'"', '"'}, {'\\', '\\'}, {'/', '/'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
            };
            for (const auto &[letter, value] : simple)
                if (r.c == letter)
                    add(out, {value, r.end});
            if (r.c != 'u')
                continue;
            hexDigits(r.end, layers, 4, 0, [&](uint unit, qsizetype end) {
                if (!QChar::isHighSurrogate(unit)) {
                    if (isCodePoint(unit))
                        add(out, {unit, end});
                    return;
                }
                Readings backslash;
                read(end, layers, backslash);
                for (const Reading &b : backslash) {
                    if (b.c != '\\')
                        continue;
                    Readings u;
                    read(b.end, layers, u);
                    for (const Reading &letter : u) {
                        if (letter.c != 'u')
                            continue;
                        hexDigits(letter.end, layers, 4, 0, [&](uint low, qsizetype lowEnd) {
                            if (QChar::isLowSurrogate(low))
                                add(out, {QChar::surrogateToUcs4(char16_t(unit), char16_t(low)), lowEnd});
                        });
                    }
                }
            });
        }
    }

    // After an ampersand: a name, "#" and digits, or "#x" and hex digits, then ";".
    void reference(qsizetype pos, int layers, const QString &name, Readings &out) const
    {
        Readings rs;
        read(pos, layers, rs);
        for (const Reading &r : rs) {
            if (r.c == ';') {
                if (const uint v = referenceValue(name))
                    add(out, {v, r.end});
            } else if (name.size() < 10 && r.c < 128
                       && (QChar::isLetterOrNumber(r.c) || (r.c == '#' && name.isEmpty()))) {
                reference(r.end, layers, name + QChar(char16_t(r.c)), out);
            }
        }
    }

    // After a percent sign: one byte, and the further %XX of a UTF-8 sequence.
    void percentEscape(qsizetype pos, int layers, const QByteArray &bytes, Readings &out) const
    {
        hexDigits(pos, layers, 2, 0, [&](uint byte, qsizetype end) {
            const QByteArray got = bytes + char(byte);
            const auto lead = uchar(got.at(0));
            const int need = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (got.size() < need) {
                Readings percent;
                read(end, layers, percent);
                for (const Reading &p : percent)
                    if (p.c == '%')
                        percentEscape(p.end, layers, got, out);
                return;
            }
            const QList<uint> decoded = QString::fromUtf8(got).toUcs4();
            if (decoded.size() == 1 && (decoded.first() != 0xFFFD || got == "\xEF\xBF\xBD"))
                add(out, {decoded.first(), end});
        });
    }

    QStringView m_text;
};

// Where a form of `want` starting at `start` ends (the longest); -1 when none does.
qsizetype matchAt(const Decoder &decoder, qsizetype start, const QList<uint> &want)
{
    QVarLengthArray<qsizetype, 8> frontier{start};
    for (const uint w : want) {
        QVarLengthArray<qsizetype, 8> next;
        for (const qsizetype p : frontier) {
            Readings rs;
            decoder.read(p, MaxLayers, rs);
            for (const Reading &r : rs)
                if (r.c == w && !next.contains(r.end))
                    next.append(r.end);
        }
        if (next.isEmpty())
            return -1;
        frontier = next;
    }
    return *std::max_element(frontier.cbegin(), frontier.cend());
}

} // namespace

QString masked(QStringView text, const QString &secret)
{
    if (secret.isEmpty())
        return text.toString();
    const QList<uint> want = secret.toUcs4();
    const char16_t first = secret.at(0).unicode();
    const Decoder decoder(text);
    QString out;
    qsizetype copied = 0;
    for (qsizetype s = 0; s < text.size();) {
        // Every form starts with the character itself or with an escape.
        const char16_t c = text[s].unicode();
        const qsizetype end = c == first || c == u'\\' || c == u'&' || c == u'%' ? matchAt(decoder, s, want) : -1;
        if (end < 0) {
            ++s;
            continue;
        }
        out += text.mid(copied, s - copied);
        out += Mask;
        copied = s = end;
    }
    out += text.mid(copied);
    return out;
}

QString shown(QStringView text, const QString &secret)
{
    // A form starting within what is shown ends within this reach.
    const qsizetype reach = MaxShown + MaxFormLength * (secret.size() + 1);
    QString out = VisibleText(masked(text.left(reach), secret), true);
    if (out.size() > MaxShown) {
        const qsizetype keep = out.at(MaxShown - 1).isHighSurrogate() ? MaxShown - 1 : MaxShown;
        out = out.left(keep) + QStringLiteral("…");
    }
    return out;
}

} // namespace SecretMask
