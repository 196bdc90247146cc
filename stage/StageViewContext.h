// SPDX-License-Identifier: MIT
#pragma once

#include "stage/StageHtml.h"
#include "stage/StageView.h"

// What every page of one request shares: the request, its language and the
// version of the copy shown.
struct StageView::Context
{
    const StageRequest &request;
    Texts texts;
    QString stamp;

    StageHtml::Frame frame(const QString &title, const QString &path) const
    {
        return {texts, title, stamp, request.light, QString(), QString(), path, request.query};
    }
};
