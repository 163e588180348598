/*
 * Makes reproducible damaged JSON from seed texts and feeds it to a reader, sorting each outcome
 * into read, refused or failed. runMutations() parses the seeds once, then for each input lets
 * JsonMutator damage the parsed tree, the raw bytes or both, and hands the result to the watchdog
 * before the reader sees it. All choices draw on one generator state, so an input depends on every
 * draw before it and adding or reordering a draw changes all later inputs. The watchdog's thread
 * shares the current input with the running test under a mutex and aborts the process when no new
 * input arrives in time.
 */
#include "json_mutator.h"

#include "models/errors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <typeinfo>
#include <vector>

namespace velmoria::test {

namespace {

// A value of the tree and the container that holds it (none for the root).
struct Node {
    // Points into the tree itself, so it holds only until a container is changed; mutateTree()
    // therefore collects afresh for each mutation and makes one change.
    Json* value;
    Json* parent;
};

// Lists a value before its children, so the root is always there and the list is never empty, even
// for a lone scalar. The recursion goes as deep as the tree is nested.
void collect(Json& value, Json* parent, std::vector<Node>& nodes)
{
    nodes.push_back({&value, parent});
    if (value.is_structured())
        for (Json& child : value)
            collect(child, &value, nodes);
}

const std::vector<Json>& extremeNumbers()
{
    // The value past int's maximum is widened before the 1 is added, as the sum would overflow in
    // int. 9007199254740993 is 2^53 + 1, which a double cannot hold exactly.
    static const std::vector<Json> numbers{
        0,
        -1,
        std::numeric_limits<int>::max(),
        std::numeric_limits<int>::min(),
        std::int64_t(std::numeric_limits<int>::max()) + 1,
        std::numeric_limits<std::int64_t>::max(),
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::uint64_t>::max(),
        9007199254740993LL,
        1.7976931348623157e308,
        -1.7976931348623157e308,
        4.9e-324,
        -0.0,
        0.5,
        -2.5,
        1e20,
        -1e20,
    };
    return numbers;
}

const std::vector<const char*>& extremeDates()
{
    // Valid and invalid dates are mixed: year 0 is a leap year in the proleptic Gregorian
    // calendar, so 0000-02-29 exists, while 2025-02-29 does not.
    static const std::vector<const char*> dates{
        "+999999-01-01",
        "-999999-12-31",
        "+999999-01-01T00:00:00Z",
        "-999999-12-31T23:59:59+09:00",
        "+294247-01-10T04:00:54.775807Z",
        "-290308-12-21T19:59:05.224192Z",
        "+032767-12-31T23:59:59.999999Z",
        "-032767-01-01T00:00:00Z",
        "+032768-01-01T00:00:00-23:59",
        "0000-02-29",
        "2025-02-29",
        "2025-04-01T23:59:59.99999999999999999999",
        "1969-12-31T23:59:59.999999",
        "99999-99-99T99:99:99",
    };
    return dates;
}

const std::vector<const char*>& hostileTexts()
{
    static const std::vector<const char*> texts{
        "",
        " ",
        "..",
        "../../../../../../etc/passwd",
        "/etc/passwd",
        "/dev/zero",
        "C:\\Windows\\win.ini",
        "..\\..\\evil",
        "scripts/../../../outside.json",
        "null",
        "true",
        "0",
        "-1",
        "%s%s%n",
        "${variable}",
        "{player_name}{player_name}{",
        "\xe2\x80\xae\xe2\x80\x8b",
        "\xf0\x9f\x92\xa5",
        "a\tb\nc\rd",
        "assets/",
        "cg:",
        "character.",
        ".",
        "stop",
    };
    return texts;
}

// A text of 8 Ki characters: kana, separators and dots, so that path and name rules see them.
Json longText(std::uint64_t choice)
{
    static const char* const units[] = {"x", "\xe3\x81\x82", "../", "a.b", "\\", "{"};
    const char* unit = units[choice % std::size(units)];
    std::string text;
    // Whole units are appended, so a multi-byte character is never cut: a three-byte unit stops at
    // 8193 bytes, after 2731 repeats.
    while (text.size() < 8 * 1024)
        text += unit;
    return text;
}

// Everything but `value`'s own type, and a wrapping of it.
Json otherType(const Json& value, std::uint64_t choice)
{
    // Candidates are gathered first and drawn from afterwards, as their number depends on the
    // type: the integer 5 has eight, among them 1.5, "5", [5] and {"value": 5}, while an array has
    // seven. The list is never empty.
    std::vector<Json> others;
    if (!value.is_null())
        others.emplace_back(nullptr);
    if (!value.is_boolean())
        others.emplace_back(true);
    if (!value.is_number_integer())
        others.emplace_back(3);
    if (!value.is_number_float())
        others.emplace_back(1.5);
    if (!value.is_string())
        others.emplace_back(value.is_number() ? value.dump() : std::string("text"));
    if (!value.is_array()) {
        others.push_back(Json::array());
        others.push_back(Json::array({value}));
    }
    if (!value.is_object()) {
        others.push_back(Json::object());
        others.push_back(Json::object({{"value", value}}));
    }
    return others[choice % others.size()];
}

Json nested(Json value, std::size_t depth, bool objects)
{
    // Each round wraps the result of the last one, so depth 2 turns 5 into [[5]], or into {"n":
    // {"n": 5}} with objects. Depth 0 returns the value unchanged.
    for (std::size_t level = 0; level < depth; ++level)
        value = objects ? Json::object({{"n", std::move(value)}}) : Json::array({std::move(value)});
    return value;
}

bool looksLikeDate(const Json& value)
{
    if (!value.is_string())
        return false;
    const std::string& text = value.get_ref<const std::string&>();
    // The length is tested first, so both indexes are in range. Only the dashes are checked:
    // "2025-99-99" passes, but a signed long year such as "+999999-01-01" does not.
    return text.size() >= 10 && text[4] == '-' && text[7] == '-';
}

} // namespace

// The state only moves on by a constant, and the mixing works on a copy, so any seed will do, 0
// included. Unsigned overflow wraps and is part of the algorithm.
std::uint64_t JsonMutator::next()
{
    // splitmix64: the same sequence everywhere.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

QByteArray JsonMutator::mutate(const QByteArray& text, const std::optional<Json>& tree)
{
    applied_.clear();
    const std::size_t count = 1 + below(3);
    // A text without a tree always goes this way, and then the second draw is not made. With a
    // tree, one input in four is damaged as bytes only.
    if (!tree || below(4) == 0) {
        QByteArray result = text;
        for (std::size_t i = 0; i < count; ++i)
            result = mutateText(result);
        return result;
    }
    Json value = *tree;
    // A mutation that finds no fitting node returns false and is not made up for, so fewer than
    // `count` may be applied; lastMutations() names just those that were.
    for (std::size_t i = 0; i < count; ++i)
        mutateTree(value);
    QByteArray result = json::write(value);
    // One tree in four is damaged as bytes as well, after writing, so one input can carry up to
    // four mutations.
    if (below(4) == 0)
        result = mutateText(result);
    return result;
}

bool JsonMutator::mutateTree(Json& root)
{
    std::vector<Node> nodes;
    collect(root, nullptr, nodes);
    // Draws one of the nodes that match, or gives null when there are none; in that case no random
    // number is used, as below(0) would divide by zero.
    const auto pick = [&](auto&& wanted) -> Node* {
        std::vector<Node*> matching;
        for (Node& node : nodes)
            if (wanted(*node.value))
                matching.push_back(&node);
        return matching.empty() ? nullptr : matching[below(matching.size())];
    };
    const auto filled = [](const Json& value) { return value.is_structured() && !value.empty(); };
    // Drawn before the switch, whether or not the case uses it. It is the target of the type swap
    // and the nesting, and the fallback where no number, date or text is found.
    Node& chosen = nodes[below(nodes.size())];

    switch (below(9)) {
    case 0:
        if (Node* container = pick(filled)) {
            Json& value = *container->value;
            const std::size_t index = below(value.size());
            if (value.is_array())
                value.erase(index);
            else
                value.erase(std::next(value.begin(), std::ptrdiff_t(index)));
            applied_.append(QStringLiteral("remove element"));
            return true;
        }
        return false;
    case 1:
        if (Node* container = pick(filled)) {
            Json& value = *container->value;
            // A copy, not a reference: inserting into the array can move its elements.
            const Json copy = *std::next(value.begin(), std::ptrdiff_t(below(value.size())));
            // An array grows by one, at any place including the end. An object cannot hold a key
            // twice, so the value overwrites that of a drawn member, which may be the same one.
            if (value.is_array())
                value.insert(std::next(value.begin(), std::ptrdiff_t(below(value.size() + 1))),
                             copy);
            else
                std::next(value.begin(), std::ptrdiff_t(below(value.size()))).value() = copy;
            applied_.append(QStringLiteral("duplicate element"));
            return true;
        }
        return false;
    // The root can be drawn too, and then the whole document changes its type.
    case 2:
        *chosen.value = otherType(*chosen.value, next());
        applied_.append(QStringLiteral("swap type"));
        return true;
    case 3: {
        // Three times in four a number is replaced by another number; otherwise, or when the tree
        // has none, any node is, so numbers also turn up where other types belong.
        Node* number = below(4) != 0 ? pick([](const Json& v) { return v.is_number(); }) : nullptr;
        *(number ? number : &chosen)->value = extremeNumbers()[below(extremeNumbers().size())];
        applied_.append(QStringLiteral("extreme number"));
        return true;
    }
    case 4: {
        // Prefers a text shaped like a date, then any text, then any node.
        Node* date = pick(looksLikeDate);
        if (!date)
            date = pick([](const Json& v) { return v.is_string(); });
        *(date ? date : &chosen)->value = extremeDates()[below(extremeDates().size())];
        applied_.append(QStringLiteral("extreme date"));
        return true;
    }
    case 5: {
        Node* text = pick([](const Json& v) { return v.is_string(); });
        *(text ? text : &chosen)->value = longText(next());
        applied_.append(QStringLiteral("long text"));
        return true;
    }
    case 6: {
        Node* text = pick([](const Json& v) { return v.is_string(); });
        *(text ? text : &chosen)->value = hostileTexts()[below(hostileTexts().size())];
        applied_.append(QStringLiteral("hostile text"));
        return true;
    }
    // The levels add to those already above the node: one that sits inside two containers ends up
    // under 64 when wrapped 62 times.
    case 7: {
        // Around the reader's limit of 64 levels, and past it.
        static constexpr std::size_t depths[] = {8, 40, 62, 70};
        *chosen.value = nested(*chosen.value, depths[below(std::size(depths))], below(2) == 0);
        applied_.append(QStringLiteral("deep nesting"));
        return true;
    }
    default:
        if (Node* object = pick([](const Json& v) { return v.is_object() && !v.empty(); })) {
            Json& value = *object->value;
            const auto member = std::next(value.begin(), std::ptrdiff_t(below(value.size())));
            static const char* const names[] = {"", "id", "type", "x", "ID"};
            std::string key = below(2) == 0 ? member.key() + "_" : names[below(std::size(names))];
            // Key and value are taken out before the erase, which invalidates the iterator.
            Json moved = member.value();
            value.erase(member);
            // A new name that is already in use replaces that member: renaming "name" to "id" in
            // {"id": 1, "name": "a"} leaves {"id": "a"}.
            value[key] = std::move(moved);
            applied_.append(QStringLiteral("rename key"));
            return true;
        }
        return false;
    }
}

QByteArray JsonMutator::mutateText(QByteArray text)
{
    // position(0) is the index of an existing byte and needs a text that is not empty; position(1)
    // may also be the end, as inserting and cutting allow.
    const auto position = [&](qsizetype extra) { return qsizetype(below(text.size() + extra)); };
    switch (below(6)) {
    case 0: {
        // An empty text has no byte to flip, so it leaves the switch and gets the brace appended
        // below.
        if (text.isEmpty())
            break;
        const std::size_t flips = 1 + below(4);
        for (std::size_t i = 0; i < flips; ++i) {
            const qsizetype at = position(0);
            // Flips one bit of one byte, which can break a UTF-8 sequence or turn a character into
            // another. Two flips may hit the same bit and cancel out.
            text[at] = char(text[at] ^ (1 << below(8)));
        }
        applied_.append(QStringLiteral("flip bits"));
        return text;
    }
    case 1:
        text.truncate(position(1));
        applied_.append(QStringLiteral("truncate"));
        return text;
    case 2: {
        // The zero byte is given with its length, since a plain literal would end at it and make
        // an empty array.
        static const QByteArray stray[] = {",",       "]",       "}",    "{",
                                           "[",       "\"",      "\\",   ":",
                                           {"\0", 1}, "\xff",    "\xc3", "\xed\xa0\x80",
                                           "\\u0000", "\\ud800", "null", "1e400",
                                           "-",       "//",      "/*"};
        text.insert(position(1), stray[below(std::size(stray))]);
        applied_.append(QStringLiteral("stray bytes"));
        return text;
    }
    case 3: {
        if (text.isEmpty())
            break;
        // A number the parser cannot hold, or one at the edge of the integer types.
        static const QByteArray numbers[] = {"1e400",
                                             "-1e400",
                                             "1" + QByteArray(400, '0'),
                                             "1e-400",
                                             "9223372036854775808",
                                             "-9223372036854775809",
                                             "18446744073709551616",
                                             "0.0000000000000000000000000000001e-330"};
        // Searches from a random place for the next digit and replaces the number from there. In
        // {"a":12.5} a start of 0 finds the digit at 5 and the end at 9, giving for example
        // {"a":1e400}. A minus sign before the digit stays, and a start inside a number replaces
        // only its tail.
        const qsizetype start = position(0);
        qsizetype digit = start;
        while (digit < text.size() && !(text[digit] >= '0' && text[digit] <= '9'))
            ++digit;
        // No digit follows, so the token goes in at the start itself, replacing nothing unless a
        // character that can belong to a number stands there.
        if (digit >= text.size())
            digit = start;
        qsizetype end = digit;
        while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.' ||
                                     text[end] == 'e' || text[end] == 'E' || text[end] == '-'))
            ++end;
        text.replace(digit, end - digit, numbers[below(std::size(numbers))]);
        applied_.append(QStringLiteral("number token"));
        return text;
    }
    case 4: {
        const qsizetype start = position(1);
        const qsizetype length = qsizetype(below(std::size_t(text.size() - start) + 1));
        // The copy goes right behind the span: "abcd" with start 1 and length 2 becomes "abcbcd".
        // The length may be 0, which changes nothing, or the whole text, which doubles it.
        text.insert(start + length, text.mid(start, length));
        applied_.append(QStringLiteral("repeat span"));
        return text;
    }
    default: {
        const qsizetype start = position(1);
        // At most 64 bytes go, and never more than remain after the start, so a long text keeps
        // most of its structure.
        const qsizetype length =
            qsizetype(below(std::min<std::size_t>(std::size_t(text.size() - start), 64) + 1));
        text.remove(start, length);
        applied_.append(QStringLiteral("remove span"));
        return text;
    }
    }
    text.append('}');
    applied_.append(QStringLiteral("append brace"));
    return text;
}

