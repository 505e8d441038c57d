#include "viewfactory.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcViewFactory, "vz.ui.factory")

namespace vz {

namespace {

bool isIdentifierPath(const QString &s)
{
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)*$"));
    return re.match(s).hasMatch();
}

} // namespace

ViewFactory::ViewFactory(QQmlEngine *engine) : QObject(engine), m_engine(engine) {}

ViewFactory::~ViewFactory() = default;

ViewFactory *ViewFactory::forEngine(QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    if (auto *existing = engine->findChild<ViewFactory *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ViewFactory(engine);
}

QQmlComponent *ViewFactory::component(const QString &uri, const QString &type)
{
    const QString key = uri + QLatin1Char('/') + type;
    if (QQmlComponent *cached = m_components.value(key))
        return cached;
    auto *c = new QQmlComponent(m_engine, this);
    const QString document = QStringLiteral("import %1\n%2 {}\n").arg(uri, type);
    const QUrl url(QStringLiteral("qrc:/vz/factory/%1/%2.qml")
                       .arg(QString(uri).replace(QLatin1Char('.'), QLatin1Char('/')), type));
    c->setData(document.toUtf8(), url);
    m_components.insert(key, c);
    return c;
}

QObject *ViewFactory::create(const QString &uri, const QString &type,
                             const QVariantMap &initialProperties, QQuickItem *parentItem)
{
    m_lastError.clear();
    if (!m_engine) {
        m_lastError = QStringLiteral("no QML engine");
        return nullptr;
    }
    // The names go into a QML document: only module and type names are accepted.
    if (!isIdentifierPath(uri) || !isIdentifierPath(type) || type.contains(QLatin1Char('.'))) {
        m_lastError = QStringLiteral("not a module and type name: %1 %2").arg(uri, type);
        qCWarning(lcViewFactory).noquote() << m_lastError;
        return nullptr;
    }
    QQmlComponent *c = component(uri, type);
    if (!c->isReady()) {
        fail(uri, type, c);
        return nullptr;
    }
    QObject *made = c->beginCreate(m_engine->rootContext());
    if (!made) {
        fail(uri, type, c);
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
    if (!initialProperties.isEmpty())
        c->setInitialProperties(made, initialProperties);
    if (parentItem) {
        if (auto *item = qobject_cast<QQuickItem *>(made))
            item->setParentItem(parentItem);
        made->setParent(parentItem);
    }
    c->completeCreate();
    if (c->isError()) {
        // A view that missed one of its initial properties is not the view asked for.
        fail(uri, type, c);
        delete made;
        return nullptr;
    }
    return made;
}

void ViewFactory::fail(const QString &uri, const QString &type, QQmlComponent *c)
{
    m_lastError = c->errorString().trimmed();
    qCWarning(lcViewFactory).noquote() << "cannot make" << uri << type << m_lastError;
    // A component keeps its errors: make a fresh one next time.
    m_components.remove(uri + QLatin1Char('/') + type);
    c->deleteLater();
}

} // namespace vz
