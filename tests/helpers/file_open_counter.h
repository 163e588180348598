#pragma once

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>

namespace velmoria::test {

// Counts how often one file is opened, by any code of the process, from the kernel's notices:
// no seam in the product is needed to see a second reader.
class FileOpenCounter {
public:
    explicit FileOpenCounter(const QString& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            // The closes too: the kernel merges a notice into an identical one still unread, so
            // two openings in a row would count as one.
            watch_ = inotify_add_watch(fd_, QFile::encodeName(path).constData(),
                                       IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE);
    }
    ~FileOpenCounter()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    FileOpenCounter(const FileOpenCounter&) = delete;
    FileOpenCounter& operator=(const FileOpenCounter&) = delete;

    bool watching() const { return fd_ >= 0 && watch_ >= 0; }

    // The openings since the counter was made. The kernel queues each notice as the file is
    // opened, so every opening before this call is counted.
    int opens()
    {
        alignas(inotify_event) std::array<char, 4096> buffer{};
        for (;;) {
            const ssize_t length = read(fd_, buffer.data(), buffer.size());
            if (length <= 0)
                return opens_;
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
                if (event->mask & IN_OPEN)
                    ++opens_;
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int fd_;
    int watch_ = -1;
    int opens_ = 0;
};

} // namespace velmoria::test
