// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUrlQuery>

class Texts;

// The frame every page of the stage view shares, and the helpers its pages
// are written with. Every text that comes from the database goes through
// escape(); the pages carry no inline script or style (the server's
// Content-Security-Policy forbids them): behaviour comes from /static/stage.js.
namespace StageHtml {

// The most one page may take, in bytes of UTF-8: a page whose content would
// take more is cut, with a note where it is cut.
inline constexpr qsizetype PageBudget = 2 * 1024 * 1024;

// The bytes `text` takes in UTF-8.
qsizetype utf8Size(QStringView text);

// & < > " ' as character references.
QString escape(const QString &text);

// An address with its query: "/band/1?cfg=2".
QString link(const QString &path, const QUrlQuery &query = QUrlQuery());

struct Frame
{
    const Texts &texts;
    QString title;     // the page's heading (plain text)
    QString stamp;     // the version of the copy shown: the page reloads when it changes
    bool light = false; // the light theme instead of the dark one
    QString back;      // the level above; empty for none
    QString backText;
    QString path;      // this page's address and query, for the language switch
    QUrlQuery query;
};

// What is left of a page's budget as its parts are added, and the note
// (HTML, in the member's language) that stands where the page is cut.
class Budget
{
public:
    Budget(qsizetype bytes, QString note) : m_left(bytes), m_note(std::move(note)) {}
    // True (and counted) when `html` fits in what is left; false, with
    // nothing counted, when it does not.
    bool take(QStringView html);
    qsizetype left() const { return m_left; }
    const QString &note() const { return m_note; }

private:
    qsizetype m_left;
    QString m_note;
};

// The budget of a page's content: what `frame` around it leaves of the
// page's, less room for the note.
Budget contentBudget(const Frame &frame, const QString &bodyAttributes = QString());

// The whole page around `main` (already HTML). `bodyAttributes` are added to
// <body> as written (attributes the page's script reads).
QString page(const Frame &frame, const QString &main, const QString &bodyAttributes = QString());

// A list of links: (address, caption) pairs; `empty` when there are none.
// Within `budget`: the links that do not fit are left out, with the cut note.
QString menu(const QList<QPair<QString, QString>> &items, const QString &empty, Budget &budget);

} // namespace StageHtml
