#pragma once

#include "platform/amf/amfvalue.h"
#include "platform/amf/bytecursor.h"
#include "platform/amf/decodeerror.h"
#include "platform/amf/limits.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace vz::amf {

// What an AMF reader keeps besides its reference tables: the input, the caps,
// the values and text produced so far and the first failure. Both readers build
// on it, so the caps are counted the same way in AMF 0 and AMF 3.
class ReaderState {
public:
    bool atEnd() const { return m_in.atEnd(); }
    qsizetype position() const { return m_in.position(); }
    const DecodeError &error() const { return m_error; }
    bool hasError() const { return m_failed; }
    // Values produced so far, references counted in full (see Limits::maxNodes).
    qsizetype nodeCount() const { return m_nodes; }
    // Text and byte-array bytes produced so far (see Limits::maxExpandedBytes).
    qsizetype expandedBytes() const { return m_text; }

protected:
    // An entry of a reference table: the value with what it cost when read, so
    // that each use of the reference is counted as the whole value again.
    struct Ref {
        Value value;
        qsizetype weight = 0;    // nodes
        qsizetype textBytes = 0; // expanded bytes
        bool complete = false;
    };
    // The counts when a composite began, its marker already counted.
    struct Mark {
        qsizetype nodes = 0;
        qsizetype text = 0;
    };

    ReaderState(QByteArrayView data, const Limits &limits) : m_in(data), m_limits(limits) {}

    // Records the first failure (at `offset`, or where the input stands) and
    // returns false.
    bool fail(const QString &message, qsizetype offset = -1);
    bool countNode(qsizetype n = 1);
    bool countText(qsizetype n);
    // Whether another value can be read: no failure so far and input left (its
    // absence is recorded as the failure).
    bool canRead();

    // A composite nested at `depth` starting at `offset` stays within Limits::maxDepth.
    bool checkDepth(int depth, qsizetype offset);
    // An array of `count` items starting at `offset`: within Limits::maxItems, and
    // within what the input has left (every item takes at least its marker byte).
    bool checkArrayCount(quint32 count, qsizetype offset);

    Mark mark() const { return Mark{m_nodes - 1, m_text}; }
    Ref completeRef(const Value &v, Mark start) const
    {
        return Ref{v, m_nodes - start.nodes, m_text - start.text, true};
    }
    // Counts the referenced value again (its marker was counted already) and copies it.
    bool useRef(const Ref &ref, Value &out);

    ByteCursor m_in;
    Limits m_limits;
    qsizetype m_nodes = 0;
    qsizetype m_text = 0;

private:
    bool m_failed = false;
    DecodeError m_error;
};

// Decodes exactly one value that must fill the whole input.
template <typename Reader>
std::optional<Value> decodeWhole(QByteArrayView data, DecodeError *error, const Limits &limits)
{
    Reader reader(data, limits);
    std::optional<Value> v = reader.read();
    if (v && !reader.atEnd()) {
        if (error)
            *error = DecodeError{QStringLiteral("bytes after the value"), reader.position()};
        return std::nullopt;
    }
    if (!v && error)
        *error = reader.error();
    return v;
}

} // namespace vz::amf
