#pragma once

#include <QNetworkAccessManager>
#include <QQmlNetworkAccessManagerFactory>

#include <atomic>

namespace vz::test {

// Network access for a QML engine that counts every request the engine would make, so a view
// test can show that text which looks like markup fetched nothing:
//
//     CountingNetworkFactory nams;
//     engine.setNetworkAccessManagerFactory(&nams);
//     ...
//     EXPECT_EQ(nams.requests(), 0);
class CountingNetworkFactory : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager *create(QObject *parent) override
    {
        auto *nam = new Counting(m_requests);
        nam->setParent(parent);
        return nam;
    }
    int requests() const { return m_requests.load(); }
    void reset() { m_requests = 0; }

private:
    class Counting : public QNetworkAccessManager {
    public:
        explicit Counting(std::atomic<int> &requests) : m_requests(requests) {}

    protected:
        QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                     QIODevice *data) override
        {
            ++m_requests;
            return QNetworkAccessManager::createRequest(op, request, data);
        }

    private:
        std::atomic<int> &m_requests;
    };

    // Engines may make their managers on other threads.
    std::atomic<int> m_requests{0};
};

} // namespace vz::test
