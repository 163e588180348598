// Delivery of the audio plug-in's events with many live players: every player listens on the one
// events channel and keeps only its own events, as the application's players do. The figure is
// events delivered per second; it should fall only in proportion to the number of players.

#include "engine/channel_names.h"
#include "engine/event_channel.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdint>
#include <vector>

namespace velmoria {
namespace {

constexpr int eventsPerIteration = 256;

void BM_AudioEventDelivery(benchmark::State& benchState)
{
    const auto players = static_cast<int>(benchState.range(0));
    Messenger messenger;
    const EventChannel channel(messenger, channels::audioEvents);
    std::vector<EventSubscription> subscriptions;
    std::int64_t heard = 0;
    for (int p = 0; p < players; ++p) {
        subscriptions.push_back(channel.listen(
            [&heard, own = QStringLiteral("se_player_%1").arg(p)](const QVariantMap& event) {
                if (event.value(QStringLiteral("playerId")).toString() == own)
                    ++heard;
            }));
    }
    std::vector<QVariantMap> events;
    for (int e = 0; e < eventsPerIteration; ++e)
        events.push_back(
            {{QStringLiteral("playerId"), QStringLiteral("se_player_%1").arg(e % players)},
             {QStringLiteral("event"), QStringLiteral("stateChanged")},
             {QStringLiteral("state"), QStringLiteral("playing")}});

    for (auto _ : benchState) {
        for (const QVariantMap& event : events)
            channel.send(event);
        QCoreApplication::sendPostedEvents();
    }
    if (heard != std::int64_t(eventsPerIteration) * benchState.iterations())
        benchState.SkipWithError("an event did not reach its player exactly once");
    benchState.SetItemsProcessed(std::int64_t(eventsPerIteration) * benchState.iterations());
    benchState.counters["players"] = players;
}
BENCHMARK(BM_AudioEventDelivery)
    ->RangeMultiplier(4)
    ->Range(16, 4096)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmoria

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
