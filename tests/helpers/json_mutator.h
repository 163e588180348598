#pragma once

#include "models/json_reader.h"

#include <QByteArray>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace velmoria::test {

// Damaged copies of a JSON text, as a hostile or careless author would write them: flipped bytes,
// a cut, stray bytes, elements removed or duplicated, values of another type, extreme numbers
// and dates, long or hostile texts, deep nesting. One seed gives the same inputs on every
// machine: the generator and every choice are computed here, not by std's distributions.
class JsonMutator {
public:
    explicit JsonMutator(std::uint64_t seed) : state_(seed) {}

    // One to three mutations of the text or of its tree (the text's parsed value, none for a
    // text that is no JSON, which is then only damaged as bytes).
    QByteArray mutate(const QByteArray& text, const std::optional<Json>& tree);
    // What the last mutate() did, for a failure message ("remove element, flip bits").
    const QStringList& lastMutations() const { return applied_; }

    std::uint64_t next();
    // A number from 0 to count - 1; count must not be 0.
    std::size_t below(std::size_t count) { return std::size_t(next() % count); }

private:
    bool mutateTree(Json& root);
    QByteArray mutateText(QByteArray text);

    std::uint64_t state_;
    QStringList applied_;
};

// Ends the test program with the input it was reading when a run makes no progress for a
// minute: a reader that hangs would otherwise hold the test until CTest's limit, saying nothing.
class MutationWatchdog {
public:
    explicit MutationWatchdog(std::string run,
                              std::chrono::seconds limit = std::chrono::seconds(60));
    ~MutationWatchdog();
    MutationWatchdog(const MutationWatchdog&) = delete;
    MutationWatchdog& operator=(const MutationWatchdog&) = delete;

    // The input now being read; the limit starts again.
    void feed(int index, const QByteArray& input);

private:
    void watch();

    const std::string run_;
    const std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    int index_ = -1;
    QByteArray input_;
    std::uint64_t feeds_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

// What a mutation run of one reader saw.
struct MutationTally {
    int inputs = 0;
    int read = 0;
    int refused = 0;
};

// Reads `count` damaged copies of the seeds, taken in turn, under a watchdog; `read` is given the
// index of the seed and the damaged text. The reader may fail only with the project's own
// exceptions (FormatException, VelmoriaException and its FolderException); any other failure
// fails the test with the input that caused it.
using MutationReader = std::function<void(qsizetype seedIndex, const QByteArray& input)>;
MutationTally runMutations(const std::string& run, const QList<QByteArray>& seeds, int count,
                           std::uint64_t seed, const MutationReader& read);

} // namespace velmoria::test
