// SPDX-License-Identifier: MIT
#include "exchange/SoapClient.h"

#include "base/Settings.h"
#include "exchange/XmlTree.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QXmlStreamWriter>
#if QT_CONFIG(ssl)
#include <QSslCertificate>
#include <QSslConfiguration>
#endif

namespace {

constexpr const char *SoapEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
// A description may import a few documents; more is not a service description of ours.
constexpr int MaxImports = 16;
// Nor is a document larger than this.
constexpr qint64 MaxDescriptionBytes = 4 * 1024 * 1024;

// Only these two schemes count as web addresses for the description, its imports and the endpoint.
bool isWeb(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// Character data with every CR written as a reference, so a receiver's
// line-end normalisation keeps CR LF inside the document intact.
void writeText(QXmlStreamWriter &w, const QString &text)
{
    // "a\r\nb" is written as "a", then the reference &#13;, then "\nb", so the CR reaches the
    // receiver even where raw line ends are normalised.
    qsizetype from = 0;
    for (qsizetype cr = text.indexOf(QLatin1Char('\r')); cr >= 0; cr = text.indexOf(QLatin1Char('\r'), from)) {
        w.writeCharacters(text.mid(from, cr - from));
        w.writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    w.writeCharacters(text.mid(from));
}

// An empty namespace gives an unqualified element, as with the argN fallback names.
void startElement(QXmlStreamWriter &w, const WsdlName &name)
{
    if (name.ns.isEmpty())
        w.writeStartElement(name.name);
    else
        w.writeStartElement(name.ns, name.name);
}

} // namespace

// Each limit is read from the SETTINGS group with a default of 100 ms; a value of 0 or less leaves
// that step without a limit, since arm() then stops the timer.
SoapTimeouts SoapTimeouts::fromSettings(const Settings &settings)
{
    SoapTimeouts t;
    t.connectMs = settings.readInt(QStringLiteral("SETTINGS"), QStringLiteral("connectTimeoutMS"), 100);
    t.sendMs = settings.readInt(QStringLiteral("SETTINGS"), QStringLiteral("sendTimeoutMS"), 100);
    t.receiveMs = settings.readInt(QStringLiteral("SETTINGS"), QStringLiteral("receiveTimeoutMS"), 100);
    return t;
}

// An empty caFile means only the default certificate store is used for https.
SoapSettings SoapSettings::fromSettings(const Settings &settings, const QString &wsdl)
{
    SoapSettings s;
    s.wsdl = wsdl;
    s.timeouts = SoapTimeouts::fromSettings(settings);
    s.caFile = settings.readString(QStringLiteral("wsCaFile"), QString());
    return s;
}

SoapClient::SoapClient(SoapSettings settings, QString service, QString port)
    : m_settings(std::move(settings)), m_service(std::move(service)), m_port(std::move(port))
{
}

SoapClient::~SoapClient() = default;

QUrl SoapClient::descriptionUrl(const QString &wsdl)
{
    const QString text = wsdl.trimmed();
    if (text.isEmpty())
        return {};
    // "host:port/path" would read as a scheme named after the host.
    return QUrl(text.contains(QLatin1String("://")) ? text : QStringLiteral("http://") + text);
}

namespace {

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    const int defaultPort = a.scheme() == QLatin1String("https") ? 443 : 80;
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && a.port(defaultPort) == b.port(defaultPort);
}

} // namespace

void SoapClient::setCallLimit(int ms)
{
    m_callLimitMs = ms;
    // The deadline starts now and is shared by every request until the next call of this method,
    // description fetches included.
    m_deadline = ms > 0 ? QDeadlineTimer(ms) : QDeadlineTimer(QDeadlineTimer::Forever);
}

SoapClient::Http SoapClient::request(const QUrl &url, const QByteArray *post, const QString &soapAction,
                                     qint64 maxBytes)
{
    Http result;
    // A deadline already passed sends nothing at all.
    if (m_deadline.hasExpired()) {
        result.error = callLimitMessage(url);
        return result;
    }
    // Created on first use and reused for all later requests of this client.
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest req(url);
    // The envelope carries the password: a call goes to another address only
    // where the user sent it, never where a reply points. Each redirect waits
    // for the check below before anything is sent on.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // Plain HTTP/1.1: the time limits follow its connect, send and receive steps.
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
#if QT_CONFIG(ssl)
    if (url.scheme() == QLatin1String("https")) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        // Certificates from caFile are added to the default ones; a file yielding none fails the
        // request before anything is sent.
        if (!m_settings.caFile.isEmpty()) {
            const QList<QSslCertificate> extra = QSslCertificate::fromPath(m_settings.caFile, QSsl::Pem);
            if (extra.isEmpty()) {
                result.error = QStringLiteral("No certificate can be read from %1.").arg(m_settings.caFile);
                return result;
            }
            tls.addCaCertificates(extra);
        }
        req.setSslConfiguration(tls);
    }
#endif
    QNetworkReply *reply = nullptr;
    if (post) {
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
        // The SOAPAction header carries the operation's action in double quotes.
        req.setRawHeader("SOAPAction", QByteArray('"' + soapAction.toUtf8() + '"'));
        reply = m_network->post(req, *post);
    } else {
        reply = m_network->get(req);
    }

