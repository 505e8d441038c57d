#include "journal.h"

#include "roomsim/amfjson.h"

#include <QStringList>

namespace vz {

Journal::Journal()
{
    m_clock.start();
}

bool Journal::open(const QString &path, QString *error)
{
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        if (error)
            *error = m_file.errorString();
        return false;
    }
    m_clock.restart();
    return true;
}

void Journal::write(QJsonObject entry)
{
    if (!m_file.isOpen())
        return;
    entry.insert(QStringLiteral("t"), double(m_clock.elapsed()));
    QStringList keys = entry.keys();
    for (const char *first : {"client", "kind"}) {
        if (keys.removeOne(QLatin1String(first)))
            keys.prepend(QLatin1String(first));
    }
    QString line = QStringLiteral("{");
    for (const QString &key : keys) {
        if (line.size() > 1)
            line += QLatin1Char(',');
        line += AmfJson::text(key) + QLatin1Char(':') + AmfJson::text(entry.value(key));
    }
    line += QStringLiteral("}\n");
    m_file.write(line.toUtf8());
    m_file.flush();
}

void Journal::close()
{
    if (m_file.isOpen())
        m_file.close();
}

} // namespace vz
