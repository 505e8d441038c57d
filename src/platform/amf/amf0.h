#pragma once

#include "platform/amf/amfvalue.h"
#include "platform/amf/decodeerror.h"
#include "platform/amf/limits.h"
#include "platform/amf/readerstate.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

namespace vz::amf {

// Writes AMF 0 values one after another into an internal buffer.
//
// Integer is written as a number; a string longer than 65535 UTF-8 bytes as a
// long string; EcmaArray as an ECMA array whose dense part comes first under the
// keys "0", "1", ...; StrictArray as a strict array; an Object with a class name
// as a typed object; ByteArray, which AMF 0 lacks, as an AMF 3 value behind the
// switch marker. Values are written in full (no AMF 0 references).
class Amf0Writer {
public:
    void write(const Value &v);
    const QByteArray &bytes() const { return m_out; }
    QByteArray take();
    // False once some part of a value could not be represented and was left out
    // (a member key longer than 65535 bytes, nesting deeper than kMaxWriteDepth).
    bool ok() const { return m_ok; }

private:
    void writeValue(const Value &v, int depth);
    void writeKey(const QString &key);
    bool writeMemberKey(const QString &key);
    void writeMembers(const Members &members, int depth);

    QByteArray m_out;
    bool m_ok = true;
};

// Reads consecutive AMF 0 values from a buffer it does not own (the buffer must
// outlive the reader). References (0x07) are resolved against the complex values
// read so far by this reader. Each switch to AMF 3 (0x11) carries one AMF 3 value
// decoded with fresh AMF 3 reference tables.
//
// Errors are sticky: after the first failure every read() returns nullopt and
// error() keeps the first reason.
class Amf0Reader : private ReaderState {
public:
    explicit Amf0Reader(QByteArrayView data, const Limits &limits = {});
    // The reader keeps a view: a temporary buffer would dangle.
    explicit Amf0Reader(QByteArray &&, const Limits & = {}) = delete;

    using ReaderState::atEnd;
    using ReaderState::position;
    std::optional<Value> read();
    using ReaderState::error;
    using ReaderState::hasError;

private:
    bool readValue(Value &out, int depth);
    bool readMarkedValue(quint8 marker, Value &out, int depth);
    bool readShortString(QString &out);
    bool readLongString(QString &out);
    bool readMembers(Members &members, int depth, List *dense);
    bool readStrictArray(Value &out, int depth);
    bool readAmf3(Value &out, int depth);
    bool readReference(Value &out);

    std::vector<Ref> m_refs;
};

QByteArray encodeAmf0(const Value &v);
// Decodes exactly one value that must fill the whole input.
std::optional<Value> decodeAmf0(QByteArrayView data, DecodeError *error = nullptr,
                                const Limits &limits = {});

} // namespace vz::amf
