#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace vz::rtmp {

// An incremental, strict HTTP/1.1 request reader for the RTMPT front: request
// line, header fields and a Content-Length body. Bytes are appended as they
// arrive; next() returns each complete request in order (pipelining works).
//
// Refused with a status for the answer (and sticky): a line or header block
// beyond kMaxHeaderBytes (431), more than kMaxHeaders fields (431), a body
// beyond the body limit (413), Transfer-Encoding (501), a version other than
// HTTP/1.0 or 1.1 (505), and anything malformed (400): bad request line,
// folded or nameless header, bad or conflicting Content-Length.
class HttpRequestParser {
public:
    static constexpr qsizetype kMaxHeaderBytes = 8192;
    static constexpr int kMaxHeaders = 64;
    static constexpr qsizetype kDefaultMaxBody = 1 << 20;

    struct Request {
        QByteArray method;
        QByteArray target; // the request path as sent
        int minorVersion = 1;
        QByteArray contentType;
        bool keepAlive = true;
        QByteArray body;
    };

    explicit HttpRequestParser(qsizetype maxBody = kDefaultMaxBody) : m_maxBody(maxBody) {}

    void append(QByteArrayView bytes);
    std::optional<Request> next();
    // True once for a request whose header asked for "100-continue" while its
    // body is still to come; the caller sends the interim answer.
    bool takeContinue();

    bool hasError() const { return m_errorStatus != 0; }
    int errorStatus() const { return m_errorStatus; }
    const QString &errorText() const { return m_error; }
    qsizetype bufferedBytes() const { return m_buffer.size() - m_pos; }

private:
    bool parseHead(QByteArrayView head);
    void fail(int status, const QString &why);

    qsizetype m_maxBody;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_haveHead = false;
    bool m_continuePending = false;
    qsizetype m_bodyLength = 0;
    Request m_current;
    int m_errorStatus = 0;
    QString m_error;
};

} // namespace vz::rtmp
