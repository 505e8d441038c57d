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

    // The chain for a room language: its locale, then "en_US", so that a
    // locale without a bundle, or without some key, still shows texts. An
    // empty language, or one that is not a locale name (letters, digits, "_"
    // and "-" in the usual shape), gives "en_US" alone.
    static QStringList forRoomLanguage(const QString &language);
};

} // namespace vz
