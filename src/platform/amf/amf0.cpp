#include "platform/amf/amf0.h"

#include "platform/amf/amf3.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace vz::amf {

namespace {

enum Marker : quint8 {
    kNumber = 0x00,
    kBoolean = 0x01,
    kString = 0x02,
    kObject = 0x03,
    kMovieClip = 0x04,
    kNull = 0x05,
    kUndefined = 0x06,
    kReference = 0x07,
    kEcmaArray = 0x08,
    kObjectEnd = 0x09,
    kStrictArray = 0x0A,
    kDate = 0x0B,
    kLongString = 0x0C,
    kUnsupported = 0x0D,
    kRecordSet = 0x0E,
    kXmlDocument = 0x0F,
    kTypedObject = 0x10,
    kAvmPlus = 0x11,
};

void putU16(QByteArray &out, quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}

void putU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

void putDouble(QByteArray &out, double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    char b[8];
    qToBigEndian(bits, b);
    out.append(b, 8);
}

// Whether raw key bytes are the canonical decimal form of `index`, as the ECMA
// array keys of a dense part carry it.
bool isIndexKey(QByteArrayView key, qsizetype index)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + index % 10);
        index /= 10;
    } while (index > 0);
    if (key.size() != n)
        return false;
    for (int i = 0; i < n; ++i) {
        if (key[i] != digits[n - 1 - i])
            return false;
    }
    return true;
}

void putIndexKey(QByteArray &out, size_t index)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + index % 10);
        index /= 10;
    } while (index > 0);
    putU16(out, quint16(n));
    for (int i = n - 1; i >= 0; --i)
        out.append(digits[i]);
}

} // namespace

// ---------------------------------------------------------------- writer

QByteArray Amf0Writer::take()
{
    QByteArray out = std::move(m_out);
    m_out.clear();
    return out;
}

void Amf0Writer::write(const Value &v)
{
    writeValue(v, 0);
}

bool Amf0Writer::writeMemberKey(const QString &key)
{
    const QByteArray utf8 = key.toUtf8();
    if (utf8.size() > 0xFFFF) {
        m_ok = false;
        return false;
    }
    putU16(m_out, quint16(utf8.size()));
    m_out.append(utf8);
    return true;
}

void Amf0Writer::writeMembers(const Members &members, int depth)
{
    for (const auto &[key, value] : members) {
        if (writeMemberKey(key))
            writeValue(value, depth + 1);
    }
}

void Amf0Writer::writeValue(const Value &v, int depth)
{
    if (depth > kMaxWriteDepth) {
        m_ok = false;
        m_out.append(char(kNull));
        return;
    }
    switch (v.type()) {
    case Value::Type::Undefined:
        m_out.append(char(kUndefined));
        return;
    case Value::Type::Null:
        m_out.append(char(kNull));
        return;
    case Value::Type::Boolean:
        m_out.append(char(kBoolean));
        m_out.append(char(v.toBool() ? 1 : 0));
        return;
    case Value::Type::Integer:
    case Value::Type::Number:
        m_out.append(char(kNumber));
        putDouble(m_out, v.toNumber());
        return;
    case Value::Type::String: {
        const QByteArray utf8 = v.toString().toUtf8();
        if (utf8.size() > 0xFFFF) {
            m_out.append(char(kLongString));
            putU32(m_out, quint32(utf8.size()));
        } else {
            m_out.append(char(kString));
            putU16(m_out, quint16(utf8.size()));
        }
        m_out.append(utf8);
        return;
    }
    case Value::Type::Date:
        m_out.append(char(kDate));
        putDouble(m_out, v.dateMs());
        putU16(m_out, 0); // time zone: reserved, always UTC
        return;
    case Value::Type::Object:
        if (v.className().isEmpty()) {
            m_out.append(char(kObject));
        } else {
            m_out.append(char(kTypedObject));
            writeMemberKey(v.className());
        }
        writeMembers(v.members(), depth);
        putU16(m_out, 0);
        m_out.append(char(kObjectEnd));
        return;
    case Value::Type::EcmaArray: {
        m_out.append(char(kEcmaArray));
        const List &dense = v.list();
        putU32(m_out, quint32(dense.size() + v.members().size()));
        for (size_t i = 0; i < dense.size(); ++i) {
            putIndexKey(m_out, i);
            writeValue(dense[i], depth + 1);
        }
        writeMembers(v.members(), depth);
        putU16(m_out, 0);
        m_out.append(char(kObjectEnd));
        return;
    }
    case Value::Type::StrictArray: {
        m_out.append(char(kStrictArray));
        const List &items = v.list();
        putU32(m_out, quint32(items.size()));
        for (const Value &item : items)
            writeValue(item, depth + 1);
        return;
    }
    case Value::Type::ByteArray: {
        Amf3Writer w;
        w.write(v);
        m_ok = m_ok && w.ok();
        m_out.append(char(kAvmPlus));
        m_out.append(w.bytes());
        return;
    }
    }
}

