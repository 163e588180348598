#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace velmoria::test {

// Starts the test that is running now again, alone, in a process of its own with the environment
// given (through which the child knows that it is one), its output and errors merged: for what
// only shows as a process ends, its exit code and what the sanitizers report at exit.
inline void startThisTestInChild(QProcess& child, const QProcessEnvironment& environment)
{
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=%1.%2")
             .arg(QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()))});
}

} // namespace velmoria::test
