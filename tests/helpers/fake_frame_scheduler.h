#pragma once

#include "async/scheduler.h"
#include "navigation/frame_scheduler.h"

#include <functional>
#include <utility>
#include <vector>

namespace velmoria::test {

// Frames on demand: post-frame callbacks wait until the test presents a frame.
class FakeFrameScheduler final : public FrameScheduler {
public:
    void addPostFrameCallback(Callback callback) override
    {
        pending_.push_back(std::move(callback));
    }

    // Presents one frame: runs the callbacks added before it (those they add wait for the next).
    void presentFrame()
    {
        std::vector<Callback> due = std::exchange(pending_, {});
        for (Callback& callback : due)
            callback();
    }

    std::size_t pending() const { return pending_.size(); }

private:
    std::vector<Callback> pending_;
};

// A display that keeps up: while the condition holds, each frame asked for is presented as soon
// as the work posted before the request has run.
class KeepingUpFrames final : public FrameScheduler {
public:
    KeepingUpFrames(FakeFrameScheduler& frames, Scheduler& scheduler, std::function<bool()> keepUp)
        : frames_(frames), scheduler_(scheduler), keepUp_(std::move(keepUp))
    {
    }

    void addPostFrameCallback(Callback callback) override
    {
        frames_.addPostFrameCallback(std::move(callback));
        if (keepUp_())
            scheduler_.post([this] {
                if (keepUp_())
                    frames_.presentFrame();
            });
    }

private:
    FakeFrameScheduler& frames_;
    Scheduler& scheduler_;
    std::function<bool()> keepUp_;
};

} // namespace velmoria::test
