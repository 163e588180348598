/*
 * Installs a long series of damaged MOD packages and checks that none raises an exception or
 * leaves files where they do not belong. The shipped MOD is zipped into an inner archive and that
 * into an outer one; a seeded mutator damages one of the two, the installer runs on the result,
 * and the folders are searched for strays before the installed MODs are removed. Outcomes are
 * counted by message, and the final checks make sure the damage was neither too mild nor too
 * severe to reach the different stages.
 */
#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "helpers/test_paths.h"
#include "helpers/zip_package_builder.h"
#include "l10n/app_localizations.h"
#include "models/game_config.h"
#include "services/mod_installer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <iostream>
#include <optional>
#include <random>

namespace velmoria {
namespace {

// Packages built from a shipped MOD and then damaged the ways a hostile author would: flipped
// bytes, cut archives, changed entry names and changed size, count and offset fields of the
// ZIP headers, in the outer package or in the inner archive. The seed is fixed, so a failure
// comes back on every run.
constexpr std::uint32_t seed = 20'240'611;
constexpr int inputs = 2000;
const QString modName = QStringLiteral("player_male");

// The ZIP records and, for each, the offsets of its name length and of the fields worth
// damaging (sizes, checksum, counts, offsets).
struct Record {
    QByteArray signature;
    // -1 marks a record without a name; changeName must not be given such a record.
    qsizetype nameLengthAt;
    qsizetype nameAt;
    // Pairs of offset and width in bytes. {26, 2} in the first record, for example, is the
    // two-byte name length that nameLengthAt also points to.
    QList<std::pair<qsizetype, int>> fields;
};
// The order matters: changeName takes the first two entries as the headers that carry a name.
const std::array<Record, 3> records{{
    {QByteArray("PK\x03\x04", 4), 26, 30, {{14, 4}, {18, 4}, {22, 4}, {26, 2}, {28, 2}}},
    {QByteArray("PK\x01\x02", 4),
     28,
     46,
     {{16, 4}, {20, 4}, {24, 4}, {28, 2}, {30, 2}, {32, 2}, {42, 4}}},
    {QByteArray("PK\x05\x06", 4), -1, -1, {{8, 2}, {10, 2}, {12, 4}, {16, 4}, {20, 2}}},
}};

// A single generator feeds every choice, so adding, removing or reordering a draw changes all
// packages that follow.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : random_(seed) {}

    QByteArray mutate(QByteArray bytes)
    {
        // Below this point below(bytes.size()) is called, and its range would be invalid for a
        // size of 0.
        if (bytes.isEmpty())
            return bytes;
        switch (below(4)) {
        case 0:
            for (int flips = 1 + below(8); flips > 0; --flips) {
                const qsizetype at = below(bytes.size());
                // The mask runs from 1 to 255, so a flip changes the byte it hits: 0x50 with mask
                // 0x01 becomes 0x51.
                bytes[at] = char(bytes[at] ^ (1 + below(255)));
            }
            return bytes;
        case 1:
            // Keeps 0 to size - 1 bytes, so at least one is cut off.
            return bytes.left(below(bytes.size()));
        case 2:
            return changeField(bytes);
        default:
            return changeName(bytes);
        }
    }

    // Gives 0 to bound - 1; bound must be at least 1 and the result must fit an int. How the
    // distribution uses the generator is up to the standard library, so the same seed may give
    // other packages with another library.
    int below(qsizetype bound)
    {
        return int(std::uniform_int_distribution<qsizetype>(0, bound - 1)(random_));
    }

private:
    // The offsets where the record begins in `bytes`.
    static QList<qsizetype> find(const QByteArray& bytes, const Record& record)
    {
        // Searches for the signature bytes without parsing the archive, so compressed data that
        // happens to contain them counts as a record too.
        QList<qsizetype> found;
        for (qsizetype at = bytes.indexOf(record.signature); at >= 0;
             at = bytes.indexOf(record.signature, at + 1))
            found.append(at);
        return found;
    }

