#include "json_reader.h"

#include <simdjson.h>

#include <algorithm>
#include <limits>

namespace velmoria::json {

namespace {

QString keyText(std::string_view key)
{
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

[[noreturn]] void failType(const Json& value, std::string_view key, const char* expected)
{
    throw FormatException(QStringLiteral("\"%1\" must be %2, not %3")
                              .arg(keyText(key), QLatin1String(expected), describe(value)));
}

// Brackets outside strings, counted before decoding, so that no deep structure is ever built.
void checkDepth(const QByteArray& text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > maxDepth)
                throw FormatException(
                    QStringLiteral("JSON text is nested deeper than %1 levels").arg(maxDepth));
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
}

// Builds the tree as Json::parse does, and turns every failure of the parser (syntax, ill-formed
// UTF-8, a number beyond a double such as 1e400) into a FormatException with its place.
class TreeBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    TreeBuilder(Json& result, const QByteArray& text) : json_sax_dom_parser(result), text_(text) {}

    // Hides the base's, which throws the library's own exception; the parser calls it directly.
    template<class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& error)
    {
        // Drop the library's "[json.exception.parse_error.101] " prefix and its own place.
        std::string_view what = error.what();
        if (const auto end = what.find("] "); end != std::string_view::npos)
            what.remove_prefix(end + 2);
        if (what.starts_with("parse error"))
            if (const auto end = what.find(": "); end != std::string_view::npos)
                what.remove_prefix(end + 2);
        const qsizetype offset = std::min(qsizetype(position), text_.size());
        const qsizetype lineStart = offset == 0 ? 0 : text_.lastIndexOf('\n', offset - 1) + 1;
        throw FormatException(QStringLiteral("Invalid JSON at line %1, column %2: %3")
                                  .arg(text_.left(offset).count('\n') + 1)
                                  .arg(offset - lineStart)
                                  .arg(keyText(what)));
    }

private:
    const QByteArray& text_;
};

// The tree of a text simdjson accepted, as the parser above builds it: keys in the order of the
// text, a repeated key keeping its first place and its last value, an integer without a minus
// unsigned, any number with a fraction or an exponent real.
class SimdTreeBuilder {
public:
    Json build(simdjson::dom::element element)
    {
        using Type = simdjson::dom::element_type;
        switch (element.type()) {
        case Type::ARRAY: {
            const simdjson::dom::array items = element.get_array().value_unsafe();
            Json array = Json::array();
            auto& elements = array.get_ref<Json::array_t&>();
            elements.reserve(items.size());
            for (const simdjson::dom::element item : items)
                elements.push_back(build(item));
            return array;
        }
        case Type::OBJECT: {
            const simdjson::dom::object fields = element.get_object().value_unsafe();
            Json object = Json::object();
            // The keys' own vector, so that a key is moved in rather than copied, as the
            // object's operator[] would.
            auto& entries = object.get_ref<Json::object_t&>();
            entries.reserve(fields.size());
            for (const simdjson::dom::key_value_pair field : fields) {
                const auto same =
                    std::find_if(entries.begin(), entries.end(),
                                 [&](const auto& entry) { return entry.first == field.key; });
                if (same == entries.end())
                    entries.emplace_back(std::string(field.key), build(field.value));
                else
                    same->second = build(field.value);
            }
            return object;
        }
        case Type::INT64: {
            const std::int64_t number = element.get_int64().value_unsafe();
            if (number < 0)
                return Json(number);
            sawZero_ = sawZero_ || number == 0;
            return Json(std::uint64_t(number));
        }
        case Type::UINT64:
            return Json(element.get_uint64().value_unsafe());
        case Type::DOUBLE:
            return Json(element.get_double().value_unsafe());
        case Type::STRING:
            return Json(std::string(element.get_string().value_unsafe()));
        case Type::BOOL:
            return Json(element.get_bool().value_unsafe());
        case Type::NULL_VALUE:
            break;
        }
        return Json();
    }

    // Whether an integer 0 was read: simdjson reads "-0" as it reads "0", which the parser above
    // keeps apart as a signed integer.
    bool sawZero() const { return sawZero_; }

private:
    bool sawZero_ = false;
};

