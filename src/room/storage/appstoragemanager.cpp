#include "appstoragemanager.h"

#include "configurationkeys.h"
#include "preferencescodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

namespace vz {

Q_LOGGING_CATEGORY(lcPreferences, "vz.room.preferences")

AppStorageManager &AppStorageManager::Instance()
{
    static AppStorageManager instance(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return instance;
}

AppStorageManager::AppStorageManager(const QString &storageDirectory)
    : m_directory(storageDirectory)
{}

void AppStorageManager::setStorageDirectory(const QString &storageDirectory)
{
    m_directory = storageDirectory;
    m_record.reset();
    m_lastLoadProblem.clear();
}

QString AppStorageManager::filePath() const
{
    return QDir(m_directory).filePath(kDirectoryName + QLatin1Char('/') + kFileName);
}

bool AppStorageManager::load()
{
    if (m_record)
        return true;
    if (m_directory.isEmpty())
        return false; // no storage location: nothing stored
    QFile file(filePath());
    if (!file.exists())
        return false;
    if (file.size() > PreferencesCodec::kMaxFileBytes) {
        reportLoadProblem(
            QStringLiteral("larger than %1 bytes").arg(PreferencesCodec::kMaxFileBytes));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        reportLoadProblem(QStringLiteral("not readable: ") + file.errorString());
        return false;
    }
    // Read one byte beyond the cap, so a file that grew since size() is still refused.
    const QByteArray bytes = file.read(PreferencesCodec::kMaxFileBytes + 1);
    file.close();
    QString error;
    auto record = PreferencesCodec::decode(bytes, &error);
    if (!record) {
        reportLoadProblem(error);
        return false;
    }
    m_record = std::move(*record);
    m_lastLoadProblem.clear();
    return true;
}

void AppStorageManager::reportLoadProblem(const QString &problem)
{
    // Every access retries while no record is held; say it once, not on every read.
    if (problem == m_lastLoadProblem)
        return;
    m_lastLoadProblem = problem;
    qCWarning(lcPreferences).noquote() << "preferences file ignored:" << problem;
}

bool AppStorageManager::save()
{
    if (m_directory.isEmpty()) {
        // Never fall back to a path relative to the working directory.
        qCWarning(lcPreferences) << "preferences not written: no storage location";
        return false;
    }
    const QString path = filePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qCWarning(lcPreferences) << "cannot create the preferences directory";
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcPreferences) << "cannot write the preferences file:" << file.errorString();
        return false;
    }
    const QByteArray bytes = PreferencesCodec::encode(*m_record);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcPreferences) << "cannot write the preferences file:" << file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

std::optional<amf::Value> AppStorageManager::GetData(const QString &key)
{
    if (!load())
        return std::nullopt;
    if (!m_record->has(key))
        return std::nullopt;
    amf::Value value = m_record->get(key);
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    return value;
}

bool AppStorageManager::SetData(const QString &key, const amf::Value &value)
{
    const auto typed = PreferencesCodec::normalized(key, value);
    if (!typed) {
        qCWarning(lcPreferences) << "not a preference value for" << key;
        return false;
    }
    if (!load())
        m_record = amf::Value::ecmaArray();
    m_record->set(key, *typed);
    return save();
}

bool AppStorageManager::ShowHelpPopupOnConnect()
{
    const auto v = GetData(ConfigurationKeys::ShowHelpPopupOnConnect);
    return v ? v->toBool() : true;
}

bool AppStorageManager::setShowHelpPopupOnConnect(bool show)
{
    return SetData(ConfigurationKeys::ShowHelpPopupOnConnect, show);
}

bool AppStorageManager::DontShowIosWarningOnConnect()
{
    const auto v = GetData(ConfigurationKeys::DontShowIosWarningOnConnect);
    return v ? v->toBool() : false;
}

bool AppStorageManager::setDontShowIosWarningOnConnect(bool dontShow)
{
    return SetData(ConfigurationKeys::DontShowIosWarningOnConnect, dontShow);
}

QString AppStorageManager::SelectedCamera()
{
    const auto v = GetData(ConfigurationKeys::SelectedCamera);
    return v ? v->toString() : QString();
}

bool AppStorageManager::setSelectedCamera(const QString &camera)
{
    return SetData(ConfigurationKeys::SelectedCamera, camera);
}

int AppStorageManager::SelectedMic()
{
    const auto v = GetData(ConfigurationKeys::SelectedMic);
    return v ? v->toInt() : 0;
}

bool AppStorageManager::setSelectedMic(int mic)
{
    return SetData(ConfigurationKeys::SelectedMic, mic);
}

} // namespace vz
