#pragma once

#include "navigation/frame_scheduler.h"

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

} // namespace velmoria::test
