#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vz {

// The bundle "global" as the join flow uses it: look a key up in the current
// locale chain (none when no locale of the chain has it), and replace the chain.
class JoinTexts {
public:
    virtual ~JoinTexts() = default;
    virtual std::optional<QString> text(const QString &key) const = 0;
    virtual void setLocaleChain(const QStringList &chain) = 0;
};

} // namespace vz
