// SPDX-License-Identifier: MIT
#include "stage/StageHtml.h"

#include "base/texts/Texts.h"

namespace StageHtml {

namespace {
// Room kept for the note of a cut and the tags that close the content.
constexpr qsizetype NoteRoom = 1024;
} // namespace

// Each UTF-16 code unit is counted on its own: below 0x80 one byte, below 0x800 two, a surrogate
// half two, anything else three. For example, "é" (U+00E9) counts 2 and "€" (U+20AC) counts 3.
qsizetype utf8Size(QStringView text)
{
    qsizetype bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A surrogate pair is four bytes: two for each half.
        bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : c.isSurrogate() ? 2 : 3;
    }
    return bytes;
}

bool Budget::take(QStringView html)
{
    // The size is compared before anything is subtracted, so a refused part leaves m_left as it
    // was. If the budget starts negative, every take fails, even an empty part, because 0 >
    // m_left.
    const qsizetype size = utf8Size(html);
    if (size > m_left)
        return false;
    m_left -= size;
    return true;
}

Budget contentBudget(const Frame &frame, const QString &bodyAttributes)
{
    const QString note =
        QStringLiteral("<p class=\"cut\">") + escape(frame.texts.Text("stagePageCut")) + QStringLiteral("</p>\n");
    // The frame's own bytes are measured by rendering the page with empty content and the same
    // body attributes. NoteRoom keeps 1024 bytes for the cut note and the closing tags, which
    // take() never charges. For example, a 3000-byte frame leaves 2097152 - 3000 - 1024 = 2093128
    // bytes.
    return Budget(PageBudget - utf8Size(page(frame, QString(), bodyAttributes)) - NoteRoom, note);
}

QString escape(const QString &text)
{
    QString out;
    // An eighth more is reserved for the growth of the references. Both quote kinds are escaped,
    // so the result can stand inside an attribute quoted either way.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString link(const QString &path, const QUrlQuery &query)
{
    const QString q = query.toString(QUrl::FullyEncoded);
    // An empty query gives the bare path, with no trailing '?'.
    return q.isEmpty() ? path : path + QLatin1Char('?') + q;
}

QString page(const Frame &frame, const QString &main, const QString &bodyAttributes)
{
    const Texts &t = frame.texts;
    const bool english = t.language() == Texts::English;
    // The language link keeps every other query item and replaces any lang item with the other
    // language. For example, "?cfg=2&lang=en" shown in English becomes "?cfg=2&lang=hu".
    QUrlQuery other = frame.query;
    other.removeAllQueryItems(QStringLiteral("lang"));
    other.addQueryItem(QStringLiteral("lang"), english ? QStringLiteral("hu") : QStringLiteral("en"));

    QString html;
    html.reserve(main.size() + 2048);
    html += QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\" class=\"%2\">\n<head>\n<meta charset=\"utf-8\">\n"
                           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n")
                .arg(english ? QLatin1String("en") : QLatin1String("hu"),
                     frame.light ? QLatin1String("light") : QLatin1String("dark"));
    html += QStringLiteral("<title>") + escape(frame.title) + QStringLiteral(" · Quorvel</title>\n");
    html += QStringLiteral("<link rel=\"stylesheet\" href=\"/static/lyrics.css\">\n"
                           "<link rel=\"stylesheet\" href=\"/static/stage.css\">\n"
                           "<script src=\"/static/stage.js\" defer></script>\n</head>\n");
    // The space before the body attributes is added only when there are any, so an empty string
    // leaves the tag unchanged.
    html += QStringLiteral("<body data-version=\"%1\" data-lost=\"%2\"%3>\n")
                .arg(escape(frame.stamp), escape(t.Text("stageLost")),
                     bodyAttributes.isEmpty() ? QString() : QLatin1Char(' ') + bodyAttributes);
    html += QStringLiteral("<header class=\"bar\">\n");
    if (!frame.back.isEmpty())
        html += QStringLiteral("<a class=\"back\" href=\"%1\">‹ %2</a>\n").arg(escape(frame.back), escape(frame.backText));
    html += QStringLiteral("<h1>") + escape(frame.title) + QStringLiteral("</h1>\n<div class=\"tools\">\n");
    html += QStringLiteral("<span id=\"pulse\" class=\"pulse\" hidden></span>\n");
    html += QStringLiteral("<button type=\"button\" id=\"theme\" class=\"tool\">%1</button>\n").arg(escape(t.Text("stageTheme")));
    html += QStringLiteral("<a class=\"tool\" id=\"language\" href=\"%1\">%2</a>\n")
                .arg(escape(link(frame.path, other)), escape(t.Text("stageOtherLanguage")));
    html += QStringLiteral("</div>\n</header>\n<div id=\"status\" class=\"status\" hidden></div>\n<main>\n");
    // The content is inserted unescaped, since callers pass finished HTML.
    html += main;
    html += QStringLiteral("</main>\n</body>\n</html>\n");
    return html;
}

QString menu(const QList<QPair<QString, QString>> &items, const QString &empty, Budget &budget)
{
    // An empty list returns the empty message without charging the budget.
    if (items.isEmpty())
        return QStringLiteral("<p class=\"empty\">") + escape(empty) + QStringLiteral("</p>\n");
    QString html = QStringLiteral("<ul class=\"menu\">\n");
    for (const auto &item : items) {
        const QString li = QStringLiteral("<li><a href=\"%1\">%2</a></li>\n").arg(escape(item.first), escape(item.second));
        // The first item that does not fit closes the list and appends the note; later items are
        // not tried, even smaller ones.
        if (!budget.take(li))
            return html + QStringLiteral("</ul>\n") + budget.note();
        html += li;
    }
    return html + QStringLiteral("</ul>\n");
}

} // namespace StageHtml
