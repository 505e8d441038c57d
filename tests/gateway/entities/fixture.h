#pragma once

#include "gateway/entities/jsontext.h"
#include "support/testenv.h"

#include <QFile>
#include <QJsonValue>

#include <gtest/gtest.h>

namespace vz::test {

// The parsed content of tests/gateway/fixtures/<name>; Undefined (and a test
// failure) when the file is missing or not JSON.
inline QJsonValue gatewayFixture(const QString &name)
{
    QFile file(sourcePath(QStringLiteral("tests/gateway/fixtures/") + name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << name.toStdString();
        return QJsonValue(QJsonValue::Undefined);
    }
    const auto value = JsonText::parse(file.readAll());
    if (!value) {
        ADD_FAILURE() << "fixture is not JSON: " << name.toStdString();
        return QJsonValue(QJsonValue::Undefined);
    }
    return *value;
}

} // namespace vz::test