QByteArray encodeAmf0(const Value &v)
{
    Amf0Writer w;
    w.write(v);
    return w.take();
}

// ---------------------------------------------------------------- reader

Amf0Reader::Amf0Reader(QByteArrayView data, const Limits &limits) : ReaderState(data, limits) {}

std::optional<Value> Amf0Reader::read()
{
    Value v;
    if (!canRead() || !readValue(v, 0))
        return std::nullopt;
    return v;
}

bool Amf0Reader::readShortString(QString &out)
{
    const qsizetype start = m_in.position();
    quint16 len;
    if (!m_in.u16(len))
        return fail(QStringLiteral("truncated string length"));
    QByteArrayView bytes;
    if (!m_in.bytes(len, bytes))
        return fail(QStringLiteral("string of %1 bytes past the end").arg(len), start);
    if (!countText(len))
        return false;
    out = QString::fromUtf8(bytes);
    return true;
}

bool Amf0Reader::readLongString(QString &out)
{
    const qsizetype start = m_in.position();
    quint32 len;
    if (!m_in.u32(len))
        return fail(QStringLiteral("truncated long string length"));
    if (qint64(len) > qint64(m_limits.maxStringBytes))
        return fail(QStringLiteral("long string of %1 bytes over the limit").arg(len), start);
    QByteArrayView bytes;
    if (!m_in.bytes(qsizetype(len), bytes))
        return fail(QStringLiteral("long string of %1 bytes past the end").arg(len), start);
    if (!countText(qsizetype(len)))
        return false;
    out = QString::fromUtf8(bytes);
    return true;
}

bool Amf0Reader::readValue(Value &out, int depth)
{
    quint8 marker;
    if (!m_in.u8(marker))
        return fail(QStringLiteral("truncated value"));
    if (!countNode())
        return false;
    return readMarkedValue(marker, out, depth);
}

// Members up to the object end. With `dense`, leading keys "0", "1", ... go to it
// (the dense part of an ECMA array).
bool Amf0Reader::readMembers(Members &members, int depth, List *dense)
{
    for (;;) {
        const qsizetype keyStart = m_in.position();
        quint16 len;
        QByteArrayView keyBytes;
        if (!m_in.u16(len))
            return fail(QStringLiteral("truncated string length"));
        if (!m_in.bytes(len, keyBytes))
            return fail(QStringLiteral("string of %1 bytes past the end").arg(len), keyStart);
        if (!countText(len))
            return false;
        if (len == 0) {
            quint8 next;
            if (!m_in.peek(next))
                return fail(QStringLiteral("object without end"));
            if (next == kObjectEnd) {
                m_in.skip(1);
                return true;
            }
        }
        if (qsizetype(members.size() + (dense ? dense->size() : 0)) >= m_limits.maxItems)
            return fail(QStringLiteral("too many members"));
        // Values are read in place: on failure the whole read fails anyway.
        if (dense && members.empty() && isIndexKey(keyBytes, qsizetype(dense->size()))) {
            dense->emplace_back();
            if (!readValue(dense->back(), depth + 1))
                return false;
        } else {
            members.emplace_back(QString::fromUtf8(keyBytes), Value());
            if (!readValue(members.back().second, depth + 1))
                return false;
        }
    }
}

bool Amf0Reader::readStrictArray(Value &out, int depth)
{
    const qsizetype start = m_in.position();
    quint32 count;
    if (!m_in.u32(count))
        return fail(QStringLiteral("truncated array count"));
    if (!checkArrayCount(count, start))
        return false;
    List items;
    items.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        items.emplace_back();
        if (!readValue(items.back(), depth + 1))
            return false;
    }
    out = Value::strictArray(std::move(items));
    return true;
}

bool Amf0Reader::readReference(Value &out)
{
    const qsizetype start = m_in.position();
    quint16 index;
    if (!m_in.u16(index))
        return fail(QStringLiteral("truncated reference"));
    if (index >= m_refs.size())
        return fail(
            QStringLiteral("reference %1 past its table of %2").arg(index).arg(m_refs.size()),
            start);
    const Ref &ref = m_refs[index];
    if (!ref.complete)
        return fail(QStringLiteral("reference %1 to a value being read").arg(index), start);
    return useRef(ref, out);
}

