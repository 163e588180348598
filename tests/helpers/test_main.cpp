// The main of every test program: a QApplication on the offscreen platform unless the caller
// chose another one, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThreadPool>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <thread>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
// LeakSanitizer's check at exit scans the thread-local storage that libraries leave, and in a
// busy suite it crashed now and then ("Tracer caught signal 11" while scanning a range) after Qt
// had unloaded its plug-ins. A sanitized test program therefore unloads no library, as the
// sanitized game does not: each stays until the process ends.
extern "C" int dlclose(void*)
{
    return 0;
}
#endif

namespace {

// The number of the process's threads besides the calling one.
int otherThreads()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count - 1;
}

// Qt's threads (its pools, the QML loader, our QThreads) report that they have ended before
// their last steps have run, and LeakSanitizer's check at exit, which stops every thread, can
// crash on one caught halfway through ending. So the program waits, after the static objects of
// the run have gone and before the check, until no other thread is left. A thread that is still
// there after a few seconds belongs to a library that keeps it until the process ends (or is
// stuck on purpose), and the check can stop it.
void waitForEndingThreads()
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (otherThreads() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
}

} // namespace

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    // Registered before the statics that the run makes: it runs after they have gone, and before
    // the leak check, which was registered before main.
    std::atexit(waitForEndingThreads);
    // Listing the tests (CTest's discovery at build time) needs no application.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    const int result = RUN_ALL_TESTS();
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
