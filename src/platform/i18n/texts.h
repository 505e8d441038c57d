#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace vz {

// Marks a text key written in code. Every key written this way, and every key a QML file reads
// as Texts.global["label.ok"], must have a text in i18n/global_en_US.json: a unit test scans
// src/ and qml/ for both forms. Keys that only the server sends are looked up with a variable
// and are not scanned.
//
//     const QString ok = Texts::Instance()->textOr(textKey("label.ok"), QStringLiteral("OK"));
//
// QML:  text: Texts.global["label.ok"] ?? ""     (re-evaluated when the locale chain changes)
inline QString textKey(const char *key)
{
    return QString::fromUtf8(key);
}

// The localised bundle "global" (and any other bundle named <bundle>_<locale>.json under
// :/i18n/), looked up through a locale chain that can be switched at run time. The first locale
// of the chain that has the key gives its text; a locale without a bundle (pt_BR) or an empty
// locale name contributes nothing, so a chain of only such entries reports every key missing.
class Texts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The bundle "global" merged along the chain; QML bindings follow a chain switch.
    Q_PROPERTY(QVariantMap global READ global NOTIFY textsChanged)
    Q_PROPERTY(QStringList localeChain READ localeChain NOTIFY textsChanged)

public:
    static inline const QString GLOBAL = QStringLiteral("global");

    static Texts *Instance();
    static Texts *create(QQmlEngine *, QJSEngine *);

    QStringList localeChain() const { return m_chain; }
    void setLocaleChain(const QStringList &chain);
    // A chain of one locale.
    Q_INVOKABLE void setLocale(const QString &locale) { setLocaleChain({locale}); }

    // The text, or nothing when no locale of the chain has the key.
    std::optional<QString> text(const QString &key, const QString &bundle = GLOBAL) const;
    QString textOr(const QString &key, const QString &fallback,
                   const QString &bundle = GLOBAL) const;
    bool hasText(const QString &key, const QString &bundle = GLOBAL) const
    {
        return text(key, bundle).has_value();
    }

    QVariantMap global() const;

    // The locale chosen from a device language: "es" gives "es_AR", "pt" gives "pt_PT",
    // anything else "en_US".
    static QString defaultLocaleForLanguage(const QString &language);
    // The same from the system's language.
    static QString defaultLocale();
    // Whether the bundle "global" ships for the locale (a plain name of letters, digits, "_").
    static bool isShippedLocale(const QString &locale);
    // The shipped locale for a room's language: the language with its first "-" made "_" when
    // that locale ships, else the default locale of its first part (pt-BR gives pt_PT, an
    // unknown language en_US). The join screens and the room both choose by this.
    static QString shippedLocaleForLanguage(const QString &language);

Q_SIGNALS:
    void textsChanged();

private:
    Texts();

    using Table = QHash<QString, QString>;
    const Table &table(const QString &bundle, const QString &locale) const;

    QStringList m_chain;
    mutable QHash<QString, Table> m_tables; // by "<bundle>_<locale>"
    mutable QVariantMap m_global;
    mutable bool m_globalValid = false;
};

} // namespace vz
