#pragma once

#include <QJsonArray>
#include <QString>

#include <gtest/gtest.h>

namespace vz::test {

// Fixture of the tests against the npm AMF codecs, driven by
// tools/npm/amfcheck.js under node. Skips when node is not installed and fails
// when the npm packages are missing.
class AmfCheckTest : public ::testing::Test {
protected:
    void SetUp() override;

    // One node process for all requests; returns one result per request.
    QJsonArray runBatch(const QJsonArray &requests);

    QString m_node;
    QString m_script;
};

} // namespace vz::test
