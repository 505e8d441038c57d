#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace vz {

class DeviceProperties;
class Settings;

// The shell's process-wide record. Every field is static; the one instance
// exists only so that observers (the application object's views) hear changes
// of CurrentLayout, the record's single observable field.
class AppContext : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString CurrentLayout READ CurrentLayout NOTIFY CurrentLayoutChanged)
    Q_PROPERTY(QString currentLayout READ CurrentLayout NOTIFY CurrentLayoutChanged)

public:
    static constexpr qint64 DEFAULT_LOGO_LOADING_TIMEOUT_MS = 2000;

    // The app's URL scheme; a launch link begins with it.
    static inline QString AppURLScheme = QStringLiteral("vantrelzym://");
    // Base address of the join web service; its path ends in "/OstrelService.svc/".
    static QString ServicesURL;
    // Longest wait of a built join screen for a new institution logo, in ms.
    static inline qint64 LogoLoadingTimeout = DEFAULT_LOGO_LOADING_TIMEOUT_MS;
    // Connect timeout the room hands to the main gateway, in ms.
    static qint64 ConnectionTimeout;
    // The density the desktop stand-in reports as the device's (dpi); 0: the screen's own.
    static inline int DeviceDotsPerInch = 0;
    // True from application complete on: a launch link then starts the room at once.
    static inline bool AppCreationComplete = false;
    // The device profile chosen at start-up; owned by the application object.
    static inline DeviceProperties *CurrentDeviceProperties = nullptr;

    // Values the join flow carries between its steps.
    static inline QString EventId;
    static inline QString Token;
    static inline QString DisplayName;
    // The last logo address handed to the logo wait; none before the first.
    static inline std::optional<QString> LogoURL;

    static AppContext *Instance();

    static QString CurrentLayout() { return s_currentLayout; }
    // Notifies observers when the name changes.
    static void setCurrentLayout(const QString &layout);

    // Takes the base address, the URL scheme and the connect timeout from `settings`.
    static void applySettings(const Settings &settings);
    // Puts every field back to its initial value (a fresh run; used by tests).
    static void reset();

Q_SIGNALS:
    void CurrentLayoutChanged();

private:
    AppContext() = default;
    static inline QString s_currentLayout;
};

} // namespace vz
