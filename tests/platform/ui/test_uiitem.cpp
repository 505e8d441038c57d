// The view pattern: skinned views from the factory, parts by name, skin states, bare views,
// the property twins and bubbling along the visual parents.
#include "fixture/probeview.h"
#include "platform/ui/viewfactory.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using vz::Event;
using vz::UiItem;
using vz::ViewFactory;
using vz::test::ProbeView;

namespace {

const QString kSkins = QStringLiteral("VzTest.Skins");
const QString kProbe = QStringLiteral("ProbeView");

class ViewPatternTest : public ::testing::Test {
protected:
    // A QML document made from text, owned by the test.
    std::unique_ptr<QObject> load(const QByteArray &qml)
    {
        QQmlComponent c(&engine);
        c.setData(qml, QUrl(QStringLiteral("qrc:/test/Document.qml")));
        std::unique_ptr<QObject> o(c.create());
        EXPECT_TRUE(o) << c.errorString().toStdString();
        return o;
    }

    QQmlEngine engine;
    ViewFactory *factory = ViewFactory::forEngine(&engine);
    QQuickItem root;
};

TEST_F(ViewPatternTest, OneFactoryPerEngine)
{
    EXPECT_EQ(ViewFactory::forEngine(&engine), factory);
    EXPECT_EQ(factory->engine(), &engine);
}

TEST_F(ViewPatternTest, SkinnedViewFindsItsPartsOnceWithInitialPropertiesSet)
{
    // Both the PascalCase name and its twin reach the view before it completes.
    for (const QString &name : {QStringLiteral("Value"), QStringLiteral("value")}) {
        SCOPED_TRACE(name.toStdString());
        auto *view = factory->create<ProbeView>(kSkins, kProbe, {{name, 7}}, &root);
        ASSERT_NE(view, nullptr) << factory->errorString().toStdString();
        EXPECT_EQ(view->partsReadyCalls, 1);
        EXPECT_EQ(view->valueAtPartsReady, 7);
        EXPECT_TRUE(view->isViewComplete());
        // A declared child, a Loader item and a Repeater delegate; the optional icon is absent.
        EXPECT_EQ(view->foundParts,
                  QStringList({QStringLiteral("background"), QStringLiteral("loaded"),
                               QStringLiteral("repeated1")}));
        EXPECT_EQ(view->part(QStringLiteral("iconDisplay")), nullptr);
        EXPECT_EQ(view->parentItem(), &root);
        EXPECT_EQ(view->parent(), &root);
        EXPECT_EQ(view->size(), QSizeF(120, 40));
    }
}

TEST_F(ViewPatternTest, SkinStateDrivesTheSkinStates)
{
    auto *view = factory->create<ProbeView>(kSkins, kProbe, {}, &root);
    ASSERT_NE(view, nullptr);
    QQuickItem *background = view->partItem(QStringLiteral("background"));
    ASSERT_NE(background, nullptr);
    QSignalSpy changed(view, &UiItem::skinStateChanged);

    view->setSkinState(QStringLiteral("error"));
    EXPECT_EQ(view->state(), QStringLiteral("error"));
    EXPECT_EQ(background->property("color").value<QColor>(), QColor(0xcc, 0x00, 0x00));

    view->setSkinState(QStringLiteral("error"));
    EXPECT_EQ(changed.count(), 1);

    view->setSkinState(QString());
    EXPECT_EQ(view->state(), QString());
    EXPECT_EQ(background->property("color").value<QColor>(), QColor(0x33, 0x66, 0xcc));
}

TEST_F(ViewPatternTest, FactoryRefusesWhatItCannotMake)
{
    struct Case {
        const char *uri;
        const char *type;
    };
    const Case cases[] = {
        {"VzTest.Skins", "NoSuchView"},         // unknown type
        {"No.Such.Module", "ProbeView"},        // unknown module
        {"QtQuick\nItem {}\n//", "ProbeView"},  // not a module name
        {"VzTest.Skins", "ProbeView {}\nItem"}, // not a type name
        {"VzTest.Skins", "QtQuick.Item"},       // a qualified name
        {"", "ProbeView"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(factory->create(QString::fromUtf8(c.uri), QString::fromUtf8(c.type)), nullptr);
        EXPECT_FALSE(factory->errorString().isEmpty());
    }
    // Made, but not the class asked for: dropped.
    EXPECT_EQ(factory->create<ProbeView>(QStringLiteral("QtQuick"), QStringLiteral("Item")),
              nullptr);
    // A failure leaves the factory usable.
    EXPECT_NE(factory->create<ProbeView>(kSkins, kProbe, {}, &root), nullptr);
}

TEST_F(ViewPatternTest, UnknownInitialPropertyIsRefusedAndLaterViewsStillWork)
{
    QObject *made = factory->create(kSkins, kProbe, {{QStringLiteral("noSuchProperty"), 1}}, &root);
    EXPECT_EQ(made, nullptr);
    EXPECT_TRUE(factory->errorString().contains(QStringLiteral("noSuchProperty")));
    EXPECT_TRUE(root.childItems().isEmpty());
    auto *next = factory->create<ProbeView>(kSkins, kProbe, {{QStringLiteral("value"), 2}}, &root);
    ASSERT_NE(next, nullptr) << factory->errorString().toStdString();
    EXPECT_EQ(next->Value(), 2);
}

TEST_F(ViewPatternTest, BareViewCompletesOnceWithoutParts)
{
    auto *view = ViewFactory::createBare<ProbeView>(&root);
    QSignalSpy completed(view, &UiItem::viewCompleted);
    EXPECT_EQ(view->partsReadyCalls, 1);
    EXPECT_TRUE(view->foundParts.isEmpty());
    EXPECT_EQ(view->parentItem(), &root);
    view->completeBare();
    EXPECT_EQ(view->partsReadyCalls, 1);
    EXPECT_EQ(completed.count(), 0);
}

TEST_F(ViewPatternTest, TwinIsSettableInADeclarationAndHandlesChanges)
{
    auto doc = load("import VzTest.Skins\nProbeView { value: 3 }\n");
    auto *view = qobject_cast<ProbeView *>(doc.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Value(), 3);
    EXPECT_EQ(view->valueAtPartsReady, 3);
    const int before = view->property("changes").toInt();
    view->setValue(4);
    view->setValue(4);
    EXPECT_EQ(view->property("changes").toInt(), before + 1);
    EXPECT_EQ(view->property("Value").toInt(), 4);
}

TEST_F(ViewPatternTest, EventsBubbleAlongVisualParentsToTheNearestViews)
{
    auto doc = load(R"(
import QtQuick
import Vantrelzym.Platform
UiItem {
    objectName: "outer"
    Item {
        UiItem {
            objectName: "middle"
            Loader { sourceComponent: UiItem { objectName: "inner" } }
        }
    }
}
)");
    auto *outer = qobject_cast<UiItem *>(doc.get());
    ASSERT_NE(outer, nullptr);
    auto *middle = outer->partAs<UiItem>(QStringLiteral("middle"));
    auto *inner = outer->partAs<UiItem>(QStringLiteral("inner"));
    ASSERT_TRUE(middle && inner);

    QStringList heard;
    for (UiItem *v : {inner, middle, outer}) {
        v->addEventListener(QStringLiteral("onOk"), [&heard, v, inner](Event &e) {
            heard << v->objectName();
            EXPECT_EQ(e.target(), static_cast<vz::EventDispatcher *>(inner));
            EXPECT_EQ(e.currentTarget(), static_cast<vz::EventDispatcher *>(v));
        });
    }
    // Raised the way a skin raises a plain event.
    ASSERT_TRUE(QMetaObject::invokeMethod(inner, "raise", Q_ARG(QString, QStringLiteral("onOk")),
                                          Q_ARG(bool, true)));
    EXPECT_EQ(heard, QStringList({QStringLiteral("inner"), QStringLiteral("middle"),
                                  QStringLiteral("outer")}));

    // An explicit event parent (an overlay's opener) wins over the visual one.
    heard.clear();
    inner->setEventParent(outer);
    inner->dispatchEvent(QStringLiteral("onOk"), true);
    EXPECT_EQ(heard, QStringList({QStringLiteral("inner"), QStringLiteral("outer")}));

    // Not bubbling: the target only.
    heard.clear();
    inner->dispatchEvent(QStringLiteral("onOk"), false);
    EXPECT_EQ(heard, QStringList({QStringLiteral("inner")}));
}

} // namespace
