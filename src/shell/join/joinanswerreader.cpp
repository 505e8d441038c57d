#include "joinanswerreader.h"

#include <QSet>
#include <QXmlStreamReader>

namespace vz {

namespace {

JoinAnswerReader::Result refuse(const QString &error)
{
    JoinAnswerReader::Result result;
    result.error = error;
    return result;
}

} // namespace

JoinAnswerReader::Result JoinAnswerReader::read(const QByteArray &xml)
{
    if (xml.size() > MAX_ANSWER_BYTES)
        return refuse(QStringLiteral("answer larger than %1 bytes").arg(MAX_ANSWER_BYTES));

    static const QSet<QString> known(JoinAnswer::elementNames().cbegin(),
                                     JoinAnswer::elementNames().cend());
    QXmlStreamReader reader(xml);
    JoinAnswer answer;
    QSet<QString> seen;
    QString rootNamespace;
    bool hasRoot = false;
    int depth = 0;

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        if (depth > MAX_DEPTH)
            return refuse(QStringLiteral("answer nested deeper than %1").arg(MAX_DEPTH));
        if (depth == 1) {
            hasRoot = true;
            rootNamespace = reader.namespaceUri().toString();
            continue;
        }
        if (depth != 2 || reader.namespaceUri() != rootNamespace)
            continue;
        const QString name = reader.name().toString();
        if (!known.contains(name))
            continue;
        if (seen.contains(name))
            return refuse(QStringLiteral("element %1 appears twice").arg(name));
        seen.insert(name);
        const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        // readElementText() stops on the element's end.
        --depth;
        if (reader.hasError())
            break;
        if (text.size() > MAX_TEXT_CHARS)
            return refuse(
                QStringLiteral("element %1 longer than %2").arg(name).arg(MAX_TEXT_CHARS));
        answer.setText(name, text);
    }
    if (reader.hasError())
        return refuse(QStringLiteral("not well-formed XML (line %1): %2")
                          .arg(reader.lineNumber())
                          .arg(reader.errorString()));
    if (!hasRoot)
        return refuse(QStringLiteral("empty answer"));

    Result result;
    result.ok = true;
    result.answer = answer;
    return result;
}

} // namespace vz
