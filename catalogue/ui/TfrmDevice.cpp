// SPDX-License-Identifier: MIT
#include "catalogue/ui/TfrmDevice.h"

#include "base/texts/Texts.h"
#include "store/FieldLimits.h"
#include "widgets/Captions.h"
#include "widgets/Messages.h"
#include "widgets/PageWidgets.h"
#include "widgets/TCheckObj.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {

// Upper-cases what is typed or pasted and lets through only the characters
// `allowed` accepts; editing keys (Backspace, Delete, arrows) work as usual.
class UpperCaseValidator : public QValidator
{
public:
    UpperCaseValidator(std::function<bool(QChar)> allowed, QObject *parent)
        : QValidator(parent), m_allowed(std::move(allowed))
    {
    }

    State validate(QString &input, int &) const override
    {
        for (QChar &c : input) {
            // One character for one: a letter whose capital is longer stays itself (and is refused).
            c = c.toUpper();
            if (!m_allowed(c))
                return Invalid;
        }
        return Acceptable;
    }

private:
    std::function<bool(QChar)> m_allowed;
};

bool isNameChar(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool isHexChar(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('F')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// One box of the address. A paste (keys or context menu) goes to the dialog,
// which spreads it over the boxes instead of cutting it at two characters.
class MacBox : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    std::function<void(const QString &)> onPaste;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Paste) && onPaste) {
            onPaste(QGuiApplication::clipboard()->text());
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        std::unique_ptr<QMenu> menu(createStandardContextMenu());
        for (QAction *action : menu->actions()) {
            if (action->objectName() == QLatin1String("edit-paste") && onPaste) {
                disconnect(action, nullptr, this, nullptr);
                connect(action, &QAction::triggered, this,
                        [this] { onPaste(QGuiApplication::clipboard()->text()); });
            }
        }
        menu->exec(event->globalPos());
    }
};
QLineEdit *lineEdit(QLineEdit *e, const char *name, int maxLength)
{
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

TfrmDevice::TfrmDevice(const Texts &texts, TDBMaint &db, TCheckObj &check, QWidget *parent) : QDialog(parent), m_texts(texts), m_db(db), m_check(check)
{
    setObjectName(QStringLiteral("frmDevice"));
    setWindowTitle(QStringLiteral("Edit device"));

    // Creation order is the order the required-field check walks.
    Label4 = PageWidgets::label(this, "Label4", QStringLiteral("Name:"));
    edName = lineEdit(new QLineEdit(this), "edName", FieldLimits::DeviceName);
    edName->setValidator(new UpperCaseValidator(isNameChar, edName));
    Label5 = PageWidgets::label(this, "Label5", QStringLiteral("(A-Z;0-9)"));
    Label1 = PageWidgets::label(this, "Label1", QStringLiteral("Description:"));
    edDescr = lineEdit(new QLineEdit(this), "edDescr", FieldLimits::DeviceDescription);
    Label2 = PageWidgets::label(this, "Label2", QStringLiteral("Wifi MAC address:"));

    auto *macRow = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        auto *box = new MacBox(this);
        const QByteArray name = "edMAc" + QByteArray::number(i + 1);
        lineEdit(box, name.constData(), 2);
        box->setValidator(new UpperCaseValidator(isHexChar, box));
        box->setAlignment(Qt::AlignHCenter);
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 12);
        box->onPaste = [this, i](const QString &text) { pasteMac(i, text); };
        // Only typing moves on (never filling the boxes from a stored address):
        // the box is full once it holds two characters.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString &text) {
            if (text.size() >= 2 && isVisible())
                focusAfter(i);
        });
        edMAc[size_t(i)] = box;
        if (i > 0)
            macRow->addWidget(new QLabel(QStringLiteral(":"), this));
        macRow->addWidget(box);
    }
    macRow->addStretch(1);

    // Enter presses OK: after the sixth box the focus is on it anyway.
    const PageWidgets::DialogButtons buttons = PageWidgets::dialogButtons(this, true);
    btnOk = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnOk, &QPushButton::clicked, this, &TfrmDevice::btnOkClick);

    auto *grid = new QGridLayout;
    grid->addWidget(Label4, 0, 0);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(edName);
    nameRow->addWidget(Label5);
    nameRow->addStretch(1);
    edName->setMaximumWidth(edName->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 12);
    grid->addLayout(nameRow, 0, 1);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(edDescr, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addLayout(macRow, 2, 1);
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons.row);
    resize(420, 160);
}

