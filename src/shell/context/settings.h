#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace vz {

// The client's own settings, each with a default, read from the settings file
// and overridable on the command line:
//
//   --services-url URL     base address of the join web service
//   --url-scheme SCHEME    the app's URL scheme ("vantrelzym://")
//   --connect-timeout MS   connect timeout of a room, in ms
//   --device-dpi N         on a desktop, the density the window reports as the device's
//                          (0: the screen's own), so a small window can be a phone
//   --capture-source SRC   "devices" (the device's cameras and microphones) or "test"
//                          (our own test camera and microphone)
//   --encoder-profile P    the encoders of the own broadcast ("flv1-nellymoser")
//   --settings FILE        read this settings file instead of the default one
//
// Options may also be written as --name=value. Everything else is positional
// (a launch link); "--" ends the options.
class Settings {
public:
    static constexpr const char *DEFAULT_SERVICES_URL = "http://127.0.0.1:8080/OstrelService.svc/";
    static constexpr const char *DEFAULT_URL_SCHEME = "vantrelzym://";
    static constexpr qint64 DEFAULT_CONNECT_TIMEOUT_MS = 10000;
    static constexpr qint64 MIN_CONNECT_TIMEOUT_MS = 100;
    static constexpr qint64 MAX_CONNECT_TIMEOUT_MS = 600000;
    static constexpr int MAX_DEVICE_DPI = 2000;

    // Keys in the settings file.
    static constexpr const char *KEY_SERVICES_URL = "ServicesURL";
    static constexpr const char *KEY_URL_SCHEME = "AppURLScheme";
    static constexpr const char *KEY_CONNECT_TIMEOUT = "ConnectionTimeout";
    static constexpr const char *KEY_DEVICE_DPI = "DeviceDPI";
    static constexpr const char *KEY_CAPTURE_SOURCE = "CaptureSource";
    static constexpr const char *KEY_ENCODER_PROFILE = "EncoderProfile";
    static constexpr const char *CAPTURE_DEVICES = "devices";
    static constexpr const char *CAPTURE_TEST = "test";
    static constexpr const char *DEFAULT_ENCODER_PROFILE = "flv1-nellymoser";

    QString servicesUrl = QString::fromLatin1(DEFAULT_SERVICES_URL);
    QString urlScheme = QString::fromLatin1(DEFAULT_URL_SCHEME);
    qint64 connectTimeoutMs = DEFAULT_CONNECT_TIMEOUT_MS;
    // The density given for the device, in dots per inch; 0 leaves the screen's own.
    int deviceDpi = 0;
    QString captureSource = QString::fromLatin1(CAPTURE_DEVICES);
    QString encoderProfile = QString::fromLatin1(DEFAULT_ENCODER_PROFILE);

    // The outcome of reading a command line.
    struct Arguments;

    // Applies the options of `arguments` (without the program name) on top of `base`.
    static Arguments parseArguments(const QStringList &arguments);
    static Arguments parseArguments(const QStringList &arguments, const Settings &base);

    // Applies the values present in `file` on top of this; an invalid value is
    // skipped and reported in `problems`.
    void read(QSettings &file, QStringList *problems = nullptr);

    // The whole start-up order: defaults, then the settings file (the one given
    // with --settings, else the user's default one), then the command line.
    static Arguments load(const QStringList &arguments);

    // Checks of single values; an empty result means the value is usable.
    static QString checkServicesUrl(const QString &value);
    static QString checkUrlScheme(const QString &value);
    // Accepts "SCHEME" or "SCHEME://" and gives "SCHEME://".
    static QString normalizedUrlScheme(const QString &value);
    static QString checkConnectTimeout(const QString &value, qint64 *ms);
    static QString checkDeviceDpi(const QString &value, int *dpi);
    static QString checkCaptureSource(const QString &value);
    static QString checkEncoderProfile(const QString &value);
};

struct Settings::Arguments {
    // The settings with the command line's values applied.
    Settings settings;
    // Arguments that are not options, in order.
    QStringList positional;
    // The file given with --settings, or empty.
    QString settingsFile;
    // One readable line per rejected option or value; the value is then not applied.
    QStringList problems;
};

} // namespace vz
