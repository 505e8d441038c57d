#include "commonuistyles.h"

#include <QLoggingCategory>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcStyles, "vz.commons.styles")

namespace vz {

CommonUIStyles::CommonUIStyles() = default;

CommonUIStyles *CommonUIStyles::Instance()
{
    static CommonUIStyles *instance = new CommonUIStyles;
    return instance;
}

CommonUIStyles *CommonUIStyles::create(QQmlEngine *, QJSEngine *)
{
    CommonUIStyles *styles = Instance();
    QQmlEngine::setObjectOwnership(styles, QQmlEngine::CppOwnership);
    return styles;
}

void CommonUIStyles::assign(qreal &field, qreal value, void (CommonUIStyles::*changed)())
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(this->*changed)();
}

void CommonUIStyles::setBaseFontSize(qreal value)
{
    assign(m_baseFontSize, value, &CommonUIStyles::BaseFontSizeChanged);
    assign(m_smallestFontSize, value * 0.5, &CommonUIStyles::SmallestFontSizeChanged);
    assign(m_smallerFontSize, value * 0.7, &CommonUIStyles::SmallerFontSizeChanged);
    assign(m_smallFontSize, value * 0.85, &CommonUIStyles::SmallFontSizeChanged);
    assign(m_mediumFontSize, value, &CommonUIStyles::MediumFontSizeChanged);
    assign(m_largeFontSize, value * 1.2, &CommonUIStyles::LargeFontSizeChanged);
}

void CommonUIStyles::setBaseElementSpacing(qreal value)
{
    assign(m_baseElementSpacing, value, &CommonUIStyles::BaseElementSpacingChanged);
    assign(m_baseContainerPadding, value, &CommonUIStyles::BaseContainerPaddingChanged);
    assign(m_baseContainerRadius, value, &CommonUIStyles::BaseContainerRadiusChanged);
}

void CommonUIStyles::setBaseElementScale(qreal value)
{
    assign(m_baseElementScale, value, &CommonUIStyles::baseElementScaleChanged);
    qCDebug(lcStyles).noquote() << QStringLiteral("BaseElementScale: ") + QString::number(value);
}

QUrl CommonUIStyles::iconLoading() const
{
    return QUrl(QStringLiteral("qrc:/Vantrelzym/Commons/images/iconLoading.png"));
}

} // namespace vz
