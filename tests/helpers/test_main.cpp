// The main of every test program: a QApplication on the offscreen platform unless the caller
// chose another one, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThreadPool>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The ids of the process's threads other than the calling one.
std::set<std::string> otherThreads()
{
    std::set<std::string> ids;
    const std::string self = std::to_string(gettid());
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) {
            const std::string id = entry->d_name;
            if (id != "." && id != ".." && id != self)
                ids.insert(id);
        }
        closedir(tasks);
    }
    return ids;
}

// Qt's threads (its pools, the QML loader, our QThreads) report that they have ended before
// their last steps have run, and LeakSanitizer's check at exit, which stops every thread, can
// crash on one caught halfway through ending. So the program waits until no thread is left, or
// until the threads that are left have stayed for a while: those belong to libraries that keep
// them until the process ends, and a thread that stays is one the check can stop.
void waitForEndingThreads()
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    std::set<std::string> seen = otherThreads();
    auto stableSince = std::chrono::steady_clock::now();
    while (!seen.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
        std::set<std::string> now = otherThreads();
        if (now != seen) {
            seen = std::move(now);
            stableSince = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - stableSince > 500ms) {
            return;
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest's discovery at build time) needs no application.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int result = 0;
    {
        QApplication application(argc, argv);
        result = RUN_ALL_TESTS();
        QThreadPool::globalInstance()->waitForDone();
    }
    waitForEndingThreads();
    return result;
}