    QEventLoop loop;
    // Why the request was ended early; the first reason stands.
    QString failure;
    // Only the first reason is kept; abort() is queued, and the reply's finished signal then ends
    // the loop.
    auto fail = [&](const QString &why) {
        if (!failure.isEmpty())
            return;
        failure = why;
        // Not from within the reply's own signals: it is aborted once they return.
        QMetaObject::invokeMethod(
            reply,
            [reply] {
                if (!reply->isFinished())
                    reply->abort();
            },
            Qt::QueuedConnection);
    };

    QTimer limit;
    limit.setSingleShot(true);
    enum Step { Connecting, Sending, Receiving } step = Connecting;
    const int limits[] = {m_settings.timeouts.connectMs, m_settings.timeouts.sendMs, m_settings.timeouts.receiveMs};
    // Every arm restarts the timer, so a limit bounds silence within a step, not its whole length:
    // with receiveMs 100, a reply arriving a piece every 50 ms never runs out; the whole-call
    // timer covers that.
    auto arm = [&](Step s) {
        step = s;
        if (limits[s] > 0)
            limit.start(limits[s]);
        else
            limit.stop();
    };
    QObject::connect(&limit, &QTimer::timeout, reply, [&] {
        static const char *names[] = {"connect", "send", "receive"};
        fail(QStringLiteral("The %1 time limit of %2 ms ran out (%3).")
                 .arg(QLatin1String(names[step]))
                 .arg(limits[step])
                 .arg(url.toDisplayString()));
    });
    // The limits above are renewed by every piece that arrives; this one is not.
    QTimer whole;
    whole.setSingleShot(true);
    QObject::connect(&whole, &QTimer::timeout, reply, [&] { fail(callLimitMessage(url)); });
    // Started only for a finite deadline; remaining time is clamped at 0, so a deadline reached
    // meanwhile fires on the loop's first turn.
    if (!m_deadline.isForever())
        whole.start(std::chrono::milliseconds(qMax<qint64>(0, m_deadline.remainingTime())));

