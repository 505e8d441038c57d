// The skinned poll voting window offscreen on a phone and a tablet: the countdown, a picked
// row, the error of a refused vote, and a poll's texts shown exactly as typed.
#include "gateway/entities/polldto.h"
#include "people/breakoutroomspopupcomponent.h"
#include "people/polloptionitemrenderer.h"
#include "people/pollvotingwindow.h"
#include "platform/i18n/texts.h"
#include "platform/time/virtualtime.h"
#include "platform/ui/viewfactory.h"
#include "room/components/overlaybasecomponent.h"
#include "room/context/roomcontext.h"
#include "shell/properties/phoneproperties.h"
#include "shell/properties/tabletproperties.h"
#include "support/offscreenview.h"
#include "support/viewstyles.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace vz {
namespace {

using test::kViewDevices;
using test::sceneRect;
using test::ViewDevice;

const QString kSkins = QStringLiteral("Vantrelzym.People.Skins");

PollDTO poll(const QString &question, const QStringList &options, double minutes)
{
    QJsonArray rows;
    for (const QString &o : options)
        rows.append(QJsonObject{{QStringLiteral("description"), o}});
    return PollDTO(QJsonObject{{QStringLiteral("question"), question},
                               {QStringLiteral("options"), rows},
                               {QStringLiteral("hasDuration"), minutes > 0},
                               {QStringLiteral("duration"), minutes}});
}

class PollViewsTest : public ::testing::TestWithParam<ViewDevice> {
protected:
    void SetUp() override
    {
        const ViewDevice &d = GetParam();
        RoomContext::resetForTesting();
        OverlayBaseComponent::forgetAllSources();
        Texts::Instance()->setLocale(QStringLiteral("en_US"));
        profile.reset(d.phone ? static_cast<DeviceProperties *>(new PhoneProperties)
                              : static_cast<DeviceProperties *>(new TabletProperties));
        RoomContext::setCurrentDeviceProperties(profile.get());
        test::applyStartupStyles(*profile, d.size);
        ASSERT_TRUE(test::showWindow(window, d, QColor(0x59, 0x59, 0x5B)));
        view = factory->create<PollVotingWindow>(kSkins, QStringLiteral("PollVotingWindow"), {},
                                                 window.contentItem());
        ASSERT_NE(view, nullptr) << factory->errorString().toStdString();
        view->setSize(window.size());
        view->setVisible(false);
    }
    void TearDown() override
    {
        delete view;
        test::resetStyles();
        RoomContext::setCurrentDeviceProperties(nullptr);
        OverlayBaseComponent::forgetAllSources();
    }

    void open(const PollDTO &p)
    {
        RoomContext::setCurrentPollIndex(0);
        view->openVotingWindow(p);
        vt.advance(400);
        test::settleWindow(vt, window);
    }
    QImage grab(const QString &what) { return test::grabWindow(vt, window, what, GetParam()); }

    // The rows in the visual tree (a list's delegates have no QObject parent to search).
    QList<PollOptionItemRenderer *> rows() const
    {
        QList<PollOptionItemRenderer *> out;
        QList<QQuickItem *> pending{view};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (auto *row = qobject_cast<PollOptionItemRenderer *>(item); row && row->isVisible())
                out.append(row);
            pending.append(item->childItems());
        }
        return out;
    }

    VirtualTime vt{16};
    std::unique_ptr<DeviceProperties> profile;
    QQmlEngine engine;
    QQuickWindow window;
    ViewFactory *factory = ViewFactory::forEngine(&engine);
    PollVotingWindow *view = nullptr;
};

} // namespace

