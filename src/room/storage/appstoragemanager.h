#pragma once

#include "platform/amf/amfvalue.h"

#include <QString>

#include <optional>

namespace vz {

// The client's local preferences: whether the help pop-up opens on room entry,
// whether the iOS warning is suppressed, and the chosen camera and microphone.
//
// They live in "Preferences/VantrelZym.config" under the storage directory, as
// one AMF 3 array of named entries (see PreferencesCodec). The file is read
// until a read succeeds and from then on only written, in full, on every change.
// A write goes to a new file that then replaces the old one, so an interrupted
// write leaves the previous settings in place. A missing, unreadable or foreign
// file counts as no preferences stored: every property gives its default.
class AppStorageManager {
public:
    static inline const QString kDirectoryName = QStringLiteral("Preferences");
    static inline const QString kFileName = QStringLiteral("VantrelZym.config");

    // The single store, on the application's data location.
    static AppStorageManager &Instance();

    // A store on `storageDirectory` (the directory that holds "Preferences"). With
    // an empty directory (the platform gave no storage location) nothing is stored:
    // reads give the defaults and writes fail.
    explicit AppStorageManager(const QString &storageDirectory);
    AppStorageManager(const AppStorageManager &) = delete;
    AppStorageManager &operator=(const AppStorageManager &) = delete;

    // Moves the store to another directory; the record is read again from there.
    void setStorageDirectory(const QString &storageDirectory);
    const QString &storageDirectory() const { return m_directory; }
    QString filePath() const;

    // The value stored under `key`, or nullopt when the key counts as not stored.
    std::optional<amf::Value> GetData(const QString &key);
    // Stores the value under the key and rewrites the file. Only the preference
    // keys with a value of their kind are taken (anything else could not be read
    // back). Returns false when the value was refused or the file could not be
    // written; a value taken is in effect for this run in either case.
    bool SetData(const QString &key, const amf::Value &value);

    bool ShowHelpPopupOnConnect();
    bool setShowHelpPopupOnConnect(bool show);
    bool DontShowIosWarningOnConnect();
    bool setDontShowIosWarningOnConnect(bool dontShow);
    // The chosen camera's index as decimal text; "" for none chosen.
    QString SelectedCamera();
    bool setSelectedCamera(const QString &camera);
    int SelectedMic();
    bool setSelectedMic(int mic);

    // True once a record is held in memory (read from the file or started by a write).
    bool hasRecord() const { return m_record.has_value(); }

private:
    bool load();
    bool save();
    void reportLoadProblem(const QString &problem);

    QString m_directory;
    std::optional<amf::Value> m_record;
    QString m_lastLoadProblem;
};

} // namespace vz