// The thread starts here and reads the other members at once. It is declared last in the class, so
// they are all initialised before it runs.
MutationWatchdog::MutationWatchdog(std::string run, std::chrono::seconds limit)
    : run_(std::move(run)), limit_(limit), thread_([this] { watch(); })
{
}

MutationWatchdog::~MutationWatchdog()
{
    {
        // The flag is set under the lock, so watch() cannot miss it between its check and its
        // sleep. The lock is released before the join, because watch() needs it to wake up and
        // return.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void MutationWatchdog::feed(int index, const QByteArray& input)
{
    const std::lock_guard lock(mutex_);
    index_ = index;
    input_ = input;
    // Progress is told by this count, not by the index, so feeding the same index again counts
    // too. The watching thread is not woken; it compares when its wait ends.
    ++feeds_;
}

void MutationWatchdog::watch()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const std::uint64_t seen = feeds_;
        // On a timeout the condition is tested once more, and an input fed meanwhile only starts a
        // new wait. An input fed just after a wait began can thus run for nearly twice the limit
        // before the abort. The time before the first feed is limited as well.
        if (!wake_.wait_for(lock, limit_, [&] { return stopping_ || feeds_ != seen; })) {
            // Percent-encoding keeps control and broken bytes out of the log, while the characters
            // listed stay readable as JSON.
            std::fprintf(stderr, "%s: input %d has been read for over %lld s; it begins:\n%s\n",
                         run_.c_str(), index_, static_cast<long long>(limit_.count()),
                         input_.left(2000).toPercentEncoding(" {}[]\":,/.-_").constData());
            // A hanging reader cannot be stopped from another thread, so the whole process ends.
            std::abort();
        }
    }
}

