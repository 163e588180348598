#pragma once

#include "helpers/test_paths.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace velmoria::test {

// Expects that no line of any view (every QML file of app/, comment lines aside) matches the
// pattern, naming each line that does, and that there were views to read.
inline void expectNoViewLineMatches(const QRegularExpression& pattern)
{
    int viewsRead = 0;
    QDirIterator files(sourceDir() + QStringLiteral("/app"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        ++viewsRead;
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++lineNumber;
            if (line.trimmed().startsWith(QStringLiteral("//")))
                continue;
            EXPECT_FALSE(pattern.match(line).hasMatch())
                << file.fileName().toStdString() << ":" << lineNumber << ": "
                << line.trimmed().toStdString();
        }
    }
    EXPECT_GT(viewsRead, 0);
}

} // namespace velmoria::test
