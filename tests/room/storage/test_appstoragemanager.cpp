/*
 * Checks how preferences are stored, both through a store object and by looking at the raw bytes
 * of its file. The fixture gives each test its own temporary directory, and the expected contents
 * are assembled from small hand-written AMF 3 pieces, so an encoder and decoder that share a
 * mistake cannot agree their way past the checks. Tests either plant a file and read it through a
 * new store, or change a value through the store and compare the whole file. Order matters
 * throughout, because a store stops reading the file once it holds a record. The last two tests
 * call the decoder directly, without a file.
 */
#include "platform/amf/amf3.h"
#include "room/storage/appstoragemanager.h"
#include "room/storage/configurationkeys.h"
#include "room/storage/dontshowioswarningagaincheck.h"
#include "room/storage/preferencescodec.h"
#include "room/storage/showonstartupcheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vz {
namespace {

// AMF 3 pieces written out by hand, independently of our writer.
QByteArray str(const char *s)
{
    // The length byte holds the size shifted left by one, with the low bit set to mark an inline
    // string rather than a reference. The 22 characters of "ShowHelpPopupOnConnect" give 22 * 2 +
    // 1 = 45. It fits one byte up to 63 characters (127); from 64 on AMF 3 needs a second length
    // byte, which is not produced here.
    const QByteArray utf8(s);
    return QByteArray(1, char((utf8.size() << 1) | 1)) + utf8; // short strings only
}
// Array marker, then a dense length of 0 in the same shifted form (0 * 2 + 1 = 1). Named entries
// follow directly.
const QByteArray kArrayNoDense = QByteArray::fromHex("0901");
// An empty string in the place of a key ends the named entries; its length byte is also 0 * 2 + 1.
const QByteArray kEnd = QByteArray::fromHex("01");
const QByteArray kFalse = QByteArray::fromHex("02");
const QByteArray kTrue = QByteArray::fromHex("03");

// Each test gets a new instance and so a new empty directory, which QTemporaryDir deletes again
// when the instance goes.
class PreferencesFile : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs on an invalid path.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString base() const { return m_dir.path(); }
    QString path() const { return m_dir.filePath("Preferences/VantrelZym.config"); }

    // Returns void because the ASSERT macros need it. A failure in here leaves only this helper,
    // and the calling test goes on.
    void writeFile(const QByteArray &bytes)
    {
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("Preferences")));
        QFile f(path());
        // WriteOnly truncates, so a second call replaces the earlier content whole. The bytes are
        // flushed when f is destroyed at the end of the helper, before a store reads them.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // A file that is missing or cannot be opened gives the same empty array as an empty file;
    // tests that care about the difference check QFile::exists.
    QByteArray readFile() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void expectDefaults(AppStorageManager &store, const char *why)
    {
        EXPECT_TRUE(store.ShowHelpPopupOnConnect()) << why;
        EXPECT_FALSE(store.DontShowIosWarningOnConnect()) << why;
        EXPECT_EQ(store.SelectedCamera(), QString()) << why;
        EXPECT_EQ(store.SelectedMic(), 0) << why;
        // The getter above answers true while GetData is empty: the default comes from the getter
        // and is not stored as a value.
        EXPECT_FALSE(store.GetData(ConfigurationKeys::ShowHelpPopupOnConnect)) << why;
        EXPECT_FALSE(store.hasRecord()) << why;
    }

    QTemporaryDir m_dir;
};

// These strings are also the keys in the stored file, so changing one would leave values saved
// under the old key unread.
TEST(ConfigurationKeys, ValuesEqualTheirNames)
{
    EXPECT_EQ(ConfigurationKeys::ShowHelpPopupOnConnect, "ShowHelpPopupOnConnect");
    EXPECT_EQ(ConfigurationKeys::DontShowIosWarningOnConnect, "DontShowIosWarningOnConnect");
    EXPECT_EQ(ConfigurationKeys::SelectedCamera, "SelectedCamera");
    EXPECT_EQ(ConfigurationKeys::SelectedMic, "SelectedMic");
}

TEST(CheckBoxEvents, TypesAndPayload)
{
    ShowOnStartupCheck show(false);
    EXPECT_EQ(show.type(), "ShowOnStartupCheck");
    EXPECT_EQ(ShowOnStartupCheck::EVENT_SHOWONSTART, "ShowOnStartupCheck");
    EXPECT_FALSE(show.Checked());
    EXPECT_FALSE(show.bubbles());
    DontShowIosWarningAgainCheck ios(true);
    EXPECT_EQ(ios.type(), "DontShowIosWarningAgainCheck");
    EXPECT_EQ(DontShowIosWarningAgainCheck::EVENT_DONTSHOWIOSWARNINGAGAIN,
              "DontShowIosWarningAgainCheck");
    EXPECT_TRUE(ios.Checked());
}

