// Join web service answers: the bytes are the XML body of one answer. Every
// input is either read or refused with a reason; a read answer holds only
// texts within the cap, and writing those texts back as an answer document
// reads back to the same texts.
#include "shell/join/joinanswer.h"
#include "shell/join/joinanswerreader.h"

#include <QXmlStreamWriter>

#include <cstdint>
#include <cstdlib>

using namespace vz;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Whether a text survives being written back: XML 1.0 cannot carry the other
// control characters in any form, and the writer puts a carriage return out as
// it stands, which reading turns into a line feed.
bool writable(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

QByteArray rewrite(const JoinAnswer &answer)
{
    const QString ns = QStringLiteral("urn:answer");
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeDefaultNamespace(ns);
    writer.writeStartElement(ns, QStringLiteral("Answer"));
    for (const QString &name : JoinAnswer::elementNames()) {
        if (answer.has(name))
            writer.writeTextElement(ns, name, answer.text(name));
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    const JoinAnswerReader::Result result = JoinAnswerReader::read(xml);
    if (!result.ok) {
        check(!result.error.isEmpty());
        return 0;
    }
    check(result.error.isEmpty());

    bool canWrite = true;
    for (const QString &name : JoinAnswer::elementNames()) {
        const QString text = result.answer.text(name);
        check(text.size() <= JoinAnswerReader::MAX_TEXT_CHARS);
        canWrite = canWrite && writable(text);
        (void)result.answer.isTrue(name);
        (void)result.answer.isFalse(name);
    }
    if (!canWrite)
        return 0;

    const JoinAnswerReader::Result again = JoinAnswerReader::read(rewrite(result.answer));
    check(again.ok);
    for (const QString &name : JoinAnswer::elementNames()) {
        check(again.answer.has(name) == result.answer.has(name));
        check(again.answer.text(name) == result.answer.text(name));
    }
    return 0;
}