    QObject::connect(reply, &QNetworkReply::socketStartedConnecting, reply, [&] { arm(Connecting); });
    // Upload progress after the request was sent does not move the step back from Receiving.
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [&](qint64 sent, qint64) {
        if (step != Receiving && sent > 0)
            arm(Sending);
    });
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [&] { arm(Receiving); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&] { arm(Receiving); });

    auto tooLarge = [&] {
        fail(QStringLiteral("The reply of %1 is larger than %2 bytes.").arg(url.toDisplayString()).arg(maxBytes));
    };
    // Headers have arrived: the receive limit applies, and a declared Content-Length above
    // maxBytes ends the request before the body is read.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        arm(Receiving);
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            tooLarge();
    });
    // Read as it comes, so the bound holds whatever the reply declares.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        // After a failure nothing more is read, as the reply is about to be aborted.
        if (!failure.isEmpty())
            return;
        result.body += reply->readAll();
        if (result.body.size() > maxBytes)
            tooLarge();
    });
    // Under UserVerifiedRedirectPolicy the reply waits here; only a redirect to the same scheme,
    // host and port is followed.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl &target) {
        if (sameOrigin(target, url))
            emit reply->redirectAllowed();
        else
            fail(QStringLiteral("The service sent the call on to %1, another address than %2; it was not followed.")
                     .arg(target.toDisplayString(), url.toDisplayString()));
    });

    QTimer poll;
    // Only with a cancel flag set: it is checked every 20 ms while the loop runs.
    if (m_cancel) {
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, reply, [&] {
            if (m_cancel->load())
                fail(QStringLiteral("The request was cancelled."));
        });
        poll.start();
    }
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Armed before waiting, so the connect limit also holds if socketStartedConnecting is never
    // emitted.
    arm(Connecting);
    // A flag already set ends the request without waiting for the first poll.
    if (m_cancel && m_cancel->load())
        fail(QStringLiteral("The request was cancelled."));
    // A reply finished before the loop would never emit finished into it, so exec() is skipped
    // then.
    if (!reply->isFinished())
        loop.exec();
    limit.stop();
    whole.stop();
    poll.stop();

    // 0 when no HTTP status was received.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Bytes still buffered after finished are read with the same size bound.
    if (failure.isEmpty() && reply->isOpen()) {
        result.body += reply->readAll();
        if (result.body.size() > maxBytes)
            failure = QStringLiteral("The reply of %1 is larger than %2 bytes.").arg(url.toDisplayString()).arg(maxBytes);
    }
    // On any failure the body is cleared so a partial reply is never parsed; otherwise a network
    // or HTTP error status keeps the body beside its error text, which lets call() read a fault.
    if (!failure.isEmpty()) {
        result.error = failure;
        result.body.clear();
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
    }
    // Disconnected before deletion so none of the lambdas above, which refer to locals of this
    // call, can run again.
    reply->disconnect();
    // Our loop has ended: nothing of the reply runs any more.
    delete reply;
    return result;
}

QString SoapClient::callLimitMessage(const QUrl &url) const
{
    // The limit is the one set by setCallLimit, e.g. "30000 ms".
    return QStringLiteral("The call's time limit of %1 ms ran out (%2).").arg(m_callLimitMs).arg(url.toDisplayString());
}

bool SoapClient::loadDescription(QString *error)
{
    // A description loaded once is kept; a failed load is not, so the next call tries again.
    if (m_description)
        return true;
    const QUrl url = descriptionUrl(m_settings.wsdl);
    // Only http, https and file are accepted for the description itself.
    if (!url.isValid() || (!isWeb(url) && url.scheme() != QLatin1String("file"))) {
        *error = QStringLiteral("The service description address \"%1\" is not valid.").arg(m_settings.wsdl);
        return false;
    }
    const Http wsdl = request(url, nullptr, {}, MaxDescriptionBytes);
    if (!wsdl.error.isEmpty()) {
        *error = wsdl.error;
        return false;
    }
    // Imports come from the web, or from beside a description read from a file.
    const WsdlReader::Fetch fetch = [&](const QUrl &import, QByteArray &text, QString *fetchError) {
        // A web description may import only from the web; a file description may also import
        // files, which share its scheme.
        if (!isWeb(import) && import.scheme() != url.scheme()) {
            *fetchError = QStringLiteral("The service description imports \"%1\", which is not a web address.")
                              .arg(import.toDisplayString());
            return false;
        }
        Http got = request(import, nullptr, {}, MaxDescriptionBytes);
        if (!got.error.isEmpty()) {
            *fetchError = got.error;
            return false;
        }
        text = std::move(got.body);
        return true;
    };
    WsdlDescription description;
    // At most MaxImports documents may be imported, each bounded by MaxDescriptionBytes through
    // fetch.
    if (!WsdlReader::read(wsdl.body, url, m_service, m_port, fetch, MaxImports, description, error))
        return false;
    // The endpoint must be a web address even for a description read from a file.
    if (!isWeb(description.endpoint)) {
        *error = QStringLiteral("The service address \"%1\" is not a web address.")
                     .arg(description.endpoint.toDisplayString());
        return false;
    }
    m_description = std::move(description);
    return true;
}