TEST_F(PreferencesFile, NoFileGivesTheDefaultsAndWritesNothing)
{
    AppStorageManager store(base());
    expectDefaults(store, "no file");
    EXPECT_FALSE(QFile::exists(path()));
    // The reads in expectDefaults must not create the directory either, not just the file.
    EXPECT_FALSE(QDir(m_dir.filePath("Preferences")).exists());
}

TEST_F(PreferencesFile, EveryChangeRewritesTheWholeFile)
{
    // The directory does not exist yet: the first write creates it.
    AppStorageManager store(base());
    ASSERT_TRUE(store.setShowHelpPopupOnConnect(false));
    EXPECT_EQ(readFile(), kArrayNoDense + str("ShowHelpPopupOnConnect") + kFalse + kEnd);
    EXPECT_FALSE(store.ShowHelpPopupOnConnect());

    ASSERT_TRUE(store.setShowHelpPopupOnConnect(true));
    EXPECT_EQ(readFile(), kArrayNoDense + str("ShowHelpPopupOnConnect") + kTrue + kEnd);

    ASSERT_TRUE(store.setSelectedCamera("1"));
    ASSERT_TRUE(store.setDontShowIosWarningOnConnect(true));
    // 300 is above 127 and so takes two bytes, 7 bits in each: 300 = 2 * 128 + 44, giving 0x82 (2
    // with the continuation bit) and 0x2c.
    ASSERT_TRUE(store.setSelectedMic(300));
    // An existing key keeps its place; new keys follow in the order they were set.
    EXPECT_EQ(readFile(), kArrayNoDense + str("ShowHelpPopupOnConnect") + kTrue +
                              str("SelectedCamera") + QByteArray::fromHex("06") + str("1") +
                              str("DontShowIosWarningOnConnect") + kTrue + str("SelectedMic") +
                              QByteArray::fromHex("04822c") + kEnd);

    // The same value again still writes: every tap of a box is a change.
    QFile::remove(path());
    ASSERT_TRUE(store.setShowHelpPopupOnConnect(true));
    EXPECT_TRUE(QFile::exists(path()));

    // Nothing but the file is left in the directory (no temporary files).
    EXPECT_EQ(
        QDir(m_dir.filePath("Preferences")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList{"VantrelZym.config"});
}

TEST_F(PreferencesFile, ValuesSurviveARestart)
{
    {
        AppStorageManager first(base());
        first.setShowHelpPopupOnConnect(false);
        first.setDontShowIosWarningOnConnect(true);
        first.setSelectedCamera("2");
        // A negative number covers the sign: -3 taken from a 29-bit integer without sign extension
        // would come back as 536870909.
        first.setSelectedMic(-3);
    }
    AppStorageManager second(base());
    EXPECT_FALSE(second.ShowHelpPopupOnConnect());
    EXPECT_TRUE(second.DontShowIosWarningOnConnect());
    EXPECT_EQ(second.SelectedCamera(), "2");
    EXPECT_EQ(second.SelectedMic(), -3);
    EXPECT_TRUE(second.hasRecord());
}

TEST_F(PreferencesFile, ReadUntilARecordIsHeldThenOnlyWritten)
{
    AppStorageManager store(base());
    // This access finds no file, and that result must not be held, or the file written next would
    // be missed.
    EXPECT_TRUE(store.ShowHelpPopupOnConnect());
    // A file that appears later is found by the next access.
    writeFile(kArrayNoDense + str("ShowHelpPopupOnConnect") + kFalse + kEnd);
    EXPECT_FALSE(store.ShowHelpPopupOnConnect());
    // Once held, the record is not read again.
    writeFile(kArrayNoDense + str("ShowHelpPopupOnConnect") + kTrue + kEnd);
    EXPECT_FALSE(store.ShowHelpPopupOnConnect());
}

TEST_F(PreferencesFile, KeepsKnownKeysOfTheirKindOnly)
{
    writeFile(kArrayNoDense + str("Other") + kTrue + str("ShowHelpPopupOnConnect") + kFalse +
              str("DontShowIosWarningOnConnect") + QByteArray::fromHex("0401") + // 1, not a flag
              str("SelectedCamera") + QByteArray::fromHex("0403") +              // 3, not text
              str("SelectedMic") + QByteArray::fromHex("054000000000000000") +   // 2.0 as a double
              kEnd);
    AppStorageManager store(base());
    EXPECT_FALSE(store.ShowHelpPopupOnConnect());
    EXPECT_FALSE(store.DontShowIosWarningOnConnect());
    EXPECT_EQ(store.GetData(ConfigurationKeys::DontShowIosWarningOnConnect), amf::Value(false))
        << "a value of another kind reads as false";
    EXPECT_EQ(store.SelectedCamera(), QString());
    EXPECT_FALSE(store.GetData(ConfigurationKeys::SelectedCamera));
    EXPECT_EQ(store.SelectedMic(), 2);
    EXPECT_FALSE(store.GetData("Other"));

    // The next write holds the known keys only, each of its kind, the microphone an integer.
    ASSERT_TRUE(store.setSelectedCamera("0"));
    // "Other" is gone, the mistyped flag has become a real false, and 2.0 is written as the
    // integer 2. The mistyped camera was dropped on reading, so setting it now adds it as a new
    // key at the end.
    EXPECT_EQ(readFile(), kArrayNoDense + str("ShowHelpPopupOnConnect") + kFalse +
                              str("DontShowIosWarningOnConnect") + kFalse + str("SelectedMic") +
                              QByteArray::fromHex("0402") + str("SelectedCamera") +
                              QByteArray::fromHex("06") + str("0") + kEnd);
}

// A stored value of another kind is not "not stored": the help flag reads as false (not its
// default true), the microphone as 0, the camera as none.
TEST_F(PreferencesFile, AValueOfAnotherKindReadsAsFalseNoneOrZero)
{
    // No conversion is tried: the integer 1 does not count as true, nor the text "2" as the number
    // 2.
    writeFile(kArrayNoDense + str("ShowHelpPopupOnConnect") + QByteArray::fromHex("0401") +
              str("SelectedMic") + QByteArray::fromHex("06") + str("2") + str("SelectedCamera") +
              kTrue + kEnd);
    AppStorageManager store(base());
    EXPECT_FALSE(store.ShowHelpPopupOnConnect());
    EXPECT_EQ(store.SelectedMic(), 0);
    EXPECT_EQ(store.SelectedCamera(), QString());
}

TEST_F(PreferencesFile, RefusesValuesThatCouldNotBeReadBack)
{
    AppStorageManager store(base());
    EXPECT_FALSE(store.SetData("Unknown", true));
    EXPECT_FALSE(store.SetData(ConfigurationKeys::ShowHelpPopupOnConnect, "false"));
    EXPECT_FALSE(store.SetData(ConfigurationKeys::SelectedMic, 1.5));
    // Has to come before the next SetData, which is accepted and creates the file.
    EXPECT_FALSE(QFile::exists(path()));
    // A double with a whole value is accepted and held as the integer 4, while 1.5 above has no
    // integer form.
    EXPECT_TRUE(store.SetData(ConfigurationKeys::SelectedMic, 4.0));
    EXPECT_EQ(store.GetData(ConfigurationKeys::SelectedMic), amf::Value(4));
}

TEST_F(PreferencesFile, AFailedWriteKeepsTheValueForTheRun)
{
    // The file's place is taken by a directory, so the file cannot be written.
    ASSERT_TRUE(QDir().mkpath(path()));
    AppStorageManager store(base());
    EXPECT_FALSE(store.setShowHelpPopupOnConnect(false));
    EXPECT_FALSE(store.ShowHelpPopupOnConnect());
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(PreferencesFile, WithoutAStorageLocationNothingIsWritten)
{
    const QString cwd = QDir::currentPath();
    // With the working directory inside the temporary one, a path wrongly built from the empty
    // location would show up as base()/Preferences.
    ASSERT_TRUE(QDir::setCurrent(base()));
    AppStorageManager store{QString()};
    EXPECT_FALSE(store.setShowHelpPopupOnConnect(false));
    EXPECT_FALSE(store.ShowHelpPopupOnConnect()) << "held for the run";
    EXPECT_FALSE(QDir(base()).exists("Preferences")) << "nothing relative to the working directory";
    // The working directory belongs to the whole process, so it is put back for later tests. The
    // checks above are EXPECTs, which do not return early, so this line is reached even when they
    // fail.
    QDir::setCurrent(cwd);
}

TEST_F(PreferencesFile, MovingTheStoreReadsTheNewPlace)
{
    AppStorageManager store(base());
    store.setShowHelpPopupOnConnect(false);
    QTemporaryDir other;
    store.setStorageDirectory(other.path());
    // The false set before the move is no longer held; the new directory has no file, so the
    // default true comes back.
    EXPECT_TRUE(store.ShowHelpPopupOnConnect());
    EXPECT_EQ(store.filePath(), QDir(other.path()).filePath("Preferences/VantrelZym.config"));
}

// One broken input; the name is printed with a failure, since all cases run inside a single test.
struct BadFile {
    const char *name;
    QByteArray bytes;
};

TEST_F(PreferencesFile, BadFilesGiveTheDefaultsAndAreReplacedByTheFirstWrite)
{
    // Both values differ from the defaults, so a decoder that kept the entries read before an
    // error would be caught by expectDefaults.
    const QByteArray good = kArrayNoDense + str("ShowHelpPopupOnConnect") + kFalse +
                            str("SelectedCamera") + QByteArray::fromHex("06") + str("1") + kEnd;
    // Some of the bytes: left(10) keeps the two header bytes, the key's length byte and 7 of its
    // 22 characters. 0903 announces one dense element (1 * 2 + 1 = 3), the kTrue after the end
    // marker. ffffff7f claims 268435391 bytes where 1 or 100 follow, so a length must be checked
    // against the remaining input before it is used. In 0900 the low bit is clear, which means a
    // reference to an earlier array, and there is none.
    const BadFile cases[] = {
        {"empty", QByteArray()},
        {"truncated in a key", good.left(10)},
        {"truncated before the end marker", good.chopped(1)},
        {"wrong marker", QByteArray::fromHex("7f") + good.mid(1)},
        {"a scalar, not an array", kTrue},
        {"a dense part", QByteArray::fromHex("0903") + kEnd + kTrue},
        {"named entries and a dense part",
         QByteArray::fromHex("0903") + str("ShowHelpPopupOnConnect") + kFalse + kEnd + kTrue},
        {"huge dense length", QByteArray::fromHex("09ffffffff01")},
        {"huge key length", QByteArray::fromHex("0901ffffff7f41")},
        {"huge string value", kArrayNoDense + str("SelectedCamera") +
                                  QByteArray::fromHex("06ffffff7f") + QByteArray(100, 'x')},
        {"an object instead of an array",
         QByteArray::fromHex("0a0b01") + str("ShowHelpPopupOnConnect") + kFalse + kEnd},
        {"AMF 0 ECMA array", QByteArray::fromHex("0800000001") + QByteArray::fromHex("0016") +
                                 "ShowHelpPopupOnConnect" + QByteArray::fromHex("0100000009")},
        {"trailing bytes after the record", good + kTrue},
        {"a reference to nothing", QByteArray::fromHex("0900")},
        {"text", "ShowHelpPopupOnConnect=false\n"},
        {"larger than the cap", good + QByteArray(PreferencesCodec::kMaxFileBytes, '\0')},
    };
    for (const auto &c : cases) {
        writeFile(c.bytes);
        // A new store for each case, as one that already holds a record would not read the next
        // file.
        AppStorageManager store(base());
        expectDefaults(store, c.name);
        // Still untouched: reading never rewrites the file.
        EXPECT_EQ(readFile(), c.bytes) << c.name;
        ASSERT_TRUE(store.setDontShowIosWarningOnConnect(true)) << c.name;
        // Only the key just set is in the file, so nothing is salvaged from the broken content,
        // not even the entries that were intact.
        EXPECT_EQ(readFile(), kArrayNoDense + str("DontShowIosWarningOnConnect") + kTrue + kEnd)
            << c.name;
        QFile::remove(path());
    }
}

// An array without entries is valid and gives a record of size 0, which is different from the
// empty result for input that is refused.
TEST(PreferencesCodec, EmptyArrayIsAnEmptyRecord)
{
    const auto record = PreferencesCodec::decode(QByteArray::fromHex("090101"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->size(), 0);
}

TEST(PreferencesCodec, LaterDuplicateWins)
{
    const auto record =
        PreferencesCodec::decode(kArrayNoDense + str("SelectedMic") + QByteArray::fromHex("0401") +
                                 str("SelectedMic") + QByteArray::fromHex("0405") + kEnd);
    ASSERT_TRUE(record);
    // The second entry replaces the first instead of being added: 1 and then 5 under one key leave
    // a single entry holding 5.
    EXPECT_EQ(record->size(), 1);
    EXPECT_EQ(record->get("SelectedMic"), amf::Value(5));
}

} // namespace
} // namespace vz
