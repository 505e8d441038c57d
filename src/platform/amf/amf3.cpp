#include "platform/amf/amf3.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace vz::amf {

namespace {

enum Marker : quint8 {
    kUndefined = 0x00,
    kNull = 0x01,
    kFalse = 0x02,
    kTrue = 0x03,
    kInteger = 0x04,
    kDouble = 0x05,
    kString = 0x06,
    kXmlDocument = 0x07,
    kDate = 0x08,
    kArray = 0x09,
    kObject = 0x0A,
    kXml = 0x0B,
    kByteArray = 0x0C,
    kVectorInt = 0x0D,
    kVectorUint = 0x0E,
    kVectorDouble = 0x0F,
    kVectorObject = 0x10,
    kDictionary = 0x11,
};

constexpr qint32 kIntMin = -(1 << 28);
constexpr qint32 kIntMax = (1 << 28) - 1;
constexpr quint32 kU29Max = (1u << 29) - 1;
constexpr qsizetype kMaxInlineLength = (1 << 28) - 1; // a U29 with its flag bit

void putDouble(QByteArray &out, double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    char b[8];
    qToBigEndian(bits, b);
    out.append(b, 8);
}

// Each name behind its length, so that names holding any character never make two traits
// look alike ("a\0b" with no members and "a" with a member "b" differ).
QString traitsKey(const QString &className, const Members &members)
{
    QString key = QString::number(className.size()) + QLatin1Char(':') + className;
    for (const auto &m : members)
        key += QString::number(m.first.size()) + QLatin1Char(':') + m.first;
    return key;
}

} // namespace

// ---------------------------------------------------------------- writer

QByteArray Amf3Writer::take()
{
    QByteArray out = std::move(m_out);
    m_out.clear();
    return out;
}

void Amf3Writer::write(const Value &v)
{
    writeValue(v, 0);
}

void Amf3Writer::writeU29(quint32 v)
{
    v &= kU29Max;
    if (v < 0x80) {
        m_out.append(char(v));
    } else if (v < 0x4000) {
        const char b[2] = {char(0x80 | (v >> 7)), char(v & 0x7F)};
        m_out.append(b, 2);
    } else if (v < 0x200000) {
        const char b[3] = {char(0x80 | (v >> 14)), char(0x80 | ((v >> 7) & 0x7F)), char(v & 0x7F)};
        m_out.append(b, 3);
    } else {
        const char b[4] = {char(0x80 | (v >> 22)), char(0x80 | ((v >> 15) & 0x7F)),
                           char(0x80 | ((v >> 8) & 0x7F)), char(v & 0xFF)};
        m_out.append(b, 4);
    }
}

void Amf3Writer::writeUtf8(const QByteArray &utf8)
{
    if (utf8.size() > kMaxInlineLength) {
        m_ok = false;
        writeU29(1); // empty string
        return;
    }
    writeU29((quint32(utf8.size()) << 1) | 1);
    m_out.append(utf8);
}

void Amf3Writer::writeString(const QString &s)
{
    if (s.isEmpty()) {
        writeU29(1);
        return;
    }
    const auto it = m_strings.constFind(s);
    if (it != m_strings.constEnd()) {
        writeU29(quint32(*it) << 1);
        return;
    }
    const QByteArray utf8 = s.toUtf8();
    if (utf8.size() <= kMaxInlineLength && m_strings.size() < qsizetype(kMaxInlineLength))
        m_strings.insert(s, int(m_strings.size()));
    writeUtf8(utf8);
}

// Writes a reference when this composite storage was written before; otherwise
// enters it in the table (the reader numbers inline values the same way).
bool Amf3Writer::writeObjectReference(const Value &v)
{
    const void *id = v.storageId();
    if (id) {
        const auto it = m_objects.constFind(id);
        if (it != m_objects.constEnd() && m_keepAlive[size_t(*it)].type() == v.type()) {
            writeU29(quint32(*it) << 1);
            return true;
        }
    }
    const int index = m_objectCount++;
    if (id && index <= int(kMaxInlineLength)) {
        m_objects.insert(id, index);
        if (m_keepAlive.size() <= size_t(index))
            m_keepAlive.resize(size_t(index) + 1);
        m_keepAlive[size_t(index)] = v;
    }
    return false;
}

