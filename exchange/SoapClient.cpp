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

bool isWeb(const QUrl &url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// Character data with every CR written as a reference, so a receiver's
// line-end normalisation keeps CR LF inside the document intact.
void writeText(QXmlStreamWriter &w, const QString &text)
{
    qsizetype from = 0;
    for (qsizetype cr = text.indexOf(QLatin1Char('\r')); cr >= 0; cr = text.indexOf(QLatin1Char('\r'), from)) {
        w.writeCharacters(text.mid(from, cr - from));
        w.writeEntityReference(QStringLiteral("#13"));
        from = cr + 1;
    }
    w.writeCharacters(text.mid(from));
}

void startElement(QXmlStreamWriter &w, const WsdlName &name)
{
    if (name.ns.isEmpty())
        w.writeStartElement(name.name);
    else
        w.writeStartElement(name.ns, name.name);
}

} // namespace

SoapTimeouts SoapTimeouts::fromSettings(const Settings &settings)
{
    SoapTimeouts t;
    t.connectMs = settings.readInt(QStringLiteral("SETTINGS"), QStringLiteral("connectTimeoutMS"), 100);
    t.sendMs = settings.readInt(QStringLiteral("SETTINGS"), QStringLiteral("sendTimeoutMS"), 100);
    t.receiveMs = settings.readInt(QStringLiteral("SETTINGS"), QStringLiteral("receiveTimeoutMS"), 100);
    return t;
}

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

SoapClient::Http SoapClient::request(const QUrl &url, const QByteArray *post, const QString &soapAction)
{
    Http result;
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Plain HTTP/1.1: the time limits follow its connect, send and receive steps.
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
#if QT_CONFIG(ssl)
    if (url.scheme() == QLatin1String("https")) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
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
        req.setRawHeader("SOAPAction", QByteArray('"' + soapAction.toUtf8() + '"'));
        reply = m_network->post(req, *post);
    } else {
        reply = m_network->get(req);
    }

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    enum Step { Connecting, Sending, Receiving } step = Connecting;
    const int limits[] = {m_settings.timeouts.connectMs, m_settings.timeouts.sendMs, m_settings.timeouts.receiveMs};
    QString timedOut;
    auto arm = [&](Step s) {
        step = s;
        if (limits[s] > 0)
            limit.start(limits[s]);
        else
            limit.stop();
    };
    QObject::connect(&limit, &QTimer::timeout, reply, [&] {
        static const char *names[] = {"connect", "send", "receive"};
        timedOut = QStringLiteral("The %1 time limit of %2 ms ran out (%3).")
                       .arg(QLatin1String(names[step]))
                       .arg(limits[step])
                       .arg(url.toDisplayString());
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::socketStartedConnecting, reply, [&] { arm(Connecting); });
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [&](qint64 sent, qint64) {
        if (step != Receiving && sent > 0)
            arm(Sending);
    });
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [&] { arm(Receiving); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] { arm(Receiving); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&] { arm(Receiving); });

    QTimer poll;
    bool cancelled = false;
    if (m_cancel) {
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, reply, [&] {
            if (m_cancel->load()) {
                cancelled = true;
                reply->abort();
            }
        });
        poll.start();
    }
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    arm(Connecting);
    if (m_cancel && m_cancel->load()) {
        cancelled = true;
        reply->abort();
    }
    if (!reply->isFinished())
        loop.exec();
    limit.stop();
    poll.stop();

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen())
        result.body = reply->readAll();
    if (cancelled)
        result.error = QStringLiteral("The request was cancelled.");
    else if (!timedOut.isEmpty())
        result.error = timedOut;
    else if (reply->error() != QNetworkReply::NoError)
        result.error = reply->errorString();
    reply->disconnect();
    // Our loop has ended: nothing of the reply runs any more.
    delete reply;
    return result;
}

bool SoapClient::loadDescription(QString *error)
{
    if (m_description)
        return true;
    const QUrl url = descriptionUrl(m_settings.wsdl);
    if (!url.isValid() || (!isWeb(url) && url.scheme() != QLatin1String("file"))) {
        *error = QStringLiteral("The service description address \"%1\" is not valid.").arg(m_settings.wsdl);
        return false;
    }
    const Http wsdl = request(url, nullptr, {});
    if (!wsdl.error.isEmpty()) {
        *error = wsdl.error;
        return false;
    }
    // Imports come from the web, or from beside a description read from a file.
    const WsdlReader::Fetch fetch = [&](const QUrl &import, QByteArray &text, QString *fetchError) {
        if (!isWeb(import) && import.scheme() != url.scheme()) {
            *fetchError = QStringLiteral("The service description imports \"%1\", which is not a web address.")
                              .arg(import.toDisplayString());
            return false;
        }
        Http got = request(import, nullptr, {});
        if (!got.error.isEmpty()) {
            *fetchError = got.error;
            return false;
        }
        text = std::move(got.body);
        return true;
    };
    WsdlDescription description;
    if (!WsdlReader::read(wsdl.body, url, m_service, m_port, fetch, MaxImports, description, error))
        return false;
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
    const WsdlOperation op = description.operation(operation);
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(QLatin1String(SoapEnvelopeNs), QStringLiteral("soap"));
    w.writeStartElement(QLatin1String(SoapEnvelopeNs), QStringLiteral("Envelope"));
    w.writeStartElement(QLatin1String(SoapEnvelopeNs), QStringLiteral("Body"));
    if (!op.request.ns.isEmpty())
        w.writeNamespace(op.request.ns, QStringLiteral("ns"));
    startElement(w, op.request);
    for (int i = 0; i < args.size(); ++i) {
        const WsdlName fallback{QString(), QStringLiteral("arg%1").arg(i)};
        startElement(w, i < op.parameters.size() ? op.parameters.at(i) : fallback);
        writeText(w, args.at(i));
        w.writeEndElement();
    }
    w.writeEndDocument();
    return out;
}

SoapResult SoapClient::readReply(const QByteArray &body)
{
    SoapResult result;
    QString parseError;
    const std::unique_ptr<XmlNode> root = parseXml(body, &parseError);
    const bool isEnvelope = root && root->name == QLatin1String("Envelope");
    const XmlNode *bodyNode = isEnvelope ? root->child(QLatin1String("Body")) : nullptr;
    if (!bodyNode) {
        result.error = root ? QStringLiteral("The reply is not a SOAP envelope.")
                            : QStringLiteral("The reply is not XML: %1").arg(parseError);
        return result;
    }
    const XmlNode *content = bodyNode->firstChild();
    if (content && content->name == QLatin1String("Fault")) {
        const XmlNode *text = content->child(QLatin1String("faultstring"));
        const XmlNode *code = content->child(QLatin1String("faultcode"));
        result.fault = true;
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
    result.ok = true;
    return result;
}

SoapResult SoapClient::call(const QString &operation, const QStringList &args)
{
    SoapResult result;
    if (!loadDescription(&result.error))
        return result;
    const QByteArray body = envelope(*m_description, operation, args);
    const Http http = request(m_description->endpoint, &body, m_description->operation(operation).soapAction);
    result = readReply(http.body);
    // A fault comes with an HTTP error status; its own text says more.
    if (!http.error.isEmpty() && !result.fault) {
        result.ok = false;
        result.value.clear();
        result.error = http.error;
    }
    return result;
}
