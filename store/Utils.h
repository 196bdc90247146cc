// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstdint>

// Small stateless helpers shared by the editors and the exchange code.

// The text wrapped in single quotes with every single quote doubled.
QString QuoteSql(const QString &text);

// 1-based position of `sub` at or after `start` (1-based) in `text`; 0 when none.
int PosFrom(const QString &sub, const QString &text, int start);

// Replaces \ . / : * ? " < > ' ` | by "_".
QString SafeFileName(const QString &text);

// The text from its first non-"0" character on; "0" for an empty or all-zero text.
QString StripLeadingZeros(const QString &text);

// Entries of `folder` matching the wildcard `mask`, one per line joined by CR LF;
// sub-folders too (as "[name]") when includeFolders. Empty when the folder
// cannot be read. Never changes the process's current folder.
QString ListFolder(const QString &folder, const QString &mask, bool includeFolders);

// First IPv4 address of the local host name, host order; 7.0.0.1 when unresolved.
uint32_t LocalAddress();
QString LocalAddressText();

// A MAC address of the machine, "AA:BB:CC:DD:EE:FF"; empty when none.
QString LocalMac();

// True when a local interface other than loopback is up and has an address.
// Looks at the local interfaces only; sends nothing.
bool IsOnline();

// A value quoted for a message: in single quotes, cut at about 200 characters,
// so a message never repeats a whole document.
QString QuotedForMessage(const QString &value);

// The text with its control characters (C0, DEL, C1) written as \xHH, so that
// a terminal or a table shows them instead of acting on them. Line breaks and
// tabs are kept when `keepLineBreaks`.
QString VisibleText(QStringView text, bool keepLineBreaks = false);
