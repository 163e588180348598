/*
 * Turns a target's name into the target itself, and ends the program when a target finds a promise
 * broken. The factories are declared here without a header, so each signature must match its
 * definition or the link fails.
 */
#include "fuzz_target.h"

#include <cstdio>
#include <cstdlib>

namespace velmoria::fuzz {

std::unique_ptr<FuzzTarget> makeRecordsTarget();
std::unique_ptr<FuzzTarget> makeEventScriptsTarget(const QString& sourceDir);
std::unique_ptr<FuzzTarget> makeModJsonTarget(const QString& sourceDir);
std::unique_ptr<FuzzTarget> makeDlcPackagesTarget(const QString& sourceDir);
std::unique_ptr<FuzzTarget> makeJsonTextTarget();

std::unique_ptr<FuzzTarget> makeFuzzTarget(const std::string& name, const QString& sourceDir)
{
    if (name == "records")
        return makeRecordsTarget();
    if (name == "event_scripts")
        return makeEventScriptsTarget(sourceDir);
    if (name == "mod_json")
        return makeModJsonTarget(sourceDir);
    if (name == "dlc_packages")
        return makeDlcPackagesTarget(sourceDir);
    if (name == "json_text")
        return makeJsonTextTarget();
    return nullptr;
}

void check(bool holds, const char* promise, const QByteArray& input)
{
    if (holds)
        return;
    // Bytes outside letters, digits and the listed JSON marks are escaped, so a newline prints as
    // %0A.
    std::fprintf(stderr, "broken promise: %s\ninput begins: %s\n", promise,
                 input.left(600).toPercentEncoding(" {}[]\":,/.-_").constData());
    // An exception could be swallowed by readOrRefuse around the caller; abort() cannot.
    std::abort();
}

} // namespace velmoria::fuzz