MutationTally runMutations(const std::string& run, const QList<QByteArray>& seeds, int count,
                           std::uint64_t seed, const MutationReader& read)
{
    // Runs parallel to the seeds: a text that does not parse gets an empty entry, so that the
    // indexes still match. The seeds are parsed once, before the watchdog starts.
    std::vector<std::optional<Json>> trees;
    for (const QByteArray& text : seeds) {
        try {
            trees.emplace_back(json::parse(text));
        } catch (const FormatException&) {
            trees.emplace_back();
        }
    }

    JsonMutator mutator(seed);
    MutationWatchdog watchdog(run);
    MutationTally tally;
    int failures = 0;
    // Must run before the next mutate(), which clears the list of mutations. ADD_FAILURE does not
    // end the test, so the remaining inputs are still read.
    const auto fail = [&](int index, const QByteArray& input, const std::string& failure) {
        // The first few are enough to mend; the rest only count.
        if (++failures > 5)
            return;
        ADD_FAILURE() << run << ": input " << index << " ("
                      << mutator.lastMutations().join(", ").toStdString() << ") failed with "
                      << failure << "; it begins:\n"
                      << input.left(600).toPercentEncoding(" {}[]\":,/.-_").toStdString();
    };
    for (int index = 0; index < count; ++index) {
        // Takes the seeds in turn: with three of them, input 4 uses seed 1. The list must not be
        // empty when count is above 0, as the remainder would divide by zero.
        const qsizetype which = index % seeds.size();
        const QByteArray input = mutator.mutate(seeds[which], trees[std::size_t(which)]);
        // Comes before the read, so a hang is reported with the input that caused it.
        watchdog.feed(index, input);
        ++tally.inputs;
        try {
            read(which, input);
            // Reached only when the reader returns normally, so inputs is the sum of read, refused
            // and the failures.
            ++tally.read;
        } catch (const FormatException&) {
            // The project's own exceptions are caught ahead of std::exception, whose handler would
            // otherwise report any derived from it as failures.
            ++tally.refused;
        } catch (const VelmoriaException&) {
            ++tally.refused;
        } catch (const std::exception& error) {
            // Through the reference typeid gives the type actually thrown, in the compiler's own
            // spelling.
            fail(index, input, std::string(typeid(error).name()) + ": " + error.what());
        } catch (...) {
            fail(index, input, "a value that is no exception");
        }
    }
    // Up to five failures have each been reported in full; beyond that this adds the total.
    if (failures > 5)
        ADD_FAILURE() << run << ": " << failures << " inputs failed in all";
    std::printf("[ mutation ] %s: %d inputs, %d read, %d refused\n", run.c_str(), tally.inputs,
                tally.read, tally.refused);
    return tally;
}

} // namespace velmoria::test
