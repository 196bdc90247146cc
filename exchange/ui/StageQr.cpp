// SPDX-License-Identifier: MIT
#include "exchange/ui/StageQr.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>

QImage stageQrImage(const QString &text, int scale)
{
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets libqrencode pick the smallest version that fits, and the last argument keeps
    // letter case. A null result (text too long) is freed by nobody and returns a null image.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!code || scale < 1)
        return {};
    constexpr int QuietZone = 4;
    // Example: a version 1 code is 21 modules wide, so 21 + 8 = 29 modules, and with scale 8 the
    // image is 232 × 232 pixels.
    const int modules = code->width + 2 * QuietZone;
    QImage image(modules * scale, modules * scale, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of each module is its colour: 1 is dark.
            if (!(code->data[y * code->width + x] & 1))
                continue;
            for (int dy = 0; dy < scale; ++dy) {
                // Grayscale8 has one byte per pixel, so each dark module is a scale × scale block
                // of zero bytes, filled one scan line at a time.
                uchar *line = image.scanLine((y + QuietZone) * scale + dy);
                std::fill_n(line + (x + QuietZone) * scale, scale, uchar(0));
            }
        }
    }
    return image;
}
