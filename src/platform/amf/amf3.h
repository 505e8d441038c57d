#pragma once

#include "platform/amf/amfvalue.h"
#include "platform/amf/decodeerror.h"
#include "platform/amf/limits.h"
#include "platform/amf/readerstate.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace vz::amf {

// Writes AMF 3 values one after another; the string, object and trait reference
// tables live as long as the writer, so one writer is one message.
//
// Integer in the 29-bit range is an integer, any other Integer and every Number a
// double. A composite written earlier by this writer (same storage, see
// Value::storageId) is written as a reference. An Object without a class name is
// a dynamic anonymous object; with a class name a sealed typed object whose
// traits are shared by reference. EcmaArray is an array with an associative and
// a dense part, StrictArray an array with a dense part only.
class Amf3Writer {
public:
    void write(const Value &v);
    const QByteArray &bytes() const { return m_out; }
    QByteArray take();
    // False once some part of a value could not be represented and was left out
    // (an empty key in an associative part, a length beyond 2^28-1, nesting deeper
    // than kMaxWriteDepth).
    bool ok() const { return m_ok; }

private:
    void writeValue(const Value &v, int depth);
    void writeU29(quint32 v);
    void writeString(const QString &s); // without marker
    void writeUtf8(const QByteArray &utf8);
    bool writeObjectReference(const Value &v);
    void writeArray(const Value &v, int depth);
    void writeObject(const Value &v, int depth);

    QByteArray m_out;
    bool m_ok = true;
    QHash<QString, int> m_strings;
    QHash<const void *, int> m_objects;
    std::vector<Value> m_keepAlive; // keeps referenced storage (and its address) alive
    int m_objectCount = 0;
    QHash<QString, int> m_traits; // sealed traits by class and member names
    int m_dynamicTraits = -1;     // index of the anonymous dynamic traits
    int m_traitCount = 0;
};

// Reads consecutive AMF 3 values from a buffer it does not own, with string,
// object and trait reference tables shared by all values it reads.
//
// Decoded kinds: an array without associative part is a StrictArray, otherwise an
// EcmaArray; XML and XML document values are returned as their text (String);
// externalizable objects, vectors and dictionaries are decode errors (no class
// here needs them). A reference to a value still being decoded (a cycle) is an
// error: values here are trees.
//
// Errors are sticky: after the first failure every read() returns nullopt.
class Amf3Reader : private ReaderState {
public:
    explicit Amf3Reader(QByteArrayView data, const Limits &limits = {});
    // The reader keeps a view: a temporary buffer would dangle.
    explicit Amf3Reader(QByteArray &&, const Limits & = {}) = delete;

    using ReaderState::atEnd;
    using ReaderState::position;
    std::optional<Value> read();
    using ReaderState::error;
    using ReaderState::hasError;
    // Values produced so far, references counted in full (see Limits::maxNodes).
    using ReaderState::nodeCount;
    // Text and byte-array bytes produced so far (see Limits::maxExpandedBytes).
    using ReaderState::expandedBytes;

private:
    struct Traits {
        QString className;
        std::vector<QString> sealed;
        bool dynamic = false;
        qsizetype nameBytes = 0;
    };

    bool readValue(Value &out, int depth);
    bool readU29(quint32 &out);
    bool readString(QString &out);
    bool readObjectRef(quint32 header, qsizetype start, Value &out);
    bool readArray(Value &out, int depth);
    bool readObject(Value &out, int depth);
    bool readTraits(quint32 header, size_t &out);
    int beginRef();

    std::vector<QString> m_strings;
    std::vector<qsizetype> m_stringBytes;
    std::vector<Ref> m_objects;
    std::vector<Traits> m_traits;
};

QByteArray encodeAmf3(const Value &v);
// Decodes exactly one value that must fill the whole input.
std::optional<Value> decodeAmf3(QByteArrayView data, DecodeError *error = nullptr,
                                const Limits &limits = {});

} // namespace vz::amf
