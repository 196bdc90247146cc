// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

// What a remote service says may quote the password it was sent, and not only
// literally: JSON writes it with backslash escapes, XML with character
// references, a URL with percent escapes, and one text may wrap another.
namespace SecretMask {

// The longest text of a service that is shown or logged.
inline constexpr qsizetype MaxShown = 2000;
// What stands where the secret was.
inline constexpr QLatin1String Mask{"*****"};

// `text` with every occurrence of `secret` masked, whether written literally
// or in the escapes of JSON (\" \\ \/ \n \u00e9 ...), XML (&amp; &#233;
// &#xE9; ...) or URLs (%C3%A9), including one escape inside another
// (\&quot;, \\\"). An empty secret masks nothing.
QString masked(QStringView text, const QString &secret);

// `text` fit to be shown or logged: masked as above, its control characters
// other than line breaks and tabs written as \xHH, and cut to MaxShown
// characters.
QString shown(QStringView text, const QString &secret);

} // namespace SecretMask
