// Bytes as a JSON text, read by json::parse and by the JSON library's own parser. json::parse
// takes a faster road for valid texts: it must accept exactly what the library accepts (short of
// its own limits) and build the same tree down to number types and key order.
#include "fuzz_target.h"

#include "helpers/json_tree.h"
#include "models/json_reader.h"

#include <cstdio>
#include <optional>

namespace velmoria::fuzz {
namespace {

class JsonTextTarget final : public FuzzTarget {
public:
    void run(const QByteArray& input) override
    {
        std::optional<Json> ours;
        QString refusal;
        try {
            ours = json::parse(input);
        } catch (const FormatException& e) {
            refusal = e.message();
        }
        std::optional<Json> library;
        try {
            library = Json::parse(input.constBegin(), input.constEnd());
        } catch (const Json::exception&) {
        }
        if (!ours) {
            check(!library || refusal.contains(QLatin1String("nested deeper")) ||
                      refusal.contains(QLatin1String("exceeds the limit")),
                  "json::parse refuses only what the library refuses, or what passes its limits",
                  input);
            return;
        }
        check(library.has_value(), "json::parse accepts only what the library accepts", input);
        if (const auto difference = test::firstTreeDifference(*ours, *library))
            std::fprintf(stderr, "%s\n", difference->c_str());
        check(!test::firstTreeDifference(*ours, *library),
              "json::parse builds the tree the library builds", input);
    }
};

} // namespace

std::unique_ptr<FuzzTarget> makeJsonTextTarget()
{
    return std::make_unique<JsonTextTarget>();
}

} // namespace velmoria::fuzz
