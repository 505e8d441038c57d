#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariantMap>

class QQmlComponent;
#include <QQmlEngine>

namespace vz {

// The one way views are made from C++.
//
// create() makes the skinned view: the QML type `type` of the skins module `uri`, for example
// ("Vantrelzym.Commons.Skins", "BaseButtonControl"). Initial properties (PascalCase names or
// their lowerCamel twins) are set before the view completes, so a value read "when creation
// completes" sees them. The view gets `parentItem` as its visual and QObject parent; without one
// the caller owns it. Qt 6.4 has no QQmlComponent::loadFromModule, so the type is wrapped in a
// one-line document with a qrc: address (an unknown scheme would load asynchronously).
//
// createBare() makes the C++ class without a skin and completes it, for tests that do not care
// about the look.
class ViewFactory : public QObject {
    Q_OBJECT
public:
    explicit ViewFactory(QQmlEngine *engine);
    ~ViewFactory() override;

    // The factory of `engine`, made on first use and owned by the engine.
    static ViewFactory *forEngine(QQmlEngine *engine);

    QObject *create(const QString &uri, const QString &type,
                    const QVariantMap &initialProperties = {}, QQuickItem *parentItem = nullptr);

    // nullptr when the made object is not a T (it is deleted then).
    template <class T>
    T *create(const QString &uri, const QString &type, const QVariantMap &initialProperties = {},
              QQuickItem *parentItem = nullptr)
    {
        QObject *made = create(uri, type, initialProperties, parentItem);
        T *typed = qobject_cast<T *>(made);
        if (made && !typed) {
            m_lastError = QStringLiteral("%1 is not the class asked for").arg(type);
            delete made;
        }
        return typed;
    }

    template <class T> static T *createBare(QQuickItem *parentItem = nullptr)
    {
        T *view = new T(parentItem);
        view->completeBare();
        return view;
    }

    // The skinned view when `context` lives in a QML engine; else, and when the skin cannot be
    // made (the factory logs why), the bare class given the initial properties and completed.
    template <class T>
    static T *createSkinnedOrBare(const QObject *context, const QString &uri, const QString &type,
                                  const QVariantMap &initialProperties = {},
                                  QQuickItem *parentItem = nullptr)
    {
        if (QQmlEngine *engine = qmlEngine(context)) {
            if (T *view = forEngine(engine)->create<T>(uri, type, initialProperties, parentItem))
                return view;
        }
        T *view = new T(parentItem);
        for (auto it = initialProperties.cbegin(); it != initialProperties.cend(); ++it)
            view->setProperty(it.key().toUtf8().constData(), it.value());
        view->completeBare();
        return view;
    }

    QQmlEngine *engine() const { return m_engine; }
    // Why the last create() returned nullptr.
    QString errorString() const { return m_lastError; }

private:
    QQmlComponent *component(const QString &uri, const QString &type);
    void fail(const QString &uri, const QString &type, QQmlComponent *c);

    QPointer<QQmlEngine> m_engine;
    QHash<QString, QQmlComponent *> m_components;
    QString m_lastError;
};

} // namespace vz
