#include "qstringprinter.h"
#include "shell/join/joinanswerreader.h"

#include <gtest/gtest.h>

using vz::JoinAnswer;
using vz::JoinAnswerReader;

namespace {

struct ReadCase {
    const char *name;
    QByteArray xml;
    bool ok;
    // Expected texts of IsValidRoom and Title when ok.
    QString isValidRoom = {};
    QString title = {};
};

class AnswerReading : public ::testing::TestWithParam<ReadCase> {};

} // namespace

TEST_P(AnswerReading, ReadsDirectChildrenInTheRootsNamespace)
{
    const ReadCase &c = GetParam();
    const JoinAnswerReader::Result result = JoinAnswerReader::read(c.xml);
    ASSERT_EQ(result.ok, c.ok) << result.error.toStdString();
    if (!c.ok) {
        EXPECT_FALSE(result.error.isEmpty());
        return;
    }
    EXPECT_EQ(result.answer.text(JoinAnswer::IsValidRoom), c.isValidRoom);
    EXPECT_EQ(result.answer.text(JoinAnswer::Title), c.title);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, AnswerReading,
    ::testing::Values(
        ReadCase{"default_namespace",
                 R"(<?xml version="1.0" encoding="utf-8"?>
<VirtualRoomInfo xmlns="http://schemas.example/join" xmlns:i="http://www.w3.org/2001/XMLSchema-instance">
  <IsValidRoom>true</IsValidRoom><Title>Physics &amp; more</Title><Date i:nil="true"/>
</VirtualRoomInfo>)",
                 true, "true", "Physics & more"},
        ReadCase{"no_namespace", "<R><IsValidRoom>true</IsValidRoom><Title>T</Title></R>", true,
                 "true", "T"},
        ReadCase{
            "prefixed_root",
            R"(<a:R xmlns:a="urn:join"><a:IsValidRoom>true</a:IsValidRoom><IsValidRoom>false</IsValidRoom><a:Title>T</a:Title></a:R>)",
            true, "true", "T"},
        ReadCase{
            "child_in_other_namespace",
            R"(<R xmlns="urn:join"><b:IsValidRoom xmlns:b="urn:other">true</b:IsValidRoom><Title xmlns="">T</Title></R>)",
            true, "", ""},
        ReadCase{"grandchild_ignored",
                 "<R><Wrap><IsValidRoom>true</IsValidRoom></Wrap><Title>T</Title></R>", true, "",
                 "T"},
        ReadCase{"names_are_case_sensitive", "<R><isValidRoom>true</isValidRoom></R>", true, "",
                 ""},
        ReadCase{"missing_elements_read_empty", "<R/>", true, "", ""},
        ReadCase{"cdata_and_nested_text",
                 "<R><Title><![CDATA[a<b]]><b>c</b></Title><IsValidRoom>True</IsValidRoom></R>",
                 true, "True", "a<bc"},
        ReadCase{"duplicate_unknown_element_is_fine",
                 "<R><Extra>1</Extra><Extra>2</Extra><IsValidRoom>true</IsValidRoom></R>", true,
                 "true", ""},
        ReadCase{"duplicate_known_element",
                 "<R><IsValidRoom>false</IsValidRoom><IsValidRoom>true</IsValidRoom></R>", false},
        ReadCase{"duplicate_flag_further_down",
                 "<R><MeetingNotStarted>true</MeetingNotStarted><Title>T</Title>"
                 "<MeetingNotStarted>false</MeetingNotStarted></R>",
                 false},
        ReadCase{"unclosed_element", "<R><IsValidRoom>true</R>", false},
        ReadCase{"undeclared_prefix", "<x:R><IsValidRoom>true</IsValidRoom></x:R>", false},
        ReadCase{"content_after_root", "<R><IsValidRoom>true</IsValidRoom></R><R/>", false},
        ReadCase{"truncated", "<R><IsValidRoom>tr", false},
        ReadCase{"html_error_page", "<html><body>Service Unavailable</body>", false},
        ReadCase{"plain_text", "Service Unavailable", false}, ReadCase{"empty", "", false},
        ReadCase{"blanks_only", " \r\n\t", false},
        ReadCase{"declaration_only", R"(<?xml version="1.0"?>)", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(JoinAnswerReader, ReadsEveryElementOfAByEventIdAnswer)
{
    const JoinAnswerReader::Result result = JoinAnswerReader::read(R"(<Answer xmlns="urn:j">
        <ZymServerHost>127.0.0.5</ZymServerHost><ZymAppName>zym</ZymAppName>
        <ExternalSystem>ext</ExternalSystem><Institution>inst</Institution>
        <EventKey>ev</EventKey><ParticipantCode>p</ParticipantCode><Language>es-AR</Language>
        <IsValidParticipantCode>true</IsValidParticipantCode>
        <institutionLogoURL>http://l/logo.png</institutionLogoURL>
        <wallpaperURL>http://l/w.png</wallpaperURL></Answer>)");
    ASSERT_TRUE(result.ok);
    const JoinAnswer &a = result.answer;
    EXPECT_EQ(a.text(JoinAnswer::ZymServerHost), QStringLiteral("127.0.0.5"));
    EXPECT_EQ(a.text(JoinAnswer::ZymAppName), QStringLiteral("zym"));
    EXPECT_EQ(a.text(JoinAnswer::ExternalSystem), QStringLiteral("ext"));
    EXPECT_EQ(a.text(JoinAnswer::Institution), QStringLiteral("inst"));
    EXPECT_EQ(a.text(JoinAnswer::EventKey), QStringLiteral("ev"));
    EXPECT_EQ(a.text(JoinAnswer::ParticipantCode), QStringLiteral("p"));
    EXPECT_EQ(a.text(JoinAnswer::Language), QStringLiteral("es-AR"));
    EXPECT_TRUE(a.isTrue(JoinAnswer::IsValidParticipantCode));
    EXPECT_EQ(a.text(JoinAnswer::InstitutionLogoURL), QStringLiteral("http://l/logo.png"));
    EXPECT_EQ(a.text(JoinAnswer::WallpaperURL), QStringLiteral("http://l/w.png"));
    EXPECT_FALSE(a.isFalse(JoinAnswer::MeetingFinished));
}

TEST(JoinAnswerReader, RefusesOversizedAndOverdeepAnswers)
{
    QByteArray large =
        "<R><Title>" + QByteArray(JoinAnswerReader::MAX_ANSWER_BYTES, 'x') + "</Title></R>";
    EXPECT_FALSE(JoinAnswerReader::read(large).ok);

    QByteArray longText =
        "<R><Title>" + QByteArray(JoinAnswerReader::MAX_TEXT_CHARS + 1, 'x') + "</Title></R>";
    EXPECT_FALSE(JoinAnswerReader::read(longText).ok);

    QByteArray deep;
    for (int i = 0; i < JoinAnswerReader::MAX_DEPTH + 1; ++i)
        deep += "<d>";
    for (int i = 0; i < JoinAnswerReader::MAX_DEPTH + 1; ++i)
        deep += "</d>";
    EXPECT_FALSE(JoinAnswerReader::read(deep).ok);
}