void Amf3Writer::writeArray(const Value &v, int depth)
{
    m_out.append(char(kArray));
    if (writeObjectReference(v))
        return;
    const List &dense = v.list();
    if (qsizetype(dense.size()) > kMaxInlineLength) {
        m_ok = false;
        writeU29(1);
        writeU29(1);
        return;
    }
    writeU29((quint32(dense.size()) << 1) | 1);
    for (const auto &[key, value] : v.members()) {
        if (key.isEmpty()) {
            m_ok = false; // an empty key ends the associative part
            continue;
        }
        writeString(key);
        writeValue(value, depth + 1);
    }
    writeU29(1);
    for (const Value &item : dense)
        writeValue(item, depth + 1);
}

void Amf3Writer::writeObject(const Value &v, int depth)
{
    m_out.append(char(kObject));
    if (writeObjectReference(v))
        return;
    const QString className = v.className();
    const Members &members = v.members();
    if (className.isEmpty()) {
        // Anonymous dynamic object: no sealed members, everything dynamic.
        if (m_dynamicTraits >= 0) {
            writeU29((quint32(m_dynamicTraits) << 2) | 1);
        } else {
            m_dynamicTraits = m_traitCount++;
            writeU29(0x0B); // inline object, inline traits, dynamic, 0 sealed
            writeString(QString());
        }
        for (const auto &[k, value] : members) {
            if (k.isEmpty()) {
                m_ok = false; // an empty key ends the dynamic part
                continue;
            }
            writeString(k);
            writeValue(value, depth + 1);
        }
        writeU29(1);
        return;
    }
    // Typed object: every member sealed, traits shared by class and member names.
    if (qsizetype(members.size()) > (qsizetype(1) << 25) - 1) {
        m_ok = false;
        writeU29(0x0B);
        writeString(QString());
        writeU29(1);
        return;
    }
    const QString key = traitsKey(className, members);
    const auto it = m_traits.constFind(key);
    if (it != m_traits.constEnd()) {
        writeU29((quint32(*it) << 2) | 1);
    } else {
        m_traits.insert(key, m_traitCount++);
        writeU29((quint32(members.size()) << 4) | 0x03);
        writeString(className);
        for (const auto &m : members)
            writeString(m.first);
    }
    for (const auto &m : members)
        writeValue(m.second, depth + 1);
}

void Amf3Writer::writeValue(const Value &v, int depth)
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
        m_out.append(char(v.toBool() ? kTrue : kFalse));
        return;
    case Value::Type::Integer: {
        const int i = v.toInt();
        if (i >= kIntMin && i <= kIntMax) {
            m_out.append(char(kInteger));
            writeU29(quint32(i) & kU29Max);
        } else {
            m_out.append(char(kDouble));
            putDouble(m_out, double(i));
        }
        return;
    }
    case Value::Type::Number:
        m_out.append(char(kDouble));
        putDouble(m_out, v.toNumber());
        return;
    case Value::Type::String:
        m_out.append(char(kString));
        writeString(v.toString());
        return;
    case Value::Type::Date:
        // Dates have no shared storage: always inline, but they take a table slot.
        m_out.append(char(kDate));
        ++m_objectCount;
        writeU29(1);
        putDouble(m_out, v.dateMs());
        return;
    case Value::Type::ByteArray: {
        m_out.append(char(kByteArray));
        if (writeObjectReference(v))
            return;
        writeUtf8(v.toByteArray());
        return;
    }
    case Value::Type::Object:
        writeObject(v, depth);
        return;
    case Value::Type::EcmaArray:
    case Value::Type::StrictArray:
        writeArray(v, depth);
        return;
    }
}

QByteArray encodeAmf3(const Value &v)
{
    Amf3Writer w;
    w.write(v);
    return w.take();
}

// ---------------------------------------------------------------- reader

Amf3Reader::Amf3Reader(QByteArrayView data, const Limits &limits) : ReaderState(data, limits) {}

std::optional<Value> Amf3Reader::read()
{
    Value v;
    if (!canRead() || !readValue(v, 0))
        return std::nullopt;
    return v;
}

bool Amf3Reader::readU29(quint32 &out)
{
    quint32 v = 0;
    for (int i = 0; i < 3; ++i) {
        quint8 b;
        if (!m_in.u8(b))
            return fail(QStringLiteral("truncated integer"));
        if (b < 0x80) {
            out = (v << 7) | b;
            return true;
        }
        v = (v << 7) | (b & 0x7F);
    }
    quint8 b;
    if (!m_in.u8(b))
        return fail(QStringLiteral("truncated integer"));
    out = (v << 8) | b;
    return true;
}