QByteArray SoapClient::envelope(const WsdlDescription &description, const QString &operation, const QStringList &args)
{
    // The envelope holds Body, then the operation's request element with one child per argument,
    // in order.
    const WsdlOperation op = description.operation(operation);
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(QLatin1String(SoapEnvelopeNs), QStringLiteral("soap"));
    w.writeStartElement(QLatin1String(SoapEnvelopeNs), QStringLiteral("Envelope"));
    w.writeStartElement(QLatin1String(SoapEnvelopeNs), QStringLiteral("Body"));
    // The request's namespace is declared with prefix "ns" just before its element.
    if (!op.request.ns.isEmpty())
        w.writeNamespace(op.request.ns, QStringLiteral("ns"));
    startElement(w, op.request);
    // Arguments beyond the known parameters get unqualified names: three arguments against two
    // parameters make the third "arg2".
    for (int i = 0; i < args.size(); ++i) {
        const WsdlName fallback{QString(), QStringLiteral("arg%1").arg(i)};
        startElement(w, i < op.parameters.size() ? op.parameters.at(i) : fallback);
        writeText(w, args.at(i));
        w.writeEndElement();
    }
    // writeEndDocument() closes every element still open, request, Body and Envelope included.
    w.writeEndDocument();
    return out;
}

SoapResult SoapClient::readReply(const QByteArray &body)
{
    SoapResult result;
    QString parseError;
    const std::unique_ptr<XmlNode> root = parseXml(body, &parseError);
    // Anything but a root named Envelope with a Body child is rejected; a parse failure leaves no
    // root and reports the parser's error.
    const bool isEnvelope = root && root->name == QLatin1String("Envelope");
    const XmlNode *bodyNode = isEnvelope ? root->child(QLatin1String("Body")) : nullptr;
    if (!bodyNode) {
        result.error = root ? QStringLiteral("The reply is not a SOAP envelope.")
                            : QStringLiteral("The reply is not XML: %1").arg(parseError);
        return result;
    }
    const XmlNode *content = bodyNode->firstChild();
    // Only the first child of Body is examined, either a Fault or the operation's response
    // wrapper.
    if (content && content->name == QLatin1String("Fault")) {
        const XmlNode *text = content->child(QLatin1String("faultstring"));
        const XmlNode *code = content->child(QLatin1String("faultcode"));
        result.fault = true;
        // The faultstring text, or "SOAP Fault" when missing, followed by a non-blank faultcode in
        // parentheses.
        result.error = text ? text->text.trimmed() : QStringLiteral("SOAP Fault");
        if (code && !code->text.trimmed().isEmpty())
            result.error += QStringLiteral(" (%1)").arg(code->text.trimmed());
        return result;
    }
    if (!content) {
        result.error = QStringLiteral("The reply's body is empty.");
        return result;
    }
    // The wrapper holds the result element; a null result has none.
    if (const XmlNode *value = content->firstChild())
        result.value = value->text;
    result.outcome = Result::Done;
    return result;
}

SoapResult SoapClient::call(const QString &operation, const QStringList &args, qint64 maxReplyBytes)
{
    SoapResult result;
    if (!loadDescription(&result.error))
        return result;
    const QByteArray body = envelope(*m_description, operation, args);
    // The call uses the endpoint and soapAction from the description, bounded by maxReplyBytes.
    const Http http =
        request(m_description->endpoint, &body, m_description->operation(operation).soapAction, maxReplyBytes);
    // The body is parsed even on an HTTP error, so a fault's text is available; a failed request
    // has an empty body, and its parse error is replaced just below.
    result = readReply(http.body);
    // A fault comes with an HTTP error status; its own text says more.
    if (!http.error.isEmpty() && !result.fault) {
        // A fault keeps its own text; any other request error wins over what the parse said and
        // clears the value.
        result.outcome = Result::Failed;
        result.value.clear();
        result.error = http.error;
    }
    return result;
}