// Whether "-0" stands as a whole integer anywhere in the text: between a start and an end of a
// value, so that dates and other texts rarely look like one (one that does only costs speed).
bool mayHoldMinusZero(const QByteArray& text)
{
    const auto isStart = [](char c) {
        return c == '[' || c == ':' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    };
    const auto isEnd = [](char c) {
        return c == ']' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    };
    for (qsizetype at = text.indexOf("-0"); at >= 0; at = text.indexOf("-0", at + 2)) {
        const bool starts = at == 0 || isStart(text[at - 1]);
        const bool ends = at + 2 == text.size() || isEnd(text[at + 2]);
        if (starts && ends)
            return true;
    }
    return false;
}

// The parser above, which names the place of a failure, after the depth check.
Json parseWithPlaces(const QByteArray& text)
{
    checkDepth(text);
    Json result;
    TreeBuilder builder(result, text);
    Json::sax_parse(text.constBegin(), text.constEnd(), &builder);
    return result;
}

} // namespace

QString describe(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return QStringLiteral("null");
    case Json::value_t::boolean:
        return QStringLiteral("a truth value");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return QStringLiteral("an integer");
    case Json::value_t::number_float:
        return QStringLiteral("a real number (%1)").arg(QString::fromStdString(value.dump()));
    case Json::value_t::string:
        return QStringLiteral("a text");
    case Json::value_t::array:
        return QStringLiteral("a list");
    case Json::value_t::object:
        return QStringLiteral("an object");
    default:
        return QStringLiteral("an unsupported value");
    }
}

Json parse(const QByteArray& text)
{
    if (text.size() > maxTextBytes)
        throw FormatException(QStringLiteral("JSON text of %1 bytes exceeds the limit of %2 bytes")
                                  .arg(text.size())
                                  .arg(maxTextBytes));
    // simdjson reads a valid text far faster than the parser above. It refuses all that one
    // refuses, and a little more (a byte order mark, integers beyond 64 bits, some texts 64 levels
    // deep): whatever it refuses goes to the parser above, which accepts it as before or names the
    // place of the failure. Its own depth limit keeps out any text deeper than ours.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.allocate(std::size_t(text.size()), maxDepth) == simdjson::SUCCESS &&
        parser.parse(text.constData(), std::size_t(text.size())).get(root) == simdjson::SUCCESS) {
        SimdTreeBuilder builder;
        Json result = builder.build(root);
        if (!builder.sawZero() || !mayHoldMinusZero(text))
            return result;
    }
    return parseWithPlaces(text);
}

Json parseObject(const QByteArray& text)
{
    Json value = parse(text);
    if (!value.is_object())
        throw FormatException(
            QStringLiteral("JSON text must hold an object, not %1").arg(describe(value)));
    return value;
}

QByteArray write(const Json& value)
{
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

const Json* find(const Json& object, std::string_view key)
{
    if (!object.is_object())
        throw FormatException(QStringLiteral("Expected an object holding \"%1\", not %2")
                                  .arg(keyText(key), describe(object)));
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    return &*found;
}

bool has(const Json& object, std::string_view key)
{
    return find(object, key) != nullptr;
}

const Json& require(const Json& object, std::string_view key)
{
    if (const Json* value = find(object, key))
        return *value;
    throw FormatException(QStringLiteral("Missing required key \"%1\"").arg(keyText(key)));
}

std::int64_t toInt64(const Json& value, std::string_view key)
{
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            throw FormatException(QStringLiteral("\"%1\" is out of range").arg(keyText(key)));
        return std::int64_t(number);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    failType(value, key, "an integer");
}

int toInt(const Json& value, std::string_view key)
{
    const std::int64_t number = toInt64(value, key);
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw FormatException(QStringLiteral("\"%1\" is out of range").arg(keyText(key)));
    return int(number);
}

double toReal(const Json& value, std::string_view key)
{
    if (!value.is_number())
        failType(value, key, "a number");
    return value.get<double>();
}

bool toBool(const Json& value, std::string_view key)
{
    if (!value.is_boolean())
        failType(value, key, "a truth value");
    return value.get<bool>();
}

QString toString(const Json& value, std::string_view key)
{
    if (!value.is_string())
        failType(value, key, "a text");
    return QString::fromStdString(value.get_ref<const std::string&>());
}

const Json& toObject(const Json& value, std::string_view key)
{
    if (!value.is_object())
        failType(value, key, "an object");
    return value;
}

const Json& toArray(const Json& value, std::string_view key)
{
    if (!value.is_array())
        failType(value, key, "a list");
    return value;
}

QStringList toStringList(const Json& value, std::string_view key)
{
    QStringList result;
    std::size_t index = 0;
    for (const Json& element : toArray(value, key))
        result.append(toString(element, elementKey(key, index++)));
    return result;
}

} // namespace velmoria::json
