#pragma once

#include "helpers/await_task.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace velmoria::test {

// A named pipe at the path; false when the file system refuses one.
inline bool makeNamedPipe(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Ends reads that block on named pipes. Opening a pipe for reading waits for a writer, so code
// that opens one hangs. Once the wait limit has passed the watchdog keeps opening every pipe for
// writing and closing it again, which lets such a reader through to an empty read: the test then
// ends, and fired() fails it. Stops at once when destroyed.
class PipeWatchdog {
public:
    explicit PipeWatchdog(QStringList pipes, int limitMs = waitLimitMs)
        : pipes_(std::move(pipes)), limit_(limitMs), thread_([this] { watch(); })
    {
    }
    ~PipeWatchdog()
    {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

    bool fired() const { return fired_; }

private:
    void watch()
    {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, limit_, [this] { return stopped_; }))
            return;
        fired_ = true;
        do {
            for (const QString& pipe : pipes_) {
                // Read and write ends at once: never waits, and counts as the writer.
                const int writer = ::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK);
                if (writer >= 0)
                    ::close(writer);
            }
        } while (
            !wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopped_; }));
    }

    const QStringList pipes_;
    const std::chrono::milliseconds limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    std::atomic<bool> fired_ = false;
    // Last: it starts once everything it uses is there.
    std::thread thread_;
};

} // namespace velmoria::test
