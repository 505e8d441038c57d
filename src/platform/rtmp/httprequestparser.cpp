#include "httprequestparser.h"

#include <QList>

namespace vz::rtmp {

namespace {
bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
        return true;
    default:
        return false;
    }
}

QByteArrayView trimmed(QByteArrayView v)
{
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t'))
        v = v.sliced(1);
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t'))
        v.chop(1);
    return v;
}

bool equalsIgnoreCase(QByteArrayView a, const char *b)
{
    return a.compare(QByteArrayView(b), Qt::CaseInsensitive) == 0;
}
} // namespace

void HttpRequestParser::fail(int status, const QString &why)
{
    if (m_errorStatus == 0) {
        m_errorStatus = status;
        m_error = why;
    }
    m_buffer.clear();
    m_pos = 0;
}

void HttpRequestParser::append(QByteArrayView bytes)
{
    if (hasError())
        return;
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    m_buffer.append(bytes.data(), bytes.size());
    if (!m_haveHead && m_buffer.size() > kMaxHeaderBytes + 4 && m_buffer.indexOf("\r\n\r\n") < 0)
        fail(431, QStringLiteral("request header too large"));
}

bool HttpRequestParser::takeContinue()
{
    const bool pending = m_continuePending;
    m_continuePending = false;
    return pending;
}

bool HttpRequestParser::parseHead(QByteArrayView head)
{
    m_current = Request();
    m_bodyLength = 0;
    const QList<QByteArrayView> lines = [&head]() {
        QList<QByteArrayView> out;
        qsizetype start = 0;
        while (start <= head.size()) {
            const qsizetype end = head.indexOf(QByteArrayView("\r\n"), start);
            if (end < 0) {
                out.append(head.sliced(start));
                break;
            }
            out.append(head.sliced(start, end - start));
            start = end + 2;
        }
        return out;
    }();

    // Request line: METHOD SP target SP HTTP/1.x
    const QByteArrayView line = lines.front();
    const qsizetype sp1 = line.indexOf(' ');
    const qsizetype sp2 = sp1 < 0 ? -1 : line.indexOf(' ', sp1 + 1);
    if (sp1 <= 0 || sp2 <= sp1 + 1 || line.indexOf(' ', sp2 + 1) >= 0) {
        fail(400, QStringLiteral("bad request line"));
        return false;
    }
    const QByteArrayView method = line.first(sp1);
    const QByteArrayView target = line.sliced(sp1 + 1, sp2 - sp1 - 1);
    const QByteArrayView version = line.sliced(sp2 + 1);
    for (char c : method) {
        if (!isTokenChar(c)) {
            fail(400, QStringLiteral("bad method"));
            return false;
        }
    }
    for (char c : target) {
        if (uchar(c) <= 0x20 || uchar(c) >= 0x7f) {
            fail(400, QStringLiteral("bad request target"));
            return false;
        }
    }
    if (version == "HTTP/1.1") {
        m_current.minorVersion = 1;
    } else if (version == "HTTP/1.0") {
        m_current.minorVersion = 0;
        m_current.keepAlive = false;
    } else if (version.startsWith("HTTP/")) {
        fail(505, QStringLiteral("unsupported HTTP version"));
        return false;
    } else {
        fail(400, QStringLiteral("bad HTTP version"));
        return false;
    }
    m_current.method = method.toByteArray();
    m_current.target = target.toByteArray();

    if (lines.size() - 1 > kMaxHeaders) {
        fail(431, QStringLiteral("too many header fields"));
        return false;
    }
    bool haveLength = false;
    bool expectContinue = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView field = lines[i];
        if (field.isEmpty())
            continue;
        const qsizetype colon = field.indexOf(':');
        if (colon <= 0) {
            fail(400, QStringLiteral("bad header field"));
            return false;
        }
        const QByteArrayView name = field.first(colon);
        for (char c : name) {
            if (!isTokenChar(c)) {
                fail(400, QStringLiteral("bad header name"));
                return false;
            }
        }
        const QByteArrayView value = trimmed(field.sliced(colon + 1));
        if (equalsIgnoreCase(name, "content-length")) {
            if (value.isEmpty() || value.size() > 12) {
                fail(400, QStringLiteral("bad Content-Length"));
                return false;
            }
            qsizetype length = 0;
            for (char c : value) {
                if (c < '0' || c > '9') {
                    fail(400, QStringLiteral("bad Content-Length"));
                    return false;
                }
                length = length * 10 + (c - '0');
            }
            if (haveLength && length != m_bodyLength) {
                fail(400, QStringLiteral("conflicting Content-Length"));
                return false;
            }
            haveLength = true;
            m_bodyLength = length;
        } else if (equalsIgnoreCase(name, "transfer-encoding")) {
            fail(501, QStringLiteral("Transfer-Encoding not supported"));
            return false;
        } else if (equalsIgnoreCase(name, "connection")) {
            const QByteArray lower = value.toByteArray().toLower();
            if (lower.contains("close"))
                m_current.keepAlive = false;
            else if (lower.contains("keep-alive"))
                m_current.keepAlive = true;
        } else if (equalsIgnoreCase(name, "content-type")) {
            m_current.contentType = value.toByteArray();
        } else if (equalsIgnoreCase(name, "expect")) {
            if (!equalsIgnoreCase(value, "100-continue")) {
                fail(417, QStringLiteral("unsupported expectation"));
                return false;
            }
            expectContinue = true;
        }
    }
    if (m_bodyLength > m_maxBody) {
        fail(413, QStringLiteral("request body too large"));
        return false;
    }
    m_continuePending = expectContinue && m_bodyLength > 0;
    return true;
}

std::optional<HttpRequestParser::Request> HttpRequestParser::next()
{
    if (hasError())
        return std::nullopt;
    if (!m_haveHead) {
        // Empty lines before a request are ignored.
        while (m_buffer.size() - m_pos >= 2 && m_buffer[m_pos] == '\r' &&
               m_buffer[m_pos + 1] == '\n')
            m_pos += 2;
        const qsizetype end = m_buffer.indexOf("\r\n\r\n", m_pos);
        if (end < 0) {
            if (m_buffer.size() - m_pos > kMaxHeaderBytes)
                fail(431, QStringLiteral("request header too large"));
            return std::nullopt;
        }
        if (end - m_pos > kMaxHeaderBytes) {
            fail(431, QStringLiteral("request header too large"));
            return std::nullopt;
        }
        const QByteArrayView head(m_buffer.constData() + m_pos, end - m_pos);
        if (!parseHead(head))
            return std::nullopt;
        m_pos = end + 4;
        m_haveHead = true;
    }
    if (m_buffer.size() - m_pos < m_bodyLength)
        return std::nullopt;
    m_current.body = m_buffer.mid(m_pos, m_bodyLength);
    m_pos += m_bodyLength;
    m_haveHead = false;
    m_continuePending = false;
    return std::exchange(m_current, Request());
}

} // namespace vz::rtmp
