// The libFuzzer entry of one target, named by VELMORIA_FUZZ_TARGET at compile time.
#include "fuzz_target.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The readers' warning lines would cost more than the readers themselves.
void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// libFuzzer calls plain functions, so the target lives as long as the program.
velmoria::fuzz::FuzzTarget* target = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qInstallMessageHandler(dropMessages);
    static QCoreApplication application(*argc, *argv);
    static const std::unique_ptr<velmoria::fuzz::FuzzTarget> made =
        velmoria::fuzz::makeFuzzTarget(VELMORIA_FUZZ_TARGET, QStringLiteral(VELMORIA_SOURCE_DIR));
    if (!made) {
        std::fprintf(stderr, "no fuzz target named %s\n", VELMORIA_FUZZ_TARGET);
        std::abort();
    }
    target = made.get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    target->run(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
