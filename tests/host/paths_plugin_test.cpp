/*
 * Checks that the paths plug-in answers with the folders QStandardPaths names, creates them when
 * missing, and reports a failure by its code. The fixture points those folders into a fresh
 * temporary home before each test, so they start out missing. Home, test mode and the program's
 * names belong to the whole process, so they are set in SetUp and put back in TearDown.
 */
#include "helpers/channel_calls.h"
#include "host/paths/paths_plugin.h"

#include "helpers/qt_printing.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace velmoria {
namespace {

// The platform folders in test mode, under a home of the test's own, with the names the host
// gives the program; everything is put back afterwards.
class PathsPluginTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_DOCUMENTS_DIR");
        // When set, this and XDG_DATA_HOME take the place of the folders derived from HOME, and
        // could lead out of the temporary home.
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName("Velmoria");
        QCoreApplication::setApplicationName("Velmoria");
    }

    void TearDown() override
    {
        QCoreApplication::setOrganizationName(organisation);
        QCoreApplication::setApplicationName(application);
        QStandardPaths::setTestModeEnabled(false);
        qputenv("HOME", savedHome);
    }

    // These initialisers run when the fixture is built, before SetUp, so they hold the values from
    // before the change.
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    const QByteArray savedHome = qgetenv("HOME");
    QTemporaryDir home;
    Messenger messenger;
    PathsPlugin plugin{messenger};
};

TEST_F(PathsPluginTest, AnswersEachFolderAsAnAbsolutePathAndCreatesItWhenMissing)
{
    struct Case {
        const char* method;
        QStandardPaths::StandardLocation location;
    };
    const Case cases[] = {
        {"getDocumentsDirectory", QStandardPaths::DocumentsLocation},
        {"getApplicationSupportDirectory", QStandardPaths::AppDataLocation},
    };
    QStringList answered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const QString expected = QStandardPaths::writableLocation(c.location);
        // Stops before the plug-in could create a folder outside the temporary home.
        ASSERT_TRUE(expected.startsWith(home.path())) << expected.toStdString();
        // The folder has to be missing now, or finding it later would not show that the call
        // created it.
        ASSERT_FALSE(QFileInfo::exists(expected));

        const QString folder = test::call(messenger, "velmoria/paths", c.method).toString();

        EXPECT_EQ(folder, expected);
        EXPECT_TRUE(QDir::isAbsolutePath(folder));
        EXPECT_TRUE(QFileInfo(folder).isDir());
        // Asking again answers the same existing folder.
        EXPECT_EQ(test::call(messenger, "velmoria/paths", c.method).toString(), folder);
        answered << folder;
    }
    EXPECT_NE(answered[0], answered[1]);
    // The application data folder ends in the organisation's name and then the application's,
    // which are both "Velmoria" here.
    EXPECT_TRUE(answered[1].endsWith("/Velmoria/Velmoria")) << answered[1].toStdString();
}

TEST_F(PathsPluginTest, AFolderThatCannotBeCreatedFailsTheCall)
{
    // A file where the documents folder should be.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A directory cannot be created where a regular file has the same name, so the plug-in's
    // attempt must fail.
    QFile blocker(documents);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const auto error = test::callError(messenger, "velmoria/paths", "getDocumentsDirectory");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), "unavailable");
    // The message has to name the folder, so that whoever reads it knows which one failed.
    EXPECT_TRUE(error->message().contains(documents)) << error->message().toStdString();

    const auto unknown = test::callError(messenger, "velmoria/paths", "getTemporaryDirectory");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->code(), "unimplemented");
}

} // namespace
} // namespace velmoria
