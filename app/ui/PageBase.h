// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class TForm1;

// One page of the main window (a tab sheet). The page owns its controls and
// their handlers; the main window switches and refreshes pages.
class PageBase : public QWidget
{
    Q_OBJECT
public:
    PageBase(TForm1 &form, const QString &objectName, QWidget *parent = nullptr)
        : QWidget(parent), m_form(form)
    {
        setObjectName(objectName);
    }

    // Reloads the page's data. False when its query failed.
    virtual bool refresh() = 0;
    // Runs when the page button brings the page up, after refresh().
    virtual void entered() {}
    // Runs when another page is shown.
    virtual void left() {}

protected:
    TForm1 &form() { return m_form; }

private:
    TForm1 &m_form;
};
