#include "helpers/test_paths.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace velmoria {
namespace {

// Font sizes come from the named text sizes: a number in a view would be a second home for one,
// whether it sets a font, a button's font or icon size, or a text style.
TEST(TextSizes, NoViewSpellsAFontSizeOfItsOwn)
{
    const QRegularExpression literal(QStringLiteral(
        R"((font\.pixelSize\s*:\s*[0-9(])|\b(fontSize|iconSize)\s*:\s*[0-9(]|TextStyle\(\s*[0-9(])"));
    int viewsRead = 0;
    QDirIterator files(test::sourceDir() + QStringLiteral("/app"), {QStringLiteral("*.qml")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        ++viewsRead;
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++lineNumber;
            EXPECT_FALSE(literal.match(line).hasMatch())
                << file.fileName().toStdString() << ":" << lineNumber << ": "
                << line.trimmed().toStdString();
        }
    }
    EXPECT_GT(viewsRead, 0);
}

} // namespace
} // namespace velmoria
