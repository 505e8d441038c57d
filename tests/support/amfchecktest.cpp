#include "support/amfchecktest.h"

#include "support/testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

namespace vz::test {

void AmfCheckTest::SetUp()
{
    m_node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (m_node.isEmpty())
        m_node = QStandardPaths::findExecutable(QStringLiteral("nodejs"));
    if (m_node.isEmpty())
        GTEST_SKIP() << "node is not installed";
    m_script = sourcePath(QStringLiteral("tools/npm/amfcheck.js"));
    ASSERT_TRUE(QFileInfo::exists(QFileInfo(m_script).dir().filePath("node_modules/amf3-ts")))
        << "npm packages missing: run scripts/setup (npm ci in tools/npm)";
}

QJsonArray AmfCheckTest::runBatch(const QJsonArray &requests)
{
    QProcess node;
    node.setProgram(m_node);
    node.setArguments({m_script, QStringLiteral("batch")});
    node.start();
    EXPECT_TRUE(node.waitForStarted(10000));
    node.write(QJsonDocument(requests).toJson(QJsonDocument::Compact));
    node.closeWriteChannel();
    if (!node.waitForFinished(60000)) {
        node.kill();
        node.waitForFinished(5000);
        ADD_FAILURE() << "node did not finish";
        return {};
    }
    const QByteArray out = node.readAllStandardOutput();
    const std::string errors = node.readAllStandardError().toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << out.left(500).toStdString() << errors;
    EXPECT_EQ(doc.array().size(), requests.size()) << errors;
    return doc.array();
}

} // namespace vz::test
