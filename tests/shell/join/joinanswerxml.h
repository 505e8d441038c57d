#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <map>
#include <optional>

namespace vz::test {

// Element texts of a canned answer; a nullopt text leaves the element out.
using AnswerFields = std::map<QString, std::optional<QString>>;

inline AnswerFields withChanges(AnswerFields fields, const AnswerFields &changes)
{
    for (const auto &[name, text] : changes)
        fields[name] = text;
    return fields;
}

// An answer document in a default namespace, as the web service writes it.
inline QByteArray answerXml(const AnswerFields &fields)
{
    const QString ns = QStringLiteral("http://schemas.example/join");
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeDefaultNamespace(ns);
    writer.writeStartElement(ns, QStringLiteral("VirtualRoomInfo"));
    for (const auto &[name, text] : fields) {
        if (text)
            writer.writeTextElement(ns, name, *text);
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

} // namespace vz::test
