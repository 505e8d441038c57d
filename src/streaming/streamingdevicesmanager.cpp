#include "streamingdevicesmanager.h"

#include "microphone.h"
#include "room/storage/appstoragemanager.h"

namespace vz {

StreamingDevicesManager *StreamingDevicesManager::Instance()
{
    static StreamingDevicesManager *instance = new StreamingDevicesManager;
    return instance;
}

StreamingDevicesManager::StreamingDevicesManager() = default;

StreamingDevicesManager::~StreamingDevicesManager() = default;

bool StreamingDevicesManager::HasMic() const
{
    return m_micSupported && !m_microphones.empty();
}

Microphone *StreamingDevicesManager::DefaultMic()
{
    if (!HasMic())
        return nullptr;
    Microphone *mic = microphoneAt(AppStorageManager::Instance().SelectedMic());
    if (!mic)
        return nullptr;
    mic->setRate(MIC_RATE);
    mic->setSilenceLevel(0);
    return mic;
}

void StreamingDevicesManager::setMicrophones(const QStringList &names, bool supported)
{
    for (const QPointer<Microphone> &mic : m_microphones) {
        if (mic)
            mic->deleteLater();
    }
    m_microphones.clear();
    m_micSupported = supported;
    for (int i = 0; i < names.size(); ++i)
        m_microphones.emplace_back(new Microphone(i, names.at(i), this));
    Q_EMIT microphonesChanged();
}

Microphone *StreamingDevicesManager::microphoneAt(int index) const
{
    if (index < 0 || index >= int(m_microphones.size()))
        return nullptr;
    return m_microphones[size_t(index)];
}

} // namespace vz
