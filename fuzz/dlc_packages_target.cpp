// Bytes as a DLC package installed over a DLC MOD root that already holds a version of the
// package's MOD and another MOD. Afterwards nothing exists outside that root's folders, the other
// MOD is as it was, and a failed install has left the root as it was.
#include "fuzz_files.h"
#include "fuzz_target.h"

#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "l10n/app_localizations.h"
#include "services/mod_installer.h"

#include <QDir>
#include <QDirIterator>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

namespace velmoria::fuzz {
namespace {

const QString modName = QStringLiteral("player_male");
const QString otherMod = QStringLiteral("heroine_other");
// The package's MOD limit in mebibytes: low, so that a damaged size field can meet it.
constexpr std::int64_t maxModSizeMb = 1;

class DlcPackagesTarget final : public FuzzTarget {
public:
    explicit DlcPackagesTarget(const QString& sourceDir)
        : localizations_(lookupAppLocalizations(QLocale(QStringLiteral("en")))),
          installer_(FileService(), localizations_, maxModSizeMb,
                     []() -> QCoro::Task<> { co_return; })
    {
        copyFolder(sourceDir + "/data/mods/" + modName, resident_.path() + u'/' + modName);
        writeFile(resident_.path() + u'/' + modName + "/installed.txt", "the installed version");
        writeFile(resident_.path() + u'/' + otherMod + "/mod.json", "{}");
        residentFiles_ = snapshot(resident_.path());
        restoreRoot();
    }

    void run(const QByteArray& input) override
    {
        const QString package = packages_.path() + u'/' + modName + ".qmx";
        writeFile(package, input);
        const std::optional<QString> result = test::awaitTask(
            installer_.installModFromPackage(package, [](const QString&, double) {}));

        const QStringList stray = strayEntries();
        if (!stray.isEmpty())
            std::fprintf(stderr, "written outside the DLC MOD root: %s\n",
                         qPrintable(stray.join(u", ")));
        check(stray.isEmpty(), "an install writes inside the DLC MOD root only", input);

        const QMap<QString, QByteArray> after = snapshot(root());
        const bool failed = result && !result->startsWith(localizations_->installWarning({}));
        if (failed)
            check(after == residentFiles_,
                  "a failed install leaves the installed MODs as they were", input);
        for (auto it = residentFiles_.cbegin(); it != residentFiles_.cend(); ++it)
            if (it.key().startsWith(otherMod))
                check(after.value(it.key()) == it.value(), "an install never changes another MOD",
                      input);
        if (after != residentFiles_)
            restoreRoot();
    }

private:
    QString support() const { return platform_.applicationSupportDirectory(); }
    QString root() const { return support() + "/dlc/mods"; }

    void restoreRoot() const
    {
        QDir(root()).removeRecursively();
        copyFolder(resident_.path(), root());
    }

    // Entries outside the DLC MOD root and the folders that hold it, and in the packages' folder
    // anything besides the package.
    QStringList strayEntries() const
    {
        QStringList stray;
        const QDir base(support());
        const QStringList chain{"dlc", "dlc/mods"};
        QDirIterator it(base.path(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = base.relativeFilePath(it.next());
            if (!chain.contains(path) && !path.startsWith("dlc/mods/"))
                stray.append(path);
        }
        for (const QString& name :
             QDir(packages_.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (name != modName + ".qmx")
                stray.append(packages_.path() + u'/' + name);
        return stray;
    }

    test::FakePlatform platform_;
    QTemporaryDir packages_;
    QTemporaryDir resident_;
    QMap<QString, QByteArray> residentFiles_;
    std::shared_ptr<const AppLocalizations> localizations_;
    ModInstaller installer_;
};

} // namespace

std::unique_ptr<FuzzTarget> makeDlcPackagesTarget(const QString& sourceDir)
{
    return std::make_unique<DlcPackagesTarget>(sourceDir);
}

} // namespace velmoria::fuzz