    QByteArray changeField(QByteArray bytes)
    {
        const Record& record = records[below(records.size())];
        const QList<qsizetype> found = find(bytes, record);
        if (found.isEmpty())
            return bytes;
        const qsizetype at = found[below(found.size())];
        const auto [offset, width] = record.fields[below(record.fields.size())];
        // A record cut short by the end of the data is left as it is, since reading the field
        // would run past the end.
        if (at + offset + width > bytes.size())
            return bytes;
        quint64 value = 0;
        // Fields are little-endian, so the highest byte is read first: the bytes 34 12 give 0x12,
        // then 0x1234.
        for (int byte = width - 1; byte >= 0; --byte)
            value = (value << 8) | quint8(bytes[at + offset + byte]);
        // The arithmetic wraps, so 0 minus 1 becomes all ones. random_() is drawn here even when
        // another choice is taken.
        const std::array<quint64, 7> choices{
            0, 1, value + 1, value - 1, value * 1000, 0xFFFFFFFFu, random_()};
        value = choices[below(choices.size())];
        // Writes back the low bytes that fit the field. In a two-byte field 70 * 1000 = 70000 is
        // stored as 4464.
        for (int byte = 0; byte < width; ++byte)
            bytes[at + offset + byte] = char((value >> (8 * byte)) & 0xff);
        return bytes;
    }

    // Overwrites part of an entry's name, in one header or in both, with a hostile piece.
    QByteArray changeName(QByteArray bytes)
    {
        // The zero byte needs its length given, or the array would end before it and be empty.
        static const std::array<QByteArray, 12> pieces{
            QByteArray("../"),      QByteArray("..\\"),     QByteArray("C:"),   QByteArray("/"),
            QByteArray("\\"),       QByteArray("\0", 1),    QByteArray("\x01"), QByteArray("\t"),
            QByteArray("\xc2\x85"), QByteArray("\xff\xfe"), QByteArray("."),    QByteArray("//")};
        const QByteArray& piece = pieces[below(pieces.size())];
        const bool both = below(2) == 0;
        // Drawn once for both headers, so that when the two kinds occur equally often the same
        // entry is changed at the same place in its name.
        const int position = below(64);
        for (int which = 0; which < 2; ++which) {
            if (!both && which != below(2))
                continue;
            const Record& record = records[which];
            const QList<qsizetype> found = find(bytes, record);
            if (found.isEmpty())
                continue;
            // With 5 headers found, position 37 picks index 2.
            const qsizetype at = found[position % found.size()];
            // The name length lies before the name, so this check also covers the two bytes read
            // next.
            if (at + record.nameAt > bytes.size())
                continue;
            const qsizetype length = qsizetype(quint8(bytes[at + record.nameLengthAt])) |
                                     (qsizetype(quint8(bytes[at + record.nameLengthAt + 1])) << 8);
            if (length < piece.size() || at + record.nameAt + length > bytes.size())
                continue;
            // Keeps the piece inside the name. A name of 15 bytes and a piece of 3 leave 13
            // starts; position 37 gives 37 % 13 = 11, which covers bytes 11 to 13.
            const qsizetype start = at + record.nameAt + position % (length - piece.size() + 1);
            // Replaces as many bytes as it inserts, so the archive keeps its length and later
            // records keep their offsets.
            bytes.replace(start, piece.size(), piece);
        }
        return bytes;
    }

