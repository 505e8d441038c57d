#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

namespace vz::test {

// Collects the log lines written while it lives, as "category message", with the given
// filter rules in force (e.g. "vz.gateway.debug=true"); restores the handler and the rules.
class LogCapture {
public:
    explicit LogCapture(const QString &filterRules = QString())
    {
        s_lines = &m_lines;
        if (!filterRules.isEmpty())
            QLoggingCategory::setFilterRules(filterRules);
        m_previous = qInstallMessageHandler(&LogCapture::keep);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        s_lines = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &lines() const { return m_lines; }
    // The messages alone.
    QStringList messages() const
    {
        QStringList out;
        for (const QString &line : m_lines)
            out << line.section(QLatin1Char(' '), 1);
        return out;
    }

private:
    static void keep(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (s_lines)
            *s_lines << QString::fromLatin1(context.category ? context.category : "default") +
                            QLatin1Char(' ') + message;
    }

    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace vz::test