bool Amf3Reader::readString(QString &out)
{
    const qsizetype start = m_in.position();
    quint32 header;
    if (!readU29(header))
        return false;
    if (!(header & 1)) {
        const quint32 index = header >> 1;
        if (index >= m_strings.size())
            return fail(QStringLiteral("string reference %1 past its table of %2")
                            .arg(index)
                            .arg(m_strings.size()),
                        start);
        if (!countText(m_stringBytes[index]))
            return false;
        out = m_strings[index];
        return true;
    }
    const quint32 len = header >> 1;
    if (len == 0) {
        out.clear(); // the empty string is never entered in the table
        return true;
    }
    if (qint64(len) > qint64(m_limits.maxStringBytes))
        return fail(QStringLiteral("string of %1 bytes over the limit").arg(len), start);
    QByteArrayView bytes;
    if (!m_in.bytes(qsizetype(len), bytes))
        return fail(QStringLiteral("string of %1 bytes past the end").arg(len), start);
    if (!countText(len))
        return false;
    out = QString::fromUtf8(bytes);
    m_strings.push_back(out);
    m_stringBytes.push_back(len);
    return true;
}

int Amf3Reader::beginRef()
{
    m_objects.push_back(Ref{});
    return int(m_objects.size() - 1);
}

bool Amf3Reader::readObjectRef(quint32 header, qsizetype start, Value &out)
{
    const quint32 index = header >> 1;
    if (index >= m_objects.size())
        return fail(QStringLiteral("object reference %1 past its table of %2")
                        .arg(index)
                        .arg(m_objects.size()),
                    start);
    const Ref &ref = m_objects[index];
    if (!ref.complete)
        return fail(QStringLiteral("object reference %1 to a value being read").arg(index), start);
    return useRef(ref, out);
}

bool Amf3Reader::readArray(Value &out, int depth)
{
    const qsizetype start = m_in.position();
    quint32 header;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return readObjectRef(header, start, out);
    if (!checkDepth(depth, start))
        return false;
    const quint32 denseCount = header >> 1;
    if (!checkArrayCount(denseCount, start))
        return false;
    const int index = beginRef();
    const Mark counted = mark();
    Members members;
    for (;;) {
        QString key;
        if (!readString(key))
            return false;
        if (key.isEmpty())
            break;
        if (qint64(members.size()) + denseCount >= qint64(m_limits.maxItems))
            return fail(QStringLiteral("too many array members"));
        members.emplace_back(std::move(key), Value());
        if (!readValue(members.back().second, depth + 1))
            return false;
    }
    if (qint64(denseCount) > qint64(m_in.remaining()))
        return fail(QStringLiteral("array of %1 items past the end").arg(denseCount), start);
    List dense;
    dense.reserve(denseCount);
    for (quint32 i = 0; i < denseCount; ++i) {
        dense.emplace_back();
        if (!readValue(dense.back(), depth + 1))
            return false;
    }
    out = members.empty() ? Value::strictArray(std::move(dense))
                          : Value::ecmaArray(std::move(members), std::move(dense));
    m_objects[size_t(index)] = completeRef(out, counted);
    return true;
}

bool Amf3Reader::readTraits(quint32 header, size_t &out)
{
    const qsizetype start = m_in.position();
    if (!(header & 2)) {
        const quint32 index = header >> 2;
        if (index >= m_traits.size())
            return fail(QStringLiteral("traits reference %1 past its table of %2")
                            .arg(index)
                            .arg(m_traits.size()),
                        start);
        if (!countText(m_traits[index].nameBytes))
            return false;
        out = index;
        return true;
    }
    if (header & 4) {
        QString className;
        if (!readString(className))
            return false;
        return fail(
            QStringLiteral("externalizable class \"%1\" not supported").arg(className.left(64)),
            start);
    }
    Traits traits;
    traits.dynamic = header & 8;
    const quint32 sealedCount = header >> 4;
    // Every sealed name and value takes at least a byte.
    if (qint64(sealedCount) > qint64(m_in.remaining()) ||
        qint64(sealedCount) > qint64(m_limits.maxItems))
        return fail(QStringLiteral("object of %1 sealed members past the end").arg(sealedCount),
                    start);
    const qsizetype textBefore = m_text;
    if (!readString(traits.className))
        return false;
    traits.sealed.reserve(sealedCount);
    for (quint32 i = 0; i < sealedCount; ++i) {
        QString name;
        if (!readString(name))
            return false;
        traits.sealed.push_back(std::move(name));
    }
    traits.nameBytes = m_text - textBefore;
    m_traits.push_back(std::move(traits));
    out = m_traits.size() - 1;
    return true;
}

