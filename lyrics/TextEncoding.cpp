// SPDX-License-Identifier: MIT
#include "lyrics/TextEncoding.h"

#include <QStringDecoder>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

#include <memory>

namespace Lyrics {

namespace {

// The encodings a lyrics file of a European band is written in, as ICU names
// them, and as the message shows them.
struct Legacy
{
    const char *icu;
    const char *shown;
};
constexpr Legacy Encodings[] = {
    {"windows-1252", "Windows-1252"}, {"ISO-8859-1", "ISO-8859-1"},
    {"windows-1250", "Windows-1250"}, {"ISO-8859-2", "ISO-8859-2"},
};

// The likeliest of Encodings for `bytes` by ICU's detector; Windows-1252 when it names none.
const Legacy &detect(const QByteArray &bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(ucsdet_open(&status), ucsdet_close);
    if (U_SUCCESS(status))
        ucsdet_setText(detector.get(), bytes.constData(), int32_t(bytes.size()), &status);
    int32_t found = 0;
    const UCharsetMatch **matches = U_SUCCESS(status) ? ucsdet_detectAll(detector.get(), &found, &status) : nullptr;
    for (int32_t i = 0; U_SUCCESS(status) && i < found; ++i) {
        const char *name = ucsdet_getName(matches[i], &status);
        for (const Legacy &e : Encodings) {
            if (U_SUCCESS(status) && qstrcmp(name, e.icu) == 0)
                return e;
        }
    }
    return Encodings[0];
}

QString convert(const QByteArray &bytes, const char *encoding)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(encoding, &status), ucnv_close);
    if (U_FAILURE(status))
        return QString::fromLatin1(bytes);
    // Every byte of these encodings is one UTF-16 unit at most.
    QString text(bytes.size(), Qt::Uninitialized);
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar *>(text.data()), int32_t(text.size()),
                                         bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return QString::fromLatin1(bytes);
    text.truncate(length);
    return text;
}

} // namespace

DecodedText decodeText(const QByteArray &bytes)
{
    DecodedText decoded;
    // A byte order mark says it all: UTF-8, or UTF-16 from Windows' "Unicode".
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    if (marked && *marked != QStringConverter::Utf8) {
        QStringDecoder unicode(*marked, QStringDecoder::Flag::Stateless);
        decoded.text = unicode.decode(bytes);
        decoded.ok = !unicode.hasError();
        if (!decoded.text.isEmpty() && decoded.text.front() == QChar::ByteOrderMark)
            decoded.text.remove(0, 1);
        return decoded;
    }
    if (bytes.contains('\0'))
        return decoded;
    QByteArray utf8 = bytes;
    if (utf8.startsWith("\xEF\xBB\xBF"))
        utf8.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    decoded.text = decoder.decode(utf8);
    decoded.ok = true;
    if (!decoder.hasError())
        return decoded;
    const Legacy *legacy = &detect(bytes);
    decoded.text = convert(bytes, legacy->icu);
    // Where an encoding before it in the list gives the same letters (German
    // in Windows-1252, Hungarian in Windows-1250), that one is named: the
    // detector's pick on a short text matters only where they differ.
    for (const Legacy &e : Encodings) {
        if (&e == legacy || convert(bytes, e.icu) == decoded.text) {
            legacy = &e;
            break;
        }
    }
    decoded.encoding = QLatin1String(legacy->shown);
    return decoded;
}

} // namespace Lyrics
