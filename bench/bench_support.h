#pragma once

// What the benchmarks share: the platform's services answered in-process, and generated MODs.
#include "engine/messenger.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace velmoria {
class GameServices;
class Scheduler;
} // namespace velmoria

namespace velmoria::bench {

// The platform's folders, answered from temporary folders as the host's paths plug-in would, and
// audio players that accept every call, so that the composition root can start.
class BenchPlatform {
public:
    BenchPlatform();
    ~BenchPlatform();
    BenchPlatform(const BenchPlatform&) = delete;
    BenchPlatform& operator=(const BenchPlatform&) = delete;

    QString userModRoot() const { return documents_.path() + QStringLiteral("/Velmoria/mods"); }

private:
    Messenger messenger_;
    QTemporaryDir documents_;
    QTemporaryDir support_;
};

// Runs start-up to its end and returns what it made.
std::unique_ptr<GameServices> startServices(Scheduler& scheduler);

// Writes `count` copies of a shipped MOD into the root, each with its own id.
void writeModCopies(const QString& shippedMod, const QString& root, int count);

} // namespace velmoria::bench
