#pragma once

#include "shell/join/jointexts.h"

#include <QHash>

namespace vz::test {

// A two-locale bundle: en_US has every key, es_AR a few, so a test can see
// which locale a text came from and that the chain falls back.
class FakeJoinTexts : public JoinTexts {
public:
    QStringList chain{QStringLiteral("en_US")};
    QList<QStringList> chains;
    QHash<QString, QHash<QString, QString>> bundles;

    FakeJoinTexts()
    {
        const char *keys[] = {"message.error.invalidUrl",
                              "message.error.genericProblem",
                              "message.error.conectionFailed",
                              "message.error.invalidDisplayName",
                              "message.error.emptySecurityToken",
                              "message.error.invalidSecurityToken",
                              "message.error.subscriptionExpired",
                              "message.error.meetingFinished",
                              "message.error.meetingCanceled",
                              "message.error.meetingNotStarted",
                              "searching.message",
                              "button.connect",
                              "button.join",
                              "button.joining",
                              "button.retry",
                              "button.retrying"};
        for (const char *key : keys)
            bundles[QStringLiteral("en_US")].insert(QString::fromLatin1(key),
                                                    QStringLiteral("en:") + QLatin1String(key));
        auto &es = bundles[QStringLiteral("es_AR")];
        es.insert(QStringLiteral("button.join"), QStringLiteral("es:button.join"));
        es.insert(QStringLiteral("message.error.meetingNotStarted"),
                  QStringLiteral("es:message.error.meetingNotStarted"));
    }

    std::optional<QString> text(const QString &key) const override
    {
        for (const QString &locale : chain) {
            const auto bundle = bundles.constFind(locale);
            if (bundle != bundles.constEnd() && bundle->contains(key))
                return bundle->value(key);
        }
        return std::nullopt;
    }
    void setLocaleChain(const QStringList &newChain) override
    {
        chain = newChain;
        chains << newChain;
    }

    // The text en_US gives a key, as the flow should show it.
    static QString en(const QString &key) { return QStringLiteral("en:") + key; }
};

} // namespace vz::test
