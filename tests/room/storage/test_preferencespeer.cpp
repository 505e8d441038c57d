// The preferences file against an independent AMF 3 encoder (amf3-ts from npm,
// driven by tools/npm/amfcheck.js): our file holds the very bytes it writes for
// the same record, and a file it wrote reads back through the store.
#include "room/storage/appstoragemanager.h"
#include "room/storage/configurationkeys.h"
#include "support/amfchecktest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace vz {
namespace {

// One entry as the store writes it and as the peer receives it.
struct Entry {
    QString key;
    QJsonValue json;
};

struct Record {
    const char *name;
    std::vector<Entry> entries; // in the order they are set
};

// Sets one entry through the store's typed property, as the client does.
bool setEntry(AppStorageManager &store, const Entry &e)
{
    if (e.key == ConfigurationKeys::ShowHelpPopupOnConnect)
        return store.setShowHelpPopupOnConnect(e.json.toBool());
    if (e.key == ConfigurationKeys::DontShowIosWarningOnConnect)
        return store.setDontShowIosWarningOnConnect(e.json.toBool());
    if (e.key == ConfigurationKeys::SelectedCamera)
        return store.setSelectedCamera(e.json.toString());
    return store.setSelectedMic(e.json.toInt());
}

const std::vector<Record> &records()
{
    static const std::vector<Record> all = {
        {"help box unticked", {{"ShowHelpPopupOnConnect", false}}},
        {"every key",
         {{"ShowHelpPopupOnConnect", false},
          {"DontShowIosWarningOnConnect", true},
          {"SelectedCamera", "1"},
          {"SelectedMic", 2}}},
        {"camera first, empty camera text", {{"SelectedCamera", ""}, {"SelectedMic", 0}}},
        {"microphone at the edges of the 29-bit integer",
         {{"SelectedMic", 0x0FFFFFFF}, {"DontShowIosWarningOnConnect", false}}},
        {"negative microphone", {{"SelectedMic", -0x10000000}}},
        {"microphone beyond 29 bits, written as a double", {{"SelectedMic", 0x10000000}}},
        {"two-byte and three-byte lengths",
         {{"SelectedCamera", "10"}, {"SelectedMic", 300}, {"ShowHelpPopupOnConnect", true}}},
    };
    return all;
}

QJsonArray pairs(const std::vector<Entry> &entries)
{
    QJsonArray out;
    for (const auto &e : entries)
        out.append(QJsonArray{e.key, e.json});
    return out;
}

class PreferencesPeer : public test::AmfCheckTest {
protected:
    // The peer's bytes for each record, from one node process.
    std::vector<QByteArray> peerBytes()
    {
        QJsonArray requests;
        for (const auto &r : records())
            requests.append(QJsonObject{{"op", "encode-prefs"}, {"value", pairs(r.entries)}});
        const QJsonArray results = runBatch(requests);
        std::vector<QByteArray> out;
        for (const auto &r : results) {
            const QJsonObject o = r.toObject();
            EXPECT_TRUE(o.value("ok").toBool()) << o.value("error").toString().toStdString();
            out.push_back(QByteArray::fromHex(o.value("hex").toString().toLatin1()));
        }
        return out;
    }
};

TEST_F(PreferencesPeer, OurFileHoldsThePeersBytesAndThePeersFileReadsBack)
{
    const std::vector<QByteArray> theirs = peerBytes();
    ASSERT_EQ(theirs.size(), records().size());
    for (size_t i = 0; i < records().size(); ++i) {
        const Record &r = records()[i];
        SCOPED_TRACE(r.name);
        ASSERT_FALSE(theirs[i].isEmpty());

        QTemporaryDir ours;
        {
            AppStorageManager store(ours.path());
            for (const auto &e : r.entries)
                ASSERT_TRUE(setEntry(store, e));
        }
        QFile written(QDir(ours.path()).filePath("Preferences/VantrelZym.config"));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll().toHex(), theirs[i].toHex());

        QTemporaryDir peer;
        ASSERT_TRUE(QDir(peer.path()).mkpath("Preferences"));
        QFile file(QDir(peer.path()).filePath("Preferences/VantrelZym.config"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(theirs[i]);
        file.close();
        AppStorageManager store(peer.path());
        for (const auto &e : r.entries) {
            const auto v = store.GetData(e.key);
            ASSERT_TRUE(v) << e.key.toStdString();
            if (e.json.isBool())
                EXPECT_EQ(v->toBool(), e.json.toBool()) << e.key.toStdString();
            else if (e.json.isString())
                EXPECT_EQ(v->toString(), e.json.toString()) << e.key.toStdString();
            else
                EXPECT_EQ(store.SelectedMic(), e.json.toInt()) << e.key.toStdString();
        }
    }
}

} // namespace
} // namespace vz
