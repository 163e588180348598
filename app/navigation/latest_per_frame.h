#pragma once

#include "navigation/frame_scheduler.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace velmoria {

// Reports that may come many times between two frames, handed on at most once a frame: each
// report replaces the one still waiting, and the latest is applied after the next frame. A view
// fed this way redraws once a frame however fast its source reports.
template<typename T>
class LatestPerFrame {
public:
    using Apply = std::function<void(const T&)>;

    LatestPerFrame(FrameScheduler& frames, Apply apply)
        : frames_(frames), waiting_(std::make_shared<Waiting>(Waiting{{}, std::move(apply)}))
    {
    }
    LatestPerFrame(const LatestPerFrame&) = delete;
    LatestPerFrame& operator=(const LatestPerFrame&) = delete;

    void report(T value)
    {
        const bool frameAsked = waiting_->value.has_value();
        waiting_->value = std::move(value);
        if (frameAsked)
            return;
        // The callback may outlive this object: it then finds nothing to apply.
        frames_.addPostFrameCallback([weak = std::weak_ptr<Waiting>(waiting_)] {
            if (const auto waiting = weak.lock())
                waiting->applyLatest();
        });
    }

    // The report waiting for its frame, taken out: nothing is applied for it any more.
    std::optional<T> take() { return std::exchange(waiting_->value, std::nullopt); }

private:
    struct Waiting {
        std::optional<T> value;
        Apply apply;

        void applyLatest()
        {
            if (std::optional<T> latest = std::exchange(value, std::nullopt))
                apply(*latest);
        }
    };

    FrameScheduler& frames_;
    std::shared_ptr<Waiting> waiting_;
};

} // namespace velmoria
