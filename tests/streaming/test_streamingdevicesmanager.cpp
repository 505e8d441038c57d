/*
 * Checks how the devices manager picks, caches and remembers a camera, and how the captures behind
 * its cameras and microphone open and close with their holders. The tests share the process-wide
 * manager and AppStorageManager, so the fixture gives each test a temporary storage directory and
 * synthetic captures, and takes devices and factories away again afterwards. A test lists devices,
 * asks the manager for a camera or microphone, then holds or releases it and reads its state. The
 * last two tests let CaptureBackend fill the manager instead.
 */
#include "platform/media/mediapublisher.h"
#include "platform/media/mediaworker.h"
#include "platform/time/virtualtime.h"
#include "room/storage/appstoragemanager.h"
#include "streaming/capturebackend.h"
#include "streaming/microphone.h"
#include "streaming/streamingdevicesmanager.h"

#include <QCoreApplication>
#include <QMediaDevices>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vz;
using Position = Camera::Position;

namespace {

class DevicesManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The storage singleton outlives a test, so it has to point at this test's own directory;
        // otherwise a camera index stored by one test could decide the default camera of the next.
        AppStorageManager::Instance().setStorageDirectory(storage.path());
        manager()->setCaptureFactories(
            [](int, QObject *parent) { return new media::TestVideoCapture(parent); },
            [](int, QObject *parent) { return new media::TestAudioCapture(440, 0.5, parent); });
    }
    // The order matters: the devices go first, then the factories, and only then is the media
    // worker drained and the posted events flushed, so that work left over from dropping the
    // devices ends while vt and storage still exist.
    void TearDown() override
    {
        manager()->setCameras({}, false);
        manager()->setMicrophones({}, false);
        manager()->setCaptureFactories({}, {});
        media::MediaWorker::instance().drain();
        VirtualTime::flushPosted();
    }
    static StreamingDevicesManager *manager() { return StreamingDevicesManager::Instance(); }
    // A start of the client: the preferences read again, the devices listed again.
    void restart(const QList<StreamingDevicesManager::CameraInfo> &cameras)
    {
        AppStorageManager::Instance().setStorageDirectory(storage.path());
        manager()->setCameras(cameras);
    }
    // ASSERT_TRUE returns from this helper only, not from the test that calls it. Callers
    // therefore check the pointer themselves before they go on using the camera.
    static void expectConfigured(const Camera *camera)
    {
        ASSERT_TRUE(camera);
        EXPECT_EQ(camera->width(), 192);
        EXPECT_EQ(camera->height(), 144);
        EXPECT_EQ(camera->fps(), 25);
        EXPECT_EQ(camera->bandwidth(), StreamingDevicesManager::CAM_BANDWIDTH);
        EXPECT_EQ(camera->quality(), StreamingDevicesManager::CAM_QUALITY);
        ASSERT_TRUE(camera->capture());
        EXPECT_EQ(camera->capture()->size(), QSize(192, 144));
        EXPECT_EQ(camera->capture()->fps(), 25);
    }

    // Declared first, so it is constructed before the other members and destroyed after them, and
    // virtual time is in force throughout SetUp() and TearDown().
    VirtualTime vt{1};
    QTemporaryDir storage;
    const StreamingDevicesManager::CameraInfo front{QStringLiteral("front"), Position::Front};
    const StreamingDevicesManager::CameraInfo back{QStringLiteral("back"), Position::Back};
};

