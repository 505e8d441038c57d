#pragma once

#include <QString>
#include <QStringList>

namespace vz {

// The text locales for a room's language.
class LocaleChain {
public:
    static inline const QString FALLBACK_LOCALE = QStringLiteral("en_US");

    // The locale made from a room language: its first "-" becomes "_" (es-AR
    // gives es_AR).
    static QString localeFromLanguage(const QString &language);

    // The chain for a room language: the shipped locale the room itself takes
    // for it (Texts::shippedLocaleForLanguage: pt-BR gives pt_PT), then
    // "en_US" for any key that locale lacks. An empty language, one that is
    // not a locale name (letters, digits, "_" and "-" in the usual shape), or
    // one without a shipped locale gives "en_US" alone.
    static QStringList forRoomLanguage(const QString &language);
};

} // namespace vz