TEST_P(PollViewsTest, CountdownAndAPickedRow)
{
    open(poll(QStringLiteral("Which day suits the review?"),
              {QStringLiteral("Monday"), QStringLiteral("Wednesday"), QStringLiteral("Friday")},
              2));
    view->handleOptionSelected(1);
    test::settleWindow(vt, window);

    QQuickItem *question = view->partItem(QStringLiteral("questionText"));
    QQuickItem *countdown = view->partItem(QStringLiteral("timeLeftText"));
    QQuickItem *ok = view->partItem(QStringLiteral("okButton"));
    ASSERT_TRUE(question && countdown && ok);
    EXPECT_TRUE(countdown->isVisible());
    EXPECT_TRUE(countdown->property("text").toString().endsWith(QStringLiteral("02:00")) ||
                countdown->property("text").toString().endsWith(QStringLiteral("01:59")));
    EXPECT_TRUE(ok->isEnabled()) << "a row is picked";

    const auto list = rows();
    ASSERT_EQ(list.size(), 3);
    int selected = 0;
    for (PollOptionItemRenderer *row : list) {
        EXPECT_DOUBLE_EQ(row->height(), 85);
        if (row->skinState() == QLatin1String("selected")) {
            ++selected;
            EXPECT_EQ(row->Description(), QStringLiteral("Wednesday"));
        }
    }
    EXPECT_EQ(selected, 1);
    // Rows below the question, OK below the rows, all inside the window.
    EXPECT_GT(sceneRect(list.first()).top(), sceneRect(question).bottom() - 1);
    EXPECT_TRUE(QRectF(0, 0, window.width(), window.height()).contains(sceneRect(ok)));
    grab(QStringLiteral("polls-breakout-countdown"));
}

TEST_P(PollViewsTest, RefusedVoteShowsTheError)
{
    open(poll(QStringLiteral("Ready?"), {QStringLiteral("Yes"), QStringLiteral("No")}, 0));
    QQuickItem *error = view->partItem(QStringLiteral("errorMessage"));
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->isVisible());
    view->handleOptionSelected(0);
    view->handleSendingPollChoice();
    view->voteProcessingError();
    vt.advance(300);
    test::settleWindow(vt, window);
    EXPECT_TRUE(error->isVisible());
    EXPECT_GT(error->height(), 0);
    EXPECT_DOUBLE_EQ(error->opacity(), 1);
    EXPECT_FALSE(view->partItem(QStringLiteral("timeLeftText"))->isVisible())
        << "no countdown without a time limit";
    grab(QStringLiteral("polls-breakout-error"));
}

TEST_P(PollViewsTest, MarkupInAPollShowsAsTyped)
{
    const QString markup = QStringLiteral("<b>x</b><img src=\"http://127.0.0.1/x.png\">");
    open(poll(markup, {markup}, 0));
    QQuickItem *question = view->partItem(QStringLiteral("questionText"));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->property("text").toString(), markup);
    EXPECT_EQ(question->property("textFormat").toInt(), int(Qt::PlainText));
    const auto list = rows();
    ASSERT_EQ(list.size(), 1);
    QQuickItem *optionText = list.first()->partItem(QStringLiteral("optionText"));
    ASSERT_TRUE(optionText);
    EXPECT_EQ(optionText->property("textFormat").toInt(), int(Qt::PlainText));
    // Plain text lays the markup out as characters: far wider than the single rendered "x".
    EXPECT_GT(question->property("contentWidth").toReal(),
              10 * question->property("font").value<QFont>().pixelSize());
    grab(QStringLiteral("polls-breakout-markup"));
}

TEST_P(PollViewsTest, TheBreakoutMessageShowsItsTextAsTyped)
{
    const QString message =
        QStringLiteral("Ana X: <b>x</b><img src=\"http://127.0.0.1/x.png\"> back at ten");
    RoomContext::setBreakoutRoomsMessageText(message);
    auto *content = factory->create<BreakoutRoomsPopupComponent>(
        kSkins, QStringLiteral("BreakoutRoomsPopupComponent"), {}, window.contentItem());
    ASSERT_NE(content, nullptr) << factory->errorString().toStdString();
    content->setWidth(window.width() * profile->BigPopupWidthFactor());
    content->setMessage();
    RoomContext::setBreakoutRoomsMessageText(QStringLiteral("later"));
    test::settleWindow(vt, window);
    EXPECT_EQ(content->messageText(), message) << "copied once, when the message is built";
    QQuickItem *label = content->partItem(QStringLiteral("messageWithCountDown"));
    QQuickItem *row = content->partItem(QStringLiteral("messageContainer"));
    ASSERT_TRUE(label && row);
    EXPECT_EQ(label->property("text").toString(), message);
    EXPECT_EQ(label->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_GT(content->height(), 0);
    EXPECT_LE(sceneRect(label).right(), sceneRect(content).right() + 1);
    grab(QStringLiteral("polls-breakout-message"));
    delete content;
}

INSTANTIATE_TEST_SUITE_P(Devices, PollViewsTest, ::testing::ValuesIn(kViewDevices),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace vz