bool Amf0Reader::readAmf3(Value &out, int depth)
{
    Limits sub = m_limits;
    sub.maxDepth = m_limits.maxDepth - depth;
    sub.maxNodes = m_limits.maxNodes - m_nodes;
    sub.maxExpandedBytes = m_limits.maxExpandedBytes - m_text;
    const qsizetype start = m_in.position();
    Amf3Reader reader(m_in.rest(), sub);
    const std::optional<Value> v = reader.read();
    if (!v) {
        return fail(QStringLiteral("AMF 3: %1").arg(reader.error().message),
                    start + reader.error().offset);
    }
    m_in.skip(reader.position());
    // The switch marker counted as one node; the AMF 3 value counted its own.
    if (!countNode(reader.nodeCount() - 1) || !countText(reader.expandedBytes()))
        return false;
    out = *v;
    return true;
}

bool Amf0Reader::readMarkedValue(quint8 marker, Value &out, int depth)
{
    const qsizetype markerOffset = m_in.position() - 1;
    const bool complex = marker == kObject || marker == kTypedObject || marker == kEcmaArray ||
                         marker == kStrictArray;
    if (complex && !checkDepth(depth, markerOffset))
        return false;

    switch (marker) {
    case kNumber: {
        double d;
        if (!m_in.f64(d))
            return fail(QStringLiteral("truncated number"));
        out = Value(d);
        return true;
    }
    case kBoolean: {
        quint8 b;
        if (!m_in.u8(b))
            return fail(QStringLiteral("truncated boolean"));
        out = Value(b != 0);
        return true;
    }
    case kString: {
        QString s;
        if (!readShortString(s))
            return false;
        out = Value(s);
        return true;
    }
    case kLongString:
    case kXmlDocument: {
        // An XML document is its text.
        QString s;
        if (!readLongString(s))
            return false;
        out = Value(s);
        return true;
    }
    case kNull:
        out = Value::null();
        return true;
    case kUndefined:
    case kUnsupported:
        out = Value::undefined();
        return true;
    case kDate: {
        double ms;
        quint16 timeZone;
        if (!m_in.f64(ms) || !m_in.u16(timeZone))
            return fail(QStringLiteral("truncated date"));
        // The time zone field is reserved; the milliseconds are UTC.
        out = Value::date(ms);
        return true;
    }
    case kReference:
        return readReference(out);
    case kAvmPlus:
        return readAmf3(out, depth);
    case kObject:
    case kTypedObject:
    case kEcmaArray:
    case kStrictArray: {
        const size_t index = m_refs.size();
        m_refs.push_back(Ref{});
        const Mark counted = mark();
        bool ok = false;
        if (marker == kStrictArray) {
            ok = readStrictArray(out, depth);
        } else if (marker == kEcmaArray) {
            quint32 countHint;
            if (!m_in.u32(countHint))
                return fail(QStringLiteral("truncated ECMA array count"));
            // The count is a hint that writers often get wrong: never trusted
            // beyond what the bytes left could hold (a member takes 3 bytes at least).
            Members members;
            List dense;
            members.reserve(
                size_t(std::min<qint64>({qint64(countHint), qint64(m_in.remaining() / 3), 1024})));
            ok = readMembers(members, depth, &dense);
            if (ok)
                out = Value::ecmaArray(std::move(members), std::move(dense));
        } else {
            QString className;
            if (marker == kTypedObject && !readShortString(className))
                return false;
            Members members;
            ok = readMembers(members, depth, nullptr);
            if (ok)
                out = Value::object(std::move(members), className);
        }
        if (!ok)
            return false;
        m_refs[index] = completeRef(out, counted);
        return true;
    }
    case kObjectEnd:
        return fail(QStringLiteral("object end outside an object"), markerOffset);
    case kMovieClip:
    case kRecordSet:
        return fail(QStringLiteral("unsupported AMF 0 type 0x%1").arg(marker, 2, 16, QChar(u'0')),
                    markerOffset);
    default:
        return fail(QStringLiteral("unknown AMF 0 type 0x%1").arg(marker, 2, 16, QChar(u'0')),
                    markerOffset);
    }
}

std::optional<Value> decodeAmf0(QByteArrayView data, DecodeError *error, const Limits &limits)
{
    return decodeWhole<Amf0Reader>(data, error, limits);
}

} // namespace vz::amf
