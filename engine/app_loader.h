#pragma once

#include <QString>

namespace velmoria {

class EngineHost;

using AppMainFunction = bool (*)(EngineHost&);

// The application module's entry point, exported by libApp.so with C linkage.
inline constexpr const char* appEntryPoint = "velmoriaAppMain";

struct LoadedApp {
    AppMainFunction main = nullptr;
    QString error; // set when main is null

    explicit operator bool() const { return main != nullptr; }
};

// Loads libApp.so from a folder and finds its entry point. The library stays loaded for the
// rest of the process.
class AppLoader {
public:
    static QString libraryPath(const QString& folder);
    static LoadedApp load(const QString& folder);
};

} // namespace velmoria
