// JSON parsing alone: every *.json of the shipped MODs and of the configuration, read into memory
// once, then parsed one after the other on one thread, by json::parse (simdjson, then the Json
// tree built from its document) and by the JSON library's own parser, which json::parse used
// before. The library's parser runs without json::parse's limits, which only flatters it.
#include "models/json_reader.h"

#include <benchmark/benchmark.h>

#include <QDirIterator>
#include <QFile>

#include <simdjson.h>

namespace velmoria {
namespace {

QList<QByteArray> shippedTexts()
{
    QList<QByteArray> texts;
    for (const char* folder : {"/data/mods", "/assets/configs"}) {
        QDirIterator it(QStringLiteral(VELMORIA_SOURCE_DIR) + QLatin1String(folder),
                        {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(file.fileName()));
            texts.append(file.readAll());
        }
    }
    return texts;
}

// Parses every text once per iteration; MB/s is bytes_per_second.
template<class Parse>
void parseAll(benchmark::State& state, Parse parse)
{
    const QList<QByteArray> texts = shippedTexts();
    qint64 bytes = 0;
    for (const QByteArray& text : texts)
        bytes += text.size();
    for (auto _ : state)
        for (const QByteArray& text : texts)
            benchmark::DoNotOptimize(parse(text));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["files"] = double(texts.size());
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_JsonParse(benchmark::State& state)
{
    parseAll(state, [](const QByteArray& text) { return json::parse(text); });
}

void BM_LibraryParse(benchmark::State& state)
{
    parseAll(state, [](const QByteArray& text) {
        return Json::parse(text.constBegin(), text.constEnd());
    });
}

// simdjson's document alone, without the Json tree: what building the tree costs on top.
void BM_SimdjsonDocumentOnly(benchmark::State& state)
{
    parseAll(state, [](const QByteArray& text) {
        simdjson::dom::parser parser;
        return parser.parse(text.constData(), std::size_t(text.size())).error();
    });
}

BENCHMARK(BM_JsonParse)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_LibraryParse)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SimdjsonDocumentOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace velmoria

BENCHMARK_MAIN();
