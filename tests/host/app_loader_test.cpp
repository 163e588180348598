/*
 * Loads the application module from folders where libApp.so is absent or unusable, then from the
 * real game folder, and last runs the host program as a separate process without the module. The
 * failing loads share one table and must yield an error that contains the path; the process is
 * judged by its exit code and error output.
 */
#include "engine/app_loader.h"
#include "engine/engine_host.h"
#include "helpers/await_task.h"
#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

namespace velmoria {
namespace {

const QString gameDir = test::gameDir();

struct BrokenModuleCase {
    const char* name;
    // Puts something (or nothing) at libApp.so in the folder.
    std::function<void(const QString& folder)> prepare;
    const char* expectedStart;
};

TEST(AppLoader, ExplainsWhyAModuleCannotStartAndNamesItsPath)
{
    const BrokenModuleCase cases[] = {
        {"missing", [](const QString&) {}, "Application module not found: "},
        {"not a library",
         [](const QString& folder) {
             QFile file(folder + "/libApp.so");
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("not an ELF file");
         },
         "Cannot load the application module "},
        {"no entry point",
         [](const QString& folder) {
             ASSERT_TRUE(QFile::copy(MODULE_WITHOUT_ENTRY, folder + "/libApp.so"));
         },
         "The application module "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so that no libApp.so is left over from the one before.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        c.prepare(folder.path());

        const LoadedApp app = AppLoader::load(folder.path());

        EXPECT_FALSE(app);
        EXPECT_TRUE(app.error.startsWith(c.expectedStart)) << app.error.toStdString();
        EXPECT_TRUE(app.error.contains(folder.filePath("libApp.so"))) << app.error.toStdString();
    }
}

TEST(AppLoader, StartsTheModuleWhichLeavesTheWindowHiddenWithoutAWindowManager)
{
    // Declared before the view and the host, so it is destroyed after both of them.
    const LoadedApp app = AppLoader::load(gameDir);
    ASSERT_TRUE(app) << app.error.toStdString();

    QQuickView view;
    EngineHost host(view);
    ASSERT_TRUE(app.main(host));
    // The module's start-up calls find no plug-in: it stops before the window and its root.
    test::drainEvents();
    EXPECT_EQ(view.rootObject(), nullptr);
    EXPECT_FALSE(view.isVisible()) << "only the window manager shows the window";
}

TEST(HostProgram, WithoutTheModuleNamesThePathAndFails)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The program gets its engine library but not libApp.so, whose path in this folder must then
    // turn up in the error output.
    for (const char* file : {"velmoria", "libvelmoria_engine.so"})
        ASSERT_TRUE(QFile::copy(gameDir + "/" + file, folder.filePath(file)));

    QProcess program;
    program.start(folder.filePath("velmoria"), {});
    // False on a timeout as well as when the program could not start, so the checks below see a
    // finished process.
    ASSERT_TRUE(program.waitForFinished(test::waitLimitMs));

    // Rules out a crash first, since the exit code means something only after a normal exit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(program.exitCode(), 0);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(errors.contains(folder.filePath("libApp.so"))) << errors.toStdString();
}

} // namespace
} // namespace velmoria
