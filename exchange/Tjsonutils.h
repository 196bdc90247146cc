// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTime>

// Counts lines as Tjsonutils::lineCount() does, over UTF-8 text that comes in
// pieces (a CR LF may be split between two of them): a document written or
// read piece by piece gets its checksum without being held whole.
class LineCounter
{
public:
    void add(QByteArrayView piece);
    int lines() const;

private:
    qint64 m_breaks = 0;
    bool m_pendingCr = false; // the last piece ended with a CR
    bool m_any = false;
    char m_last = 0;
};

struct TnameValuePair
{
    QString name;
    QString value;
};

// The envelope of the server link (one message a line: "#", a JSON object,
// "#") and the checksums of the exchange formats. The envelope's writer is
// written by hand: the server expects its members in a fixed order.
class Tjsonutils
{
public:
    // The key that salts the message checksum; the setting `serverKey` may
    // replace it, the server must use the same.
    static constexpr const char *DefaultKey = "QT27MV";
    static constexpr const char *Version = "1.4";

    explicit Tjsonutils(const QString &version = QLatin1String(Version),
                        const QString &key = QLatin1String(DefaultKey));

    QString version() const { return m_version; }

    // The server's answers carry all their parameters in one element of
    // params ([{"pcounter":"1","pmessagesize":"9","pdatapartsize":"0"}]): with
    // several parameters, the program's reader takes no other form.
    void setParamsInOneElement(bool on) { m_paramsInOneElement = on; }

    // --- parameters, in the order added --------------------------------------
    void addParam(const QString &name, const QString &value);
    // Appends only a non-empty value.
    void addParamIfSet(const QString &name, const QString &value);
    void clearParams();
    // The value of the last pair with that name; empty when none.
    QString getParam(const QString &name) const;
    // The parameter as a count: decimal digits only (at most 18). False when
    // it is absent or not one; `value` is then untouched.
    bool countParam(const QString &name, qint64 &value) const;
    const QList<TnameValuePair> &params() const { return m_params; }

    // --- writing ---------------------------------------------------------------
    // The framed line without CR LF. An empty `messageId` is generated from
    // desthost and the local time; an empty `ack` or `dbase` is left out;
    // params are written when asked for and there are any.
    QString buildMessage(const QString &desthost, const QString &cmd, const QString &version, const QString &dbase,
                         const QString &method, const QString &messageId = QString(),
                         const QString &ack = QString(), bool withParams = true) const;

    // The last (p - 2) characters of desthost, p the 1-based position of its
    // first ".", then the time as mm ss zzz; the time alone without a ".".
    static QString makeMessageId(const QString &desthost, const QTime &time);

    // SHA-1 over key + version + messageid + the first two characters of the
    // method + desthost from its last "." on.
    QString messageChecksum(const QString &version, const QString &messageId, const QString &method,
                            const QString &desthost) const;

    // --- reading ---------------------------------------------------------------
    // Reads a received line (framing "#" included, CR LF not). False when the
    // JSON, the checksum or the params are not valid (`error` says which); a
    // line nesting deeper than JsonReader::MaxDepth is not read at all. Fills
    // the fields below and the parameter list.
    bool parseMessage(QByteArrayView line);

    QString desthost;
    QString cmd;
    QString messageid;
    QString ack;
    QString method;
    QString dbase;
    QString error; // why the last line read was not valid; empty when it was
    // The last line read was a JSON object whose message checksum matched,
    // whatever its params (the program's own are one element a parameter).
    bool checksumOk = false;

    // --- checksums ---------------------------------------------------------------
    // SHA-1 of the text's UTF-8 bytes as 40 upper-case hexadecimal digits.
    static QString sha1Hex(const QString &text);

    // Number of lines the text splits into: a line ends at CR LF, a lone CR or a
    // lone LF; a break at the very end starts no further line; empty text has none.
    static int lineCount(QStringView text);
    // The same count over UTF-8 bytes (line breaks are the same bytes there).
    static int lineCount(QByteArrayView utf8);

    // The document checksum: sha1Hex of the decimal text of (lines + 100).
    static QString lineChecksum(int lines);
    static QString lineChecksum(QStringView text) { return lineChecksum(lineCount(text)); }

    // A JSON string literal as the envelope writes it: " / \ after a
    // backslash, \b \t \n \f \r, other controls as \u00XX.
    static void appendJsonString(QString &out, QStringView value);

private:
    QString m_version;
    QString m_key;
    QList<TnameValuePair> m_params;
    bool m_paramsInOneElement = false;
};
