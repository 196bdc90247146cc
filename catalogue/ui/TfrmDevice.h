// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/DeviceOps.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class TCheckObj;
class TDBMaint;

class Texts;

// The device dialog: a three-character name (A-Z, 0-9, typed upper-case), a
// description and the Wi-Fi MAC address in six boxes of two hexadecimal digits.
// The focus moves on by itself once a box is full; a pasted address spreads
// over the six boxes. It collects and checks; the Settings page stores.
class TfrmDevice : public QDialog
{
    Q_OBJECT
public:
    // `check` is the main window's required-field checker (highlighting).
    TfrmDevice(const Texts &texts, TDBMaint &db, TCheckObj &check, QWidget *parent = nullptr);

    // Fills the boxes from `device` and shows the dialog modally. The name is
    // checked against the other devices, apart from `nameCheckDevice`, when
    // that is not -1 (the page passes the device chosen in its device list
    // when it is not the list's first one).
    int execFor(const QString &caption, const DeviceOps::DeviceInput &device, int nameCheckDevice);

    // The boxes' contents; the address is the six boxes joined with ":".
    DeviceOps::DeviceInput input() const;
    QString macAddress() const;

    void btnOkClick();
    // Puts a pasted text into the address, from box `box` (0..5) on; a whole
    // address fills all six boxes.
    void pasteMac(int box, const QString &text);

    QLabel *Label4 = nullptr;
    QLineEdit *edName = nullptr;
    QLabel *Label5 = nullptr; // "(A-Z;0-9)"
    QLabel *Label1 = nullptr;
    QLineEdit *edDescr = nullptr;
    QLabel *Label2 = nullptr;
    std::array<QLineEdit *, 6> edMAc{}; // edMAc1 .. edMAc6
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Focus to the box after `box`, or to OK after the last one.
    void focusAfter(int box);
    // Shows `messageKey` with the offending boxes and every empty box highlighted.
    void refuse(const char *messageKey);

    const Texts &m_texts;
    TDBMaint &m_db;
    TCheckObj &m_check;
    int m_nameCheckDevice = -1;
};
