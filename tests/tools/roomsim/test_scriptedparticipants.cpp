/*
 * Checks the two static entry points through which scripted participants are described:
 * parseControl for single command lines and checkDefinitions for the list in a room file. Both
 * tests walk a table of inputs, good and bad, and need neither a server nor a window. A bad
 * command line must yield no control and a non-empty error. A bad definition must yield an error
 * that begins with the path of the faulty field, and a sound one an empty text.
 */
#include "roomsim/scriptedparticipantsarea.h"
#include "shell/join/qstringprinter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace vz;
using Control = ScriptedParticipantsArea::Control;

namespace {

TEST(ScriptedParticipants, ControlLines)
{
    // For a line with ok false the fields after it are never compared; they only fill the row.
    struct Case {
        const char *line;
        bool ok;
        Control::Kind kind;
        QString name;
        bool teacher;
        bool raised;
        QString method;
        QStringList texts;
    };
    using K = Control::Kind;
    // An unquoted underscore in a name becomes a space, so Sam_Script and a quoted "Sam Script"
    // name the same participant. `raised` is true unless a raise line ends in off, even for the
    // other kinds. The arguments of invoke become texts: a string loses its quotes, an object
    // stays compact JSON, and a missing list gives no texts.
    const std::vector<Case> cases = {
        {"join Sam_Script", true, K::Join, "Sam Script", false, true, {}, {}},
        {"join \"Eli Tutor\" teacher", true, K::Join, "Eli Tutor", true, true, {}, {}},
        {"leave scripted-sam", true, K::Leave, "scripted-sam", false, true, {}, {}},
        {"raise Sam_Script", true, K::Raise, "Sam Script", false, true, {}, {}},
        {"  raise Sam_Script off  ", true, K::Raise, "Sam Script", false, false, {}, {}},
        {"invoke notifyRecordingStarted [\"true\"]",
         true,
         K::Invoke,
         "",
         false,
         true,
         "notifyRecordingStarted",
         {"true"}},
        {"invoke notifyUserLeave [{\"a\":1}]",
         true,
         K::Invoke,
         "",
         false,
         true,
         "notifyUserLeave",
         {"{\"a\":1}"}},
        {"invoke roomClosed", true, K::Invoke, "", false, true, "roomClosed", {}},
        {"", false, K::Join, "", false, true, {}, {}},
        {"dance Sam", false, K::Join, "", false, true, {}, {}},
        {"join", false, K::Join, "", false, true, {}, {}},
        {"join Sam admin", false, K::Join, "", false, true, {}, {}},
        {"join \"Sam", false, K::Join, "", false, true, {}, {}},
        {"raise Sam maybe", false, K::Join, "", false, true, {}, {}},
        {"leave a b", false, K::Join, "", false, true, {}, {}},
        {"invoke", false, K::Join, "", false, true, {}, {}},
        {"invoke 9bad []", false, K::Join, "", false, true, {}, {}},
        {"invoke notify {\"not\": \"a list\"}", false, K::Join, "", false, true, {}, {}},
        {"invoke notify [1,", false, K::Join, "", false, true, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        QString error;
        const auto control = ScriptedParticipantsArea::parseControl(c.line, &error);
        // Guards the dereferences below: a line that wrongly fails to parse ends the test here,
        // with the parser's own error.
        ASSERT_EQ(control.has_value(), c.ok) << error.toStdString();
        if (!c.ok) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        // Compared as ints, so a mismatch prints as two readable numbers.
        EXPECT_EQ(int(control->kind), int(c.kind));
        EXPECT_EQ(control->name, c.name);
        EXPECT_EQ(control->teacher, c.teacher);
        EXPECT_EQ(control->raised, c.raised);
        EXPECT_EQ(control->method, c.method);
        EXPECT_EQ(control->texts, c.texts);
    }
}

TEST(ScriptedParticipants, RoomFileEntries)
{
    struct Case {
        const char *json;
        const char *error; // "" when sound
    };
    const std::vector<Case> cases = {
        {"[]", ""},
        {"[{\"name\": \"Sam\"}]", ""},
        {"[{\"name\": \"Eli T\", \"role\": \"teacher\", \"afterEntries\": 2, \"joinMs\": 10, "
         "\"leaveMs\": 50, \"actions\": [{\"atMs\": 1, \"do\": \"raise\"}, "
         "{\"atMs\": 2, \"do\": \"status\", \"values\": {}}]}]",
         ""},
        {"{}", "participants: a list expected"},
        {"[{}]", "participants[0].name: a text expected"},
        {"[{\"name\": \" \"}]", "participants[0].name: a text expected"},
        {"[{\"name\": \"S\", \"role\": \"admin\"}]", "participants[0].role"},
        {"[{\"name\": \"S\", \"joinMs\": -1}]", "participants[0].joinMs"},
        {"[{\"name\": \"S\", \"leaveMs\": \"soon\"}]", "participants[0].leaveMs"},
        {"[{\"name\": \"S\", \"actions\": [{\"atMs\": 1, \"do\": \"dance\"}]}]",
         "participants[0].actions[0].do"},
        {"[{\"name\": \"S\", \"actions\": [{\"do\": \"raise\"}]}]",
         "participants[0].actions[0].atMs"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const QJsonDocument doc = QJsonDocument::fromJson(c.json);
        // The value is taken out of the document because the check expects a list or an object
        // directly. JSON that does not parse would arrive as an empty object and look like the
        // "{}" case, so keep the rows well formed.
        const QJsonValue value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        const QString error = ScriptedParticipantsArea::checkDefinitions(value);
        // Only the beginning has to match: "participants[0].role" accepts any reason after the
        // path.
        if (!*c.error)
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        else
            EXPECT_TRUE(error.startsWith(QLatin1String(c.error))) << error.toStdString();
    }
    // A room file without any participants entry is sound.
    EXPECT_TRUE(ScriptedParticipantsArea::checkDefinitions(QJsonValue::Undefined).isEmpty());
}

} // namespace
