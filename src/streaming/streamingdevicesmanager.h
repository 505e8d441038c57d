#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <vector>

namespace vz {

class Microphone;

// The camera and microphone manager: one process-wide instance, made on first use.
//
// Microphones: the capture backend registers the device's microphones with setMicrophones();
// until it has (or on a platform without capture support) there is none. DefaultMic is looked
// up anew on every read, by the index stored as "SelectedMic" in the preferences (0 when not
// stored), and configured with rate MIC_RATE and silence level 0.
class StreamingDevicesManager : public QObject {
    Q_OBJECT

public:
    // Microphone sample rate setting, kHz.
    static constexpr int MIC_RATE = 11;
    // Largest outgoing camera bandwidth, bytes per second.
    static constexpr int CAM_BANDWIDTH = 12200;
    // Picture quality setting: 0 lets the quality vary so that the bandwidth limit holds.
    static constexpr int CAM_QUALITY = 0;

    static StreamingDevicesManager *Instance();

    // Microphone capture is supported and the device lists at least one microphone.
    bool HasMic() const;
    // The default microphone, configured; nullptr when there is none (also when the stored
    // index names no microphone). The manager keeps ownership.
    Microphone *DefaultMic();

    // Called by the capture backend with the device's microphones in index order; `supported`
    // is false where the platform cannot capture sound. Replaces the previous list.
    void setMicrophones(const QStringList &names, bool supported = true);
    int microphoneCount() const { return int(m_microphones.size()); }
    Microphone *microphoneAt(int index) const;

Q_SIGNALS:
    void microphonesChanged();

private:
    StreamingDevicesManager();
    ~StreamingDevicesManager() override;

    bool m_micSupported = false;
    std::vector<QPointer<Microphone>> m_microphones;
};

} // namespace vz
