#pragma once

#include "models/errors.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>

namespace velmoria::fuzz {

// One reader under fuzzing. run() takes one input, which the reader may accept or refuse with the
// project's own failure (FormatException, VelmoriaException). Any other exception, a sanitizer
// report or a broken promise ends the program: that is how libFuzzer and the stand-in loop both
// see a find.
class FuzzTarget {
public:
    virtual ~FuzzTarget() = default;
    virtual void run(const QByteArray& input) = 0;
};

// The names of the targets, as scripts/fuzz and the corpus folders use them.
inline constexpr const char* targetNames[] = {"records", "event_scripts", "mod_json",
                                              "dlc_packages", "json_text"};

// The target of that name over the shipped content of the source tree; none for an unknown name.
// A QCoreApplication must exist, and no other platform messenger may be installed.
std::unique_ptr<FuzzTarget> makeFuzzTarget(const std::string& name, const QString& sourceDir);

// Ends the program with the promise and the input's start when the promise does not hold.
void check(bool holds, const char* promise, const QByteArray& input);

// Runs a reader over the input; the project's own refusals are a normal end.
template<typename Read>
void readOrRefuse(Read&& read)
{
    try {
        read();
    } catch (const FormatException&) {
    } catch (const VelmoriaException&) {
    }
}

} // namespace velmoria::fuzz
