#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QString>

namespace vz {

// The room server's journal: one JSON object a line for every event it sees,
// flushed after each line so a test can read it while the server runs. Each
// line also carries "t", the milliseconds since the journal was opened. Lines
// begin with "kind" and "client" for a reader's eye.
// Without a file, writing does nothing.
class Journal {
public:
    Journal();

    // Creates or truncates the file.
    bool open(const QString &path, QString *error = nullptr);
    bool isOpen() const { return m_file.isOpen(); }
    void write(QJsonObject entry);
    void close();

private:
    QFile m_file;
    QElapsedTimer m_clock;
};

} // namespace vz
