#pragma once

#include "async/completion.h"
#include "async/run_detached.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace velmoria {

class GameServices;
class ImageCache;
class Scheduler;
struct SystemData;

// The start-up procedure: reads the system data, the settings and every MOD, builds the services
// from them and hands them over, complete, to whoever owns them from then on (the application
// root). The title screen runs it. A start-up that fails keeps nothing and may run again.
class GameInitializer {
public:
    // Start-up reports (step name, message, current count, total).
    using StartupProgress =
        std::function<void(const QString& step, const QString& message, int current, int total)>;
    // Takes the services once start-up has made all of them.
    using HandOver = std::function<void(std::unique_ptr<GameServices>)>;
    // Told the system data as soon as start-up has read it, before anything else starts up.
    using SystemDataListener = std::function<void(const SystemData&)>;

    // Every wait of the services goes through the scheduler, which must outlive them.
    GameInitializer(Scheduler& scheduler, HandOver handOver, SystemDataListener onSystemData = {});
    // A start-up still running releases what it makes instead of handing it over.
    ~GameInitializer();
    GameInitializer(const GameInitializer&) = delete;
    GameInitializer& operator=(const GameInitializer&) = delete;

    // The image cache the services will draw into; exists from the first, so that the window's
    // image provider can serve from it before start-up.
    ImageCache& imageCache() const { return *imageCache_; }

    // Runs start-up and hands the services over; returns at once once it has handed over, or
    // after close(). Fails as a step fails, with everything made meanwhile released.
    QCoro::Task<> initializeWithProgress(StartupProgress progress = {});
    // Nothing starts or is handed over from now on: a start-up under way releases what it makes.
    // Returns what completes once that start-up has ended, its release included; none when no
    // start-up runs.
    std::optional<Completion<bool>> close();

private:
    // Reads and builds everything, holding all it uses itself: the initializer may go meanwhile.
    static QCoro::Task<std::unique_ptr<GameServices>> build(Scheduler& scheduler,
                                                            std::shared_ptr<ImageCache> imageCache,
                                                            SystemDataListener onSystemData,
                                                            StartupProgress progress);

    Scheduler& scheduler_;
    HandOver handOver_;
    SystemDataListener onSystemData_;
    // Shared with the services, so that their release keeps it however long the root lives.
    std::shared_ptr<ImageCache> imageCache_;
    bool handedOver_ = false;
    bool closed_ = false;
    // Completes when the start-up under way has ended, however it ended.
    std::optional<Completion<bool>> startingUp_;
    // A start-up that ends after this object releases what it made.
    AliveToken alive_;
};

} // namespace velmoria
