/*
 * Builds small zip archives in memory, writes them to a temporary folder and reads them back
 * through ZipArchive. The tests hold it to three rules: extraction spends a byte budget kept by
 * the caller and stays within it, an entry keeps the raw bytes of its name beside the decoded one,
 * and a path that is no regular file ends in ZipArchiveError instead of a wait. Each test gets a
 * folder of its own from the fixture, so its paths stay valid until it ends.
 */
#include "helpers/zip_package_builder.h"
#include "services/zip_archive.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmoria {
namespace {

using test::makeZip;

class ZipArchiveTest : public testing::Test {
protected:
    // Each call overwrites the same archive.zip, so a test has one archive on disk at a time. The
    // local QFile closes, and so flushes, on return, before the caller opens the path.
    QString write(const QByteArray& content)
    {
        const QString path = dir.path() + "/archive.zip";
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(ZipArchiveTest, ExtractionStopsBeforeTheFirstByteOverTheBudget)
{
    const QByteArray content(200 * 1024, 'z');
    const QByteArray small("0123456789");
    const ZipArchive archive(write(makeZip({{"big", content}, {"small", small}})));
    const ZipEntry& big = archive.entries().at(0);

    const struct {
        const char* label;
        quint64 budget;
        bool fits;
    } cases[] = {
        {"exactly the size", quint64(content.size()), true},
        {"more than the size", quint64(content.size()) + 5, true},
        {"one byte short", quint64(content.size()) - 1, false},
        {"less than one piece", 1000, false},
        {"nothing", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        // extract lowers the number it is given, so it gets a copy and c.budget stays intact for
        // the comparison.
        quint64 budget = c.budget;
        if (c.fits) {
            archive.extract(big, out, budget);
            EXPECT_EQ(out.data(), content);
            EXPECT_EQ(budget, c.budget - quint64(content.size()));
        } else {
            EXPECT_THROW(archive.extract(big, out, budget), ZipBudgetExceeded);
            // A failed extraction may leave a beginning of the content behind, but what it wrote
            // must fit the budget and be charged to it exactly: with 1000, output size and
            // remaining budget still add up to 1000.
            EXPECT_LE(quint64(out.data().size()), c.budget);
            EXPECT_EQ(budget, c.budget - quint64(out.data().size()));
            EXPECT_TRUE(content.startsWith(out.data()));
        }
    }

    // One budget across entries.
    quint64 budget = quint64(content.size()) + small.size() - 1;
    // After the 204800 bytes of the big entry 9 remain, one too few for the ten of the small one.
    // Its extraction must throw without writing even a part, or the output would no longer equal
    // the big content.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    archive.extract(big, out, budget);
    EXPECT_THROW(archive.extract(archive.entries().at(1), out, budget), ZipBudgetExceeded);
    EXPECT_EQ(out.data(), content);
}

TEST_F(ZipArchiveTest, RawNamesKeepTheBytesTheDecodedNamesCannotShow)
{
    QByteArray archive = makeZip({{"aXb", "x"}, {"plain", "y"}});
    // Three bytes replace three, so the lengths and offsets inside the archive stay right. The
    // explicit length is needed because a plain literal would end at the zero byte.
    archive.replace(QByteArray("aXb"), QByteArray("a\0b", 3));
    const ZipArchive read(write(archive));

    ASSERT_EQ(read.entries().size(), 2);
    EXPECT_EQ(read.entries().at(0).rawName, QByteArray("a\0b", 3));
    EXPECT_EQ(read.entries().at(0).name, "a b");
    EXPECT_EQ(read.entries().at(1).rawName, "plain");
}

TEST_F(ZipArchiveTest, OnlyRegularFilesAreOpened)
{
    const QString pipe = dir.path() + "/pipe.zip";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.path() + "/folder.zip";
    ASSERT_TRUE(QDir().mkdir(folder));

    for (const QString& path : {pipe, folder, dir.path() + "/absent.zip"}) {
        SCOPED_TRACE(path.toStdString());
        // A watchdog: should the open wait on the pipe, a writer comes after a minute and lets
        // it go, and the test fails instead of hanging.
        auto opened = std::async(std::launch::async, [path] {
            try {
                ZipArchive archive(path);
                return false;
            } catch (const ZipArchiveError&) {
                return true;
            }
        });
        if (opened.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
            ADD_FAILURE() << "the open blocked";
            // Opening a pipe for writing without blocking succeeds only while a reader has it open
            // or waits to, so this lets a stuck open continue. Without it get() below would wait
            // forever.
            const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        EXPECT_TRUE(opened.get());
    }
}

} // namespace
} // namespace velmoria
