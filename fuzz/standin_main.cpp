// Stands in for libFuzzer where clang is missing: damaged copies of the seeds, made by the
// tests' JSON mutator, fed to one target until the time is up. The input under way is kept in a
// file, so that a crash leaves it behind for scripts/fuzz to report.
//
//     velmoria_fuzz_standin <target> <corpus folder> <seconds> <current-input file> [seed]
#include "fuzz_target.h"

#include "helpers/json_mutator.h"
#include "helpers/test_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <vector>

namespace {

void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

void keep(const QString& path, const QByteArray& input)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
        std::fprintf(stderr, "cannot keep the input in %s\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv)
{
    using namespace velmoria;
    QCoreApplication application(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <target> <corpus> <seconds> <current-input file> [seed]\n",
                     argv[0]);
        return 2;
    }
    qInstallMessageHandler(dropMessages);
    const std::unique_ptr<fuzz::FuzzTarget> target =
        fuzz::makeFuzzTarget(argv[1], test::sourceDir());
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
        return 2;
    }
    const QDir corpus(QString::fromLocal8Bit(argv[2]));
    const qint64 limitMs = QByteArray(argv[3]).toLongLong() * 1000;
    const QString current = QString::fromLocal8Bit(argv[4]);
    const std::uint64_t seed = argc > 5 ? QByteArray(argv[5]).toULongLong() : 20260417;

    QList<QByteArray> seeds;
    std::vector<std::optional<Json>> trees;
    for (const QString& name : corpus.entryList(QDir::Files, QDir::Name)) {
        QFile file(corpus.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        seeds.append(file.readAll());
        try {
            trees.emplace_back(json::parse(seeds.back()));
        } catch (const FormatException&) {
            trees.emplace_back();
        }
    }
    if (seeds.isEmpty()) {
        std::fprintf(stderr, "no seeds in %s\n", argv[2]);
        return 2;
    }

    test::JsonMutator mutator(seed);
    test::MutationWatchdog watchdog(argv[1]);
    QElapsedTimer clock;
    clock.start();
    // Every seed as it is first, however long that takes, then damaged copies of them in turn
    // until the time is up.
    int inputs = 0;
    while (inputs < seeds.size() || clock.elapsed() < limitMs) {
        const qsizetype which = inputs % seeds.size();
        const QByteArray input = inputs < seeds.size()
                                     ? seeds[which]
                                     : mutator.mutate(seeds[which], trees[std::size_t(which)]);
        keep(current, input);
        watchdog.feed(inputs++, input);
        target->run(input);
    }
    std::printf("%d inputs in %lld s, seed %llu\n", inputs, clock.elapsed() / 1000,
                static_cast<unsigned long long>(seed));
    return 0;
}
