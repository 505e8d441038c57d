#pragma once

#include "jointexts.h"

namespace vz {

// JoinTexts over the client's bundle "global" (Texts::Instance()): the join
// flow's lookups and locale switches act on the one locale chain of the app.
class GlobalJoinTexts : public JoinTexts {
public:
    std::optional<QString> text(const QString &key) const override;
    void setLocaleChain(const QStringList &chain) override;
};

} // namespace vz
