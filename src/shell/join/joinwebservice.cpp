#include "joinwebservice.h"

#include "joinanswerreader.h"

#include <QLoggingCategory>

namespace vz {

Q_LOGGING_CATEGORY(lcJoinService, "vz.shell.join.service")

namespace {

const char *kindName(JoinRequest::Kind kind)
{
    switch (kind) {
    case JoinRequest::Kind::ByLink:
        return "link";
    case JoinRequest::Kind::ByEventId:
        return "by-event-id";
    case JoinRequest::Kind::None:
        break;
    }
    return "empty";
}

} // namespace

JoinWebService::JoinWebService(JoinTransport &transport, QObject *parent)
    : QObject(parent), m_transport(transport)
{
    m_timeout.setRepeating(false);
    connect(&m_timeout, &Timer::timeout, this, [this] {
        if (!m_busy)
            return;
        m_transport.abort(m_requestId);
        Result result;
        result.request = m_request;
        result.error = QStringLiteral("no answer within %1 ms").arg(m_timeoutMs);
        complete(result);
    });
}

JoinWebService::~JoinWebService()
{
    cancel();
}

void JoinWebService::cancel()
{
    if (!m_busy)
        return;
    m_transport.abort(m_requestId);
    m_timeout.stop();
    m_busy = false;
    m_onDone = nullptr;
    ++m_generation;
}

void JoinWebService::send(const JoinRequest &request, Handler onDone)
{
    if (m_busy)
        qCInfo(lcJoinService, "a %s request replaces the %s request in flight",
               kindName(request.kind()), kindName(m_request.kind()));
    cancel();
    m_request = request;
    m_onDone = std::move(onDone);
    m_busy = true;
    const quint64 generation = ++m_generation;

    const QUrl url = request.url(m_baseAddress);
    if (!url.isValid()) {
        // Fails like any other request: later, not inside send().
        Timer::callLater(0, this, [this, generation] {
            if (!m_busy || generation != m_generation)
                return;
            Result result;
            result.request = m_request;
            result.error = QStringLiteral("no usable join web service address");
            complete(result);
        });
        return;
    }
    qCDebug(lcJoinService, "sending a %s request", kindName(request.kind()));
    m_timeout.start(m_timeoutMs);
    m_requestId = m_transport.get(url, [this, generation](const JoinTransport::Reply &reply) {
        if (!m_busy || generation != m_generation)
            return;
        Result result;
        result.request = m_request;
        if (!reply.ok) {
            result.error = reply.error;
        } else {
            const JoinAnswerReader::Result read = JoinAnswerReader::read(reply.body);
            result.ok = read.ok;
            result.answer = read.answer;
            result.error = read.error;
        }
        complete(result);
    });
}

void JoinWebService::complete(Result result)
{
    m_timeout.stop();
    m_busy = false;
    ++m_generation;
    Handler onDone = std::move(m_onDone);
    m_onDone = nullptr;
    if (!result.ok)
        qCWarning(lcJoinService, "the %s request failed: %s", kindName(result.request.kind()),
                  qPrintable(result.error));
    if (onDone)
        onDone(result);
}

} // namespace vz
