// SPDX-License-Identifier: MIT
#include "exchange/CloudWorkers.h"

#include "exchange/FullDbDocument.h"
#include "exchange/HbWebService.h"
#include "store/Database.h"
#include "store/TDBMaint.h"

TwsThread::TwsThread(const SoapSettings &soap, QObject *parent) : QThread(parent), m_soap(soap)
{
}

// No limit, meaning zero or less, gives 0. A late answer adds the receive limit, with a negative
// value counted as 0. With a limit of 10000 and a receive limit of 30000, the counter check and
// the upload get 40000, while the download keeps 10000.
int TwsThread::callLimit(bool lateAnswer) const
{
    if (m_limitMs <= 0)
        return 0;
    return m_limitMs + (lateAnswer ? qMax(0, m_soap.timeouts.receiveMs) : 0);
}

// The cancel flag lets timeLimitReached() stop a call in progress. The kept description spares the
// service from reading it again.
void TwsThread::prepare(HbWebService &service, bool lateAnswer)
{
    service.setCancelFlag(&m_cancel);
    service.setCallLimit(callLimit(lateAnswer));
    service.setDescription(m_description);
}

// The description is copied out so CloudTransfer can hand it to the upload worker.
void TwsThread::keepDescription(const HbWebService &service)
{
    m_description = service.description();
}

TwsCounterThread::TwsCounterThread(const SoapSettings &soap, const QString &schema, const QString &language,
                                   QObject *parent)
    : TwsThread(soap, parent), m_schema(schema), m_language(language)
{
}

void TwsCounterThread::run()
{
    HbWebService service(m_soap);
    prepare(service, true);
    m_result = service.getMaxCounter(m_schema, m_language, &m_callError);
    keepDescription(service);
}

TwsUploadThread::TwsUploadThread(const SoapSettings &soap, const QString &databaseFile, const CloudSignIn &signIn,
                                 int counter, const QString &mac, const QString &language, QObject *parent)
    : TwsThread(soap, parent)
    , m_databaseFile(databaseFile)
    , m_signIn(signIn)
    , m_counter(counter)
    , m_mac(mac)
    , m_language(language)
{
}

void TwsUploadThread::run()
{
    QString document;
    {
        // The connection lives only inside this block, so it is closed before the document is
        // sent.
        TDBMaint db;
        if (const Result connected = Database::connect(db, m_databaseFile); !connected.ok()) {
            m_documentFailed = true;
            m_callError = connected.error;
            return;
        }
        FullDbDocumentResult built = buildFullDbDocument(db);
        if (!built.ok()) {
            m_documentFailed = true;
            m_callError = built.error;
            return;
        }
        document = std::move(built.text);
    }
    // The document is complete here. CloudTransfer restarts the upload limit from this point.
    emit documentReady();
    HbWebService service(m_soap);
    prepare(service, true);
    const SoapResult reply = service.postFullDb(m_signIn.user, m_signIn.password, m_counter, document, m_mac,
                                                m_signIn.schema, m_language);
    // On any error m_result stays empty, which CloudTransfer treats as a failed upload.
    if (!reply.ok())
        m_callError = reply.error;
    else if (reply.value.isEmpty())
        m_callError = QStringLiteral("The service's reply to the upload carries no text.");
    else
        m_result = reply.value;
}

TwsDownloadThread::TwsDownloadThread(const SoapSettings &soap, const QString &databaseFile, const CloudSignIn &signIn,
                                     const ImportOptions &options, const ServiceState &service, QObject *parent)
    : TwsThread(soap, parent)
    , m_databaseFile(databaseFile)
    , m_signIn(signIn)
    , m_options(options)
    , m_service(service)
{
}

// m_cancel is the flag the service call watches. m_timeUp lets run() report the time limit instead
// of the aborted call's own error.
void TwsDownloadThread::timeLimitReached()
{
    m_timeUp = true;
    m_cancel = true;
}

// The document sits escaped inside the reply, so its quotes appear as \". For
// `,\"checksum\":\"ABC\"`, quote lands on the quote after the first backslash and end on the next
// backslash, which yields ABC. A missing member, colon or closing mark gives an empty string.
QString TwsDownloadThread::expectedChecksum(const QString &reply)
{
    static const QString member = QStringLiteral(",\\\"checksum\\\"");
    const qsizetype at = reply.lastIndexOf(member);
    if (at < 0)
        return {};
    const qsizetype colon = reply.indexOf(QLatin1Char(':'), at + member.size());
    const qsizetype quote = colon < 0 ? -1 : reply.indexOf(QLatin1Char('"'), colon);
    const qsizetype end = quote < 0 ? -1 : reply.indexOf(QLatin1String("\\\""), quote + 1);
    if (end < 0)
        return {};
    return reply.mid(quote + 1, end - quote - 1);
}

void TwsDownloadThread::run()
{
    HbWebService service(m_soap);
    // No late answer is allowed: past the limit the fetch is aborted and nothing is imported.
    prepare(service, false);
    const SoapResult reply = service.fetchFullDb(m_signIn.user, m_signIn.password, 0, m_signIn.schema,
                                                  m_options.texts.LanguageCode());
    // This is checked before the reply, so a call cut off by the limit always reports the time
    // limit.
    if (m_timeUp) {
        m_callError = QStringLiteral("The service did not answer within the time limit.");
        return;
    }
    if (!reply.ok()) {
        m_callError = reply.error;
        return;
    }
    if (reply.value.isEmpty()) {
        m_callError = QStringLiteral("The service's reply carries no text: neither a document nor a message.");
        return;
    }
    const QString text = reply.value;
    const QString checksum = expectedChecksum(text);
    const ServiceState state = m_service;
    // The import runs on a connection opened on the database file in this thread, with the service
    // state copied when the worker was made.
    m_result = ImportPipeline::runOnOwnConnection(m_databaseFile, [&](TDBMaint &db) {
        return ImportPipeline::importServiceReply(db, text, checksum, state, m_options);
    });
}
