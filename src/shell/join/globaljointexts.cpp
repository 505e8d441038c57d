#include "globaljointexts.h"

#include "platform/i18n/texts.h"

namespace vz {

std::optional<QString> GlobalJoinTexts::text(const QString &key) const
{
    return Texts::Instance()->text(key);
}

void GlobalJoinTexts::setLocaleChain(const QStringList &chain)
{
    Texts::Instance()->setLocaleChain(chain);
}

} // namespace vz