bool Amf3Reader::readObject(Value &out, int depth)
{
    const qsizetype start = m_in.position();
    quint32 header;
    if (!readU29(header))
        return false;
    if (!(header & 1))
        return readObjectRef(header, start, out);
    if (!checkDepth(depth, start))
        return false;
    const int index = beginRef();
    const Mark counted = mark();
    size_t traitsIndex = 0;
    if (!readTraits(header, traitsIndex))
        return false;
    // By index: reading members may add traits and move the table.
    const size_t sealedCount = m_traits[traitsIndex].sealed.size();
    if (qint64(sealedCount) > qint64(m_in.remaining()))
        return fail(QStringLiteral("object of %1 sealed members past the end").arg(sealedCount),
                    start);
    Members members;
    members.reserve(sealedCount);
    for (size_t i = 0; i < sealedCount; ++i) {
        members.emplace_back(m_traits[traitsIndex].sealed[i], Value());
        if (!readValue(members.back().second, depth + 1))
            return false;
    }
    const bool dynamic = m_traits[traitsIndex].dynamic;
    const QString className = m_traits[traitsIndex].className;
    if (dynamic) {
        for (;;) {
            QString key;
            if (!readString(key))
                return false;
            if (key.isEmpty())
                break;
            if (qsizetype(members.size()) >= m_limits.maxItems)
                return fail(QStringLiteral("too many object members"));
            members.emplace_back(std::move(key), Value());
            if (!readValue(members.back().second, depth + 1))
                return false;
        }
    }
    out = Value::object(std::move(members), className);
    m_objects[size_t(index)] = completeRef(out, counted);
    return true;
}

bool Amf3Reader::readValue(Value &out, int depth)
{
    const qsizetype markerOffset = m_in.position();
    quint8 marker;
    if (!m_in.u8(marker))
        return fail(QStringLiteral("truncated value"));
    if (!countNode())
        return false;
    switch (marker) {
    case kUndefined:
        out = Value::undefined();
        return true;
    case kNull:
        out = Value::null();
        return true;
    case kFalse:
        out = Value(false);
        return true;
    case kTrue:
        out = Value(true);
        return true;
    case kInteger: {
        quint32 u;
        if (!readU29(u))
            return false;
        // 29-bit two's complement.
        const qint32 i = (u & 0x10000000u) ? qint32(u) - (qint32(1) << 29) : qint32(u);
        out = Value(int(i));
        return true;
    }
    case kDouble: {
        double d;
        if (!m_in.f64(d))
            return fail(QStringLiteral("truncated double"));
        out = Value(d);
        return true;
    }
    case kString: {
        QString s;
        if (!readString(s))
            return false;
        out = Value(s);
        return true;
    }
    case kXmlDocument:
    case kXml:
    case kByteArray: {
        // XML values are returned as their text; they share the object table.
        const qsizetype start = m_in.position();
        quint32 header;
        if (!readU29(header))
            return false;
        if (!(header & 1))
            return readObjectRef(header, start, out);
        const quint32 len = header >> 1;
        const qsizetype cap =
            marker == kByteArray ? m_limits.maxByteArrayBytes : m_limits.maxStringBytes;
        if (qint64(len) > qint64(cap))
            return fail(QStringLiteral("value of %1 bytes over the limit").arg(len), start);
        QByteArrayView bytes;
        if (!m_in.bytes(qsizetype(len), bytes))
            return fail(QStringLiteral("value of %1 bytes past the end").arg(len), start);
        if (!countText(len))
            return false;
        out = marker == kByteArray ? Value::byteArray(bytes.toByteArray())
                                   : Value(QString::fromUtf8(bytes));
        m_objects.push_back(Ref{out, 1, qsizetype(len), true});
        return true;
    }
    case kDate: {
        const qsizetype start = m_in.position();
        quint32 header;
        if (!readU29(header))
            return false;
        if (!(header & 1))
            return readObjectRef(header, start, out);
        double ms;
        if (!m_in.f64(ms))
            return fail(QStringLiteral("truncated date"));
        out = Value::date(ms);
        m_objects.push_back(Ref{out, 1, 0, true});
        return true;
    }
    case kArray:
        return readArray(out, depth);
    case kObject:
        return readObject(out, depth);
    case kVectorInt:
    case kVectorUint:
    case kVectorDouble:
    case kVectorObject:
    case kDictionary:
        return fail(QStringLiteral("unsupported AMF 3 type 0x%1").arg(marker, 2, 16, QChar(u'0')),
                    markerOffset);
    default:
        return fail(QStringLiteral("unknown AMF 3 type 0x%1").arg(marker, 2, 16, QChar(u'0')),
                    markerOffset);
    }
}

std::optional<Value> decodeAmf3(QByteArrayView data, DecodeError *error, const Limits &limits)
{
    return decodeWhole<Amf3Reader>(data, error, limits);
}

} // namespace vz::amf
