#pragma once

#include "platform/events/eventdispatcher.h"

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// How to make a view
// ==================
//
// Behaviour in C++, look in QML, as Qt Quick Controls splits them:
//
// 1. The C++ template: a class deriving from UiItem (QML_ELEMENT) in the subsystem's templates
//    module (a library that is also a QML module, for example vz_commons, URI Vantrelzym.Commons).
//    It holds the state, the rules, timers and effects. Properties the system names in PascalCase
//    keep that name and get a lowerCamel twin (VZ_PROPERTY_TWIN in propertymacros.h) so QML can
//    set them in a declaration and handle their change.
// 2. The skin: a QML file of the same name in the subsystem's skins module (QML-only, for
//    example qml/commons, URI Vantrelzym.Commons.Skins). Its root is the template, imported with a
//    qualifier (a C++ type and a QML file of one name cannot share a module):
//        import QtQuick
//        import Vantrelzym.Commons as T
//        T.BaseWindowControl { id: control
//            Rectangle { objectName: "background"; opacity: control.BackgroundAlpha }
//            states: [ State { name: "error"; when: control.skinState === "error" } ] }
//    Other QML composes views by importing the skins module unqualified, so `BaseWindowControl {}`
//    there is the skinned view, and the templates module only with a qualifier (for its
//    singletons: `import Vantrelzym.Commons as C` ... `C.CommonUIStyles.MediumFontSize`); both
//    unqualified would make every type name ambiguous. A skin draws the whole look of its class:
//    the skin of a C++ subclass of BaseWindowControl does not inherit BaseWindowControl.qml.
// 3. Named parts: the skin gives the items C++ needs an objectName. The C++ side looks them up in
//    partsReady() with part()/partAs<T>() (QObject children first, then the visual tree, so Loader
//    items and Repeater delegates are found) and treats a missing optional part as absent.
// 4. View states: C++ sets skinState ("up", "down", "disabled", "normal", "error", ...); the skin
//    maps it with `states` whose `when` compares control.skinState.
// 5. Making views from C++: ViewFactory::forEngine(engine)->create<T>(skinsUri, typeName,
//    initialProperties, parentItem) makes the skinned view; initial properties are set before the
//    view completes, so values read "when creation completes" see them.
// 6. Tests that do not care about the look make the bare class with ViewFactory::createBare<T>(),
//    which calls completeBare(): a C++-made item never gets componentComplete() from QML, so
//    without it partsReady() would never run.
// 7. Events: a view is an EventDispatcher. Bubbling events rise to the nearest enclosing item that
//    is a dispatcher; anything shown in an overlay layer gets setEventParent(opener) instead.
//    Qt signals (NOTIFY) carry property changes to bindings; they are not the system's events.
// 8. Time and motion: no QTimer, QML Timer, PauseAnimation or Animators; C++ motion uses Effect
//    (effect.h), skins use NumberAnimation/ColorAnimation, so tests run in virtual time.
// 9. Containers: a skin that takes its users' children into a part declares
//    `default property alias content: <part>.data` and puts its own items under `data: [...]`
//    (see qml/commons/BaseWindowControl.qml).
// 10. Build: the templates library is qt_add_library(STATIC) + qt_add_qml_module(SOURCES ...,
//    DEPENDENCIES QtQuick Vantrelzym.Platform) linking vz_ui; the skins library is a QML-only
//    module linking the templates library and its plugin (<target>plugin). Whoever uses the views
//    links the skins library and its plugin; the app adds the import path "qrc:/", tests get
//    build/imports through QML_IMPORT_PATH from the test main.

namespace vz {

// The base of every view: a Qt Quick item that is also an event dispatcher, with named parts
// found once its skin is complete and a skinState the skin maps with `states`.
class UiItem : public QQuickItem, public EventDispatcher {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString skinState READ skinState WRITE setSkinState NOTIFY skinStateChanged)

public:
    explicit UiItem(QQuickItem *parent = nullptr);
    ~UiItem() override;

    QString skinState() const { return m_skinState; }
    void setSkinState(const QString &state);

    // The part whose objectName is `name`: QObject children first, then the visual tree.
    // nullptr when the skin has no such part.
    QObject *part(const QString &name) const;
    QQuickItem *partItem(const QString &name) const
    {
        return qobject_cast<QQuickItem *>(part(name));
    }
    template <class T> T *partAs(const QString &name) const
    {
        return qobject_cast<T *>(part(name));
    }

    // For views made in C++ without a skin (tests): runs the completion a QML-made view gets
    // from componentComplete(). Does nothing on a view that already completed.
    void completeBare();
    // True once partsReady() has run.
    bool isViewComplete() const { return m_viewComplete; }

    // Raises a plain event with only a type ("onOk", "minimize"); for skins and QML composers.
    Q_INVOKABLE bool raise(const QString &type, bool bubbles = false);

Q_SIGNALS:
    void skinStateChanged();
    // After partsReady(): the view and its skin are complete.
    void viewCompleted();

protected:
    void componentComplete() override;
    // Runs once, when the view and its skin are complete: look up parts and hand over values
    // stored before the skin existed here. Derived classes call the base first.
    virtual void partsReady() {}

    EventDispatcher *naturalEventParent() const override;

private:
    void finishView();

    QString m_skinState;
    bool m_viewComplete = false;
};

} // namespace vz