TEST_F(DevicesManagerTest, CameraChoiceAcrossRuns)
{
    struct Row {
        const char *name;
        QList<StreamingDevicesManager::CameraInfo> cameras;
        QString stored;
        int expectedIndex; // -1: none
        QString storedAfter;
    };
    // With nothing stored, {back, front} gives index 1, because the front camera wins over list
    // order, and the stored value stays empty: a default that was merely computed is not saved. A
    // stored "7" fits no entry of the same list, so the choice falls back to front and the store
    // is corrected to "1". An empty list leaves the stored "0" alone, so the choice survives a run
    // without cameras.
    const Row rows[] = {
        {"front and back, nothing stored: front", {back, front}, QString(), 1, QString()},
        {"only a back camera: back", {back}, QString(), 0, QString()},
        {"stored index kept", {front, back}, QStringLiteral("1"), 1, QStringLiteral("1")},
        {"stale index: front, rewritten",
         {back, front},
         QStringLiteral("7"),
         1,
         QStringLiteral("1")},
        {"stale text: front, rewritten",
         {front, back},
         QStringLiteral("cam"),
         0,
         QStringLiteral("0")},
        {"stale index, only back: back, rewritten",
         {back},
         QStringLiteral("3"),
         0,
         QStringLiteral("0")},
        {"no camera at all", {}, QStringLiteral("0"), -1, QStringLiteral("0")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The choice has to be in the store before restart(), which stands for the next run
        // reading it. It also overwrites what the previous row left there.
        AppStorageManager::Instance().setSelectedCamera(row.stored);
        restart(row.cameras);
        EXPECT_EQ(manager()->HasCamera(), !row.cameras.isEmpty());
        Camera *camera = manager()->DefaultCamera();
        if (row.expectedIndex < 0) {
            EXPECT_EQ(camera, nullptr);
        } else {
            ASSERT_TRUE(camera);
            EXPECT_EQ(camera->index(), row.expectedIndex);
            expectConfigured(camera);
            EXPECT_EQ(manager()->DefaultCamera(), camera) << "cached";
        }
        EXPECT_EQ(AppStorageManager::Instance().SelectedCamera(), row.storedAfter);
    }
}

TEST_F(DevicesManagerTest, SwitchStoresTheBackCameraForTheNextRun)
{
    restart({front, back});
    Camera *frontCamera = manager()->FrontCamera();
    Camera *backCamera = manager()->BackCamera();
    ASSERT_TRUE(frontCamera && backCamera);
    expectConfigured(frontCamera);
    expectConfigured(backCamera);
    EXPECT_EQ(manager()->DefaultCamera(), frontCamera);
    manager()->setDefaultCamera(backCamera);
    EXPECT_EQ(manager()->DefaultCamera(), backCamera);
    // Passing null must not clear the choice; the back camera stays the default and is what the
    // next run finds.
    manager()->setDefaultCamera(nullptr);
    EXPECT_EQ(manager()->DefaultCamera(), backCamera) << "none changes nothing";

    // The earlier pointers belong to the previous run, so the cameras are fetched afresh below.
    // The back camera is second in the list, hence index 1.
    restart({front, back});
    ASSERT_TRUE(manager()->DefaultCamera());
    EXPECT_EQ(manager()->DefaultCamera()->index(), 1);
    EXPECT_EQ(manager()->DefaultCamera()->position(), Position::Back);
}

TEST_F(DevicesManagerTest, NoDevicesMeansNoneAndNothingFails)
{
    manager()->setCameras({}, false);
    manager()->setMicrophones({}, false);
    EXPECT_FALSE(manager()->HasCamera());
    EXPECT_FALSE(manager()->HasMic());
    EXPECT_EQ(manager()->DefaultCamera(), nullptr);
    EXPECT_EQ(manager()->FrontCamera(), nullptr);
    EXPECT_EQ(manager()->BackCamera(), nullptr);
    EXPECT_EQ(manager()->DefaultMic(), nullptr);
    // Cameras listed but capture unsupported.
    manager()->setCameras({front}, false);
    EXPECT_FALSE(manager()->HasCamera());
    EXPECT_EQ(manager()->DefaultCamera(), nullptr);
}

TEST_F(DevicesManagerTest, ThreeMetersAndABroadcastOpenTheMicrophoneOnce)
{
    manager()->setMicrophones({QStringLiteral("Test microphone")});
    Microphone *mic = manager()->DefaultMic();
    ASSERT_TRUE(mic);
    ASSERT_TRUE(mic->capture());
    EXPECT_EQ(mic->rate(), StreamingDevicesManager::MIC_RATE);
    EXPECT_EQ(mic->silenceLevel(), 0);
    // Reads open nothing (the meters read every 50 ms).
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(manager()->DefaultMic(), mic);
    // Neither the 61 calls of DefaultMic() nor reading the rate and the level opened the device;
    // that takes a holder.
    EXPECT_EQ(mic->capture()->openCount(), 0);
    EXPECT_FALSE(mic->isOpen());

    QObject ownTile, audioList, mainMenu;
    mic->hold(&ownTile);
    mic->hold(&audioList);
    mic->hold(&mainMenu);
    // A repeated hold by the same object adds nothing: mainMenu is released just once below, and
    // the capture still closes when the broadcast lets go.
    mic->hold(&mainMenu);
    media::MediaPublisher broadcast;
    broadcast.attachMicrophone(mic->capture());
    EXPECT_TRUE(mic->isOpen());
    // The count is of openings, not of holders: four hold() calls and one attachment gave a single
    // opening, and it still reads 1 after the capture has closed.
    EXPECT_EQ(mic->capture()->openCount(), 1);

    vt.advance(200);
    // The fixture's test capture has an amplitude of 0.5, which reads as 50. After setGain(25) the
    // same signal reads 25, so the gain acts on the reported level.
    EXPECT_EQ(mic->activityLevel(), 50) << "the test sine at half scale";
    mic->setGain(25);
    vt.advance(100);
    EXPECT_EQ(mic->activityLevel(), 25) << "gain 25 halves the level";

    mic->release(&ownTile);
    mic->release(&audioList);
    mic->release(&mainMenu);
    EXPECT_TRUE(mic->isOpen()) << "the broadcast still holds it";
    broadcast.attachMicrophone(nullptr);
    EXPECT_FALSE(mic->isOpen()) << "closed as soon as nothing holds it";
    EXPECT_EQ(mic->activityLevel(), 0);
    EXPECT_EQ(mic->capture()->openCount(), 1);
}

TEST_F(DevicesManagerTest, PreviewHoldsTheCameraUntilItGoes)
{
    restart({front});
    Camera *camera = manager()->DefaultCamera();
    ASSERT_TRUE(camera);
    {
        // The inner scope destroys the holder without a release() call, so the camera itself has
        // to notice that the holder is gone.
        QObject preview;
        camera->hold(&preview);
        EXPECT_TRUE(camera->isOpen());
    }
    EXPECT_FALSE(camera->isOpen()) << "a destroyed holder lets go";
    EXPECT_EQ(camera->capture()->openCount(), 1);
}

TEST_F(DevicesManagerTest, TestSourceIsChosenOnlyByTheSetting)
{
    EXPECT_EQ(CaptureBackend::sourceNamed(QStringLiteral("test")), CaptureBackend::Source::Test);
    EXPECT_EQ(CaptureBackend::sourceNamed(QStringLiteral("devices")),
              CaptureBackend::Source::Devices);
    // A missing name means real devices; the synthetic source has to be asked for by name.
    EXPECT_EQ(CaptureBackend::sourceNamed(QString()), CaptureBackend::Source::Devices);
    CaptureBackend::install(CaptureBackend::Source::Test);
    EXPECT_TRUE(manager()->HasCamera());
    EXPECT_TRUE(manager()->HasMic());
    ASSERT_TRUE(manager()->FrontCamera() && manager()->BackCamera());
    EXPECT_NE(manager()->FrontCamera(), manager()->BackCamera());
    EXPECT_TRUE(qobject_cast<media::TestVideoCapture *>(manager()->FrontCamera()->capture()));
    EXPECT_TRUE(qobject_cast<media::TestAudioCapture *>(manager()->DefaultMic()->capture()));
}

TEST_F(DevicesManagerTest, DeviceSourceListsWhatTheMachineHas)
{
    // On a machine without camera and microphone (as in CI) both flags are false and nothing
    // fails; elsewhere the lists are the device's.
    CaptureBackend::install(CaptureBackend::Source::Devices);
    // The expected values come from Qt's own device lists, so the test holds on a machine with or
    // without hardware.
    EXPECT_EQ(manager()->HasCamera(), !QMediaDevices::videoInputs().isEmpty());
    EXPECT_EQ(manager()->HasMic(), !QMediaDevices::audioInputs().isEmpty());
    EXPECT_EQ(manager()->DefaultCamera() != nullptr, manager()->HasCamera());
    EXPECT_EQ(manager()->DefaultMic() != nullptr, manager()->HasMic());
}

} // namespace
