#include "platform/amf/readerstate.h"

namespace vz::amf {

bool ReaderState::fail(const QString &message, qsizetype offset)
{
    if (!m_failed) {
        m_failed = true;
        m_error.message = message;
        m_error.offset = offset < 0 ? m_in.position() : offset;
    }
    return false;
}

bool ReaderState::countNode(qsizetype n)
{
    if (n > m_limits.maxNodes - m_nodes)
        return fail(QStringLiteral("too many values"));
    m_nodes += n;
    return true;
}

bool ReaderState::countText(qsizetype n)
{
    if (n > m_limits.maxExpandedBytes - m_text)
        return fail(QStringLiteral("too much text"));
    m_text += n;
    return true;
}

bool ReaderState::canRead()
{
    if (m_failed)
        return false;
    if (m_in.atEnd())
        return fail(QStringLiteral("no value left"));
    return true;
}

bool ReaderState::checkDepth(int depth, qsizetype offset)
{
    if (depth >= m_limits.maxDepth)
        return fail(QStringLiteral("nesting deeper than %1").arg(m_limits.maxDepth), offset);
    return true;
}

bool ReaderState::checkArrayCount(quint32 count, qsizetype offset)
{
    if (qint64(count) > qint64(m_in.remaining()))
        return fail(QStringLiteral("array of %1 items past the end").arg(count), offset);
    if (qint64(count) > qint64(m_limits.maxItems))
        return fail(QStringLiteral("array of %1 items over the limit").arg(count), offset);
    return true;
}

bool ReaderState::useRef(const Ref &ref, Value &out)
{
    if (!countNode(ref.weight - 1) || !countText(ref.textBytes))
        return false;
    out = ref.value;
    return true;
}

} // namespace vz::amf
