// The main of every test program: a QApplication on the offscreen platform unless the caller
// chose another one, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The states of the process's threads other than the calling one, by id ("S" sleeping, "R"
// running or waiting for a processor, ...).
std::map<std::string, char> otherThreads()
{
    std::map<std::string, char> states;
    const std::string self = std::to_string(gettid());
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) {
            const std::string id = entry->d_name;
            if (id == "." || id == ".." || id == self)
                continue;
            std::ifstream stat("/proc/self/task/" + id + "/stat");
            std::string line;
            std::getline(stat, line);
            // The state follows the command name, which is in parentheses and may hold spaces.
            const std::size_t close = line.rfind(')');
            states[id] =
                close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
        }
        closedir(tasks);
    }
    return states;
}

// Qt's threads (its pools, the QML loader, our QThreads) report that they have ended before
// their last steps have run, and LeakSanitizer's check at exit, which stops every thread, can
// crash on one caught halfway through ending. So the program waits until no thread is left, or
// until those left have all been asleep for a while: they belong to libraries that keep them
// until the process ends, and a sleeping thread is one the check can stop. A thread that is
// ending runs, or waits for a processor, so on a busy machine it still counts as ending.
void waitForEndingThreads()
{
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + 10s;
    auto quietSince = Clock::now();
    std::map<std::string, char> before;
    while (Clock::now() < deadline) {
        std::map<std::string, char> now = otherThreads();
        if (now.empty())
            return;
        const bool sameThreads =
            std::equal(now.begin(), now.end(), before.begin(), before.end(),
                       [](const auto& a, const auto& b) { return a.first == b.first; });
        const bool asleep = std::all_of(now.begin(), now.end(),
                                        [](const auto& thread) { return thread.second == 'S'; });
        if (!sameThreads || !asleep)
            quietSince = Clock::now();
        else if (Clock::now() - quietSince > 200ms)
            return;
        before = std::move(now);
        std::this_thread::sleep_for(5ms);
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
