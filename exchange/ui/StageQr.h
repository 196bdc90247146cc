// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

// `text` as a QR code (libqrencode, error correction M), black on white with
// the quiet zone of four modules the standard asks for, each module `scale`
// pixels wide; a null image when the text does not fit a code.
QImage stageQrImage(const QString &text, int scale = 8);