    std::mt19937 random_;
};

// The shipped MOD's files, relative to its folder.
test::ZipEntries shippedModFiles()
{
    test::ZipEntries files;
    const QDir folder(test::sourceDir() + QStringLiteral("/data/mods/") + modName);
    QDirIterator it(folder.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.append({folder.relativeFilePath(path), file.readAll()});
    }
    // The iterator's order depends on the file system; sorting gives the archives the same entry
    // order on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

class ModInstallerMutationTest : public testing::Test {
protected:
    QString dlcRoot() const { return platform.applicationSupportDirectory() + "/dlc/mods"; }

    // What the install left where it must not write: anything outside the DLC MOD root, and
    // any name in it that another system would read as another path.
    QStringList strayFiles() const
    {
        QStringList stray;
        const QDir support(platform.applicationSupportDirectory());
        // Hidden and system entries are included so that dot files and dangling links do not
        // escape the search.
        QDirIterator it(support.path(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        const QStringList chain{"dlc", "dlc/mods"};
        while (it.hasNext()) {
            const QString path = support.relativeFilePath(it.next());
            if (chain.contains(path))
                continue;
            // The closing slash matters: a sibling such as `dlc/mods2` would otherwise pass as
            // part of the root.
            if (!path.startsWith("dlc/mods/") ||
                ModInstaller::isForeignEntryName(path.toUtf8(), path))
                stray.append(path);
        }
        // An entry name that climbs out of an extraction folder could land beside the package, so
        // nothing but the package may be there.
        for (const QString& name :
             QDir(packages.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (name != modName + ".qmx")
                stray.append(packages.path() + "/" + name);
        return stray;
    }

    test::FakePlatform platform;
    QTemporaryDir packages;
};

TEST_F(ModInstallerMutationTest, DamagedPackagesNeitherRaiseNorWriteOutsideTheModRoot)
{
    const test::ZipEntries files = shippedModFiles();
    // Without files the archives would hold just a folder entry and the run would prove little.
    ASSERT_FALSE(files.isEmpty());
    test::ZipEntries innerEntries{{modName + "/", {}}};
    for (const auto& [file, content] : files)
        innerEntries.append({modName + "/" + file, content});
    const QByteArray inner = test::makeZip(innerEntries);
    const QByteArray outer = test::makeZip({{modName + ".zip", inner}});

    // A limit low enough that a damaged size field can meet it.
    ModInstaller installer(FileService(), lookupAppLocalizations(QLocale("en")), 1,
                           []() -> QCoro::Task<> { co_return; });
    const QString packagePath = packages.path() + "/" + modName + ".qmx";
    // One mutator serves the whole run, so a failing input can be repeated only by replaying the
    // draws of the inputs before it.
    Mutator mutator(seed);
    QMap<QString, int> outcomes;
    for (int input = 0; input < inputs; ++input) {
        // A damaged inner archive is wrapped in an intact outer one, so that the damage gets past
        // the first extraction.
        const bool damageInner = mutator.below(2) == 0;
        const QByteArray package = damageInner
                                       ? test::makeZip({{modName + ".zip", mutator.mutate(inner)}})
                                       : mutator.mutate(outer);
        QFile file(packagePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(package);
        // Closed before the install so that the installer reads the complete package from disk.
        file.close();

        // An empty result means the MOD was installed; otherwise it holds the error text. Bad
        // packages must be reported this way, so an exception fails the test.
        std::optional<QString> result;
        try {
            result = test::awaitTask(
                installer.installModFromPackage(packagePath, [](const QString&, double) {}));
        } catch (const std::exception& error) {
            FAIL() << "input " << input << " raised: " << error.what();
        }
        const QStringList stray = strayFiles();
        ASSERT_TRUE(stray.isEmpty()) << "input " << input << ": " << stray.join(", ").toStdString();
        // The text before the first colon is the key, which groups messages that differ in their
        // details. The two failure keys looked up at the end have 26 and 34 characters and so
        // survive the cut at 40.
        outcomes[result ? result->section(':', 0, 0).left(40) : "installed"] += 1;
        // Clears the root so that the next package does not meet a MOD installed by this one.
        QDir(dlcRoot()).removeRecursively();
    }
    std::cout << "Installer mutation run: " << inputs << " packages\n";
    for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
        std::cout << "  " << it.value() << "\t" << it.key().toStdString() << "\n";
    // The damage reaches every stage: some packages still install, some fail in each archive.
    EXPECT_GT(outcomes.value("installed"), 0);
    EXPECT_GT(outcomes.value("Failed to extract DLC file"), 0);
    EXPECT_GT(outcomes.value("Error occurred during installation"), 0);
}

} // namespace
} // namespace velmoria
