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

// The whole page around `main` (already HTML). `bodyAttributes` are added to
// <body> as written (attributes the page's script reads).
QString page(const Frame &frame, const QString &main, const QString &bodyAttributes = QString());

// A list of links: (address, caption) pairs; `empty` when there are none.
QString menu(const QList<QPair<QString, QString>> &items, const QString &empty);

} // namespace StageHtml