int TfrmDevice::execFor(const QString &caption, const DeviceOps::DeviceInput &device, int nameCheckDevice)
{
    m_nameCheckDevice = nameCheckDevice;
    setWindowTitle(caption);
    edName->setText(device.name);
    edDescr->setText(device.descr);
    const QStringList groups = DeviceOps::macGroups(device.mac);
    for (int i = 0; i < 6; ++i)
        edMAc[size_t(i)]->setText(groups.at(i));
    return exec();
}

QString TfrmDevice::macAddress() const
{
    QStringList groups;
    for (const QLineEdit *box : edMAc)
        groups << box->text();
    return groups.join(QLatin1Char(':'));
}

DeviceOps::DeviceInput TfrmDevice::input() const
{
    return {edName->text(), edDescr->text(), macAddress()};
}

void TfrmDevice::focusAfter(int box)
{
    if (box >= 5) {
        btnOk->setFocus();
        return;
    }
    // As Tab does: the next box's text is selected, so typing replaces it.
    edMAc[size_t(box + 1)]->setFocus(Qt::TabFocusReason);
    edMAc[size_t(box + 1)]->selectAll();
}

void TfrmDevice::pasteMac(int box, const QString &text)
{
    const QString digits = DeviceOps::hexDigits(text);
    if (digits.isEmpty())
        return;
    if (digits.size() == 12) {
        for (int i = 0; i < 6; ++i)
            edMAc[size_t(i)]->setText(digits.mid(2 * i, 2));
        btnOk->setFocus();
        return;
    }
    // A part of an address goes in where the cursor is and runs on into the next boxes.
    QLineEdit *current = edMAc[size_t(box)];
    QString first = current->text();
    int at = current->cursorPosition();
    if (current->hasSelectedText()) {
        at = current->selectionStart();
        first.remove(at, current->selectedText().size());
    }
    QString rest = first.left(at) + digits + first.mid(at);
    int i = box;
    for (; i < 6 && !rest.isEmpty(); ++i) {
        edMAc[size_t(i)]->setText(rest.left(2));
        rest = rest.mid(2);
    }
    const int last = i - 1;
    if (edMAc[size_t(last)]->text().size() >= 2)
        focusAfter(last);
    else
        edMAc[size_t(last)]->setFocus();
}

void TfrmDevice::refuse(const char *messageKey)
{
    const QString message = m_texts.Text(QString::fromLatin1(messageKey));
    // The checker marks every empty box, whatever the finding, and shows the
    // message when it found one; the focus goes to the last box it marked.
    m_check.SetMessage(message);
    if (m_check.Check(this) < 0)
        Messages::warning(this, m_texts, message);
    else if (QWidget *last = m_check.LastMissingControl())
        last->setFocus();
}

void TfrmDevice::btnOkClick()
{
    const QString name = edName->text();
    if (name.isEmpty() || edDescr->text().isEmpty()) {
        refuse("emptyFieldsName");
        return;
    }
    if (name.size() < 3) {
        refuse("nameTooShort");
        return;
    }
    // A failed look-up counts as taken: the dialog stays open rather than storing blindly.
    if (m_nameCheckDevice >= 0 && DeviceOps::nameCount(m_db, name, m_nameCheckDevice).value != 0) {
        refuse("nameIsExists");
        return;
    }
    for (QLineEdit *box : edMAc) {
        if (box->text().size() < 2) {
            refuse("emptyFieldsMac");
            return;
        }
    }
    accept();
}

void TfrmDevice::showEvent(QShowEvent *event)
{
    ApplyCaptions(this, m_texts);
    m_check.ResetColors(this);
    edName->setFocus();
    QDialog::showEvent(event);
}
