#pragma once

#include "engine/channel_names.h"
#include "engine/method_channel.h"
#include "helpers/fake_file_selector.h"
#include "helpers/mod_folder_writer.h"
#include "helpers/zip_package_builder.h"
#include "screens/mods/mod_management_screen.h"
#include "screens/screen_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <utility>

namespace velmoria::test {

// A screen beneath the one under test, so that it can close.
class Beneath final : public ScreenState {
public:
    using ScreenState::ScreenState;
    QUrl view() const override { return {}; }
};

// The files of a character MOD that loads with the one warning of having no endings.
inline ZipEntries characterModFiles(const QString& id, const Json& modChanges = Json::object())
{
    Json mod = with(sampleModJson(id), Json{{"is_dlc", true}});
    mod = with(mod, modChanges);
    return {{"mod.json", json::write(mod)},
            {"character.json", json::write(sampleCharacterJson(id))},
            {"events.json", json::write(eventsFileJson({}))},
            {"portraits/spring/casual/normal.png", QByteArray()}};
}

// The screen over the started shipped game, pushed above another screen, with the open-file
// dialog answering as the test sets it.
class ModManagementScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startUp();
        navigator.push(std::make_unique<Beneath>(context));
        // The platform's folders as the fake platform gives them, but held back or failing while
        // the test says so: an installation asks for them first, so it waits or fails there.
        MethodChannel(platform.messenger(), channels::paths)
            .setMethodCallHandler([this](const MethodCall& call, const MethodResult& result) {
                if (failingPaths)
                    result.error("unavailable", "No folders today");
                else if (holdingPaths)
                    heldPaths.append({call.method, result});
                else
                    answerPaths(call.method, result);
            });
    }

    void answerPaths(const QString& method, const MethodResult& result) const
    {
        if (method == u"getDocumentsDirectory")
            result.success(platform.documentsDirectory());
        else if (method == u"getApplicationSupportDirectory")
            result.success(platform.applicationSupportDirectory());
        else
            result.notImplemented();
    }

    // Answers the calls held so far and every later one at once.
    void releasePaths()
    {
        holdingPaths = false;
        for (const auto& [method, result] : std::exchange(heldPaths, {}))
            answerPaths(method, result);
    }

    void TearDown() override
    {
        navigator.popToFirst();
        settle();
        ScreenTest::TearDown();
    }

    ModManagementScreenState* open()
    {
        navigator.push(screens.make(routes::modManagement, context));
        settle();
        return top<ModManagementScreenState>();
    }

    QString writePackage(const QString& fileName, const QByteArray& content)
    {
        const QString path = packages.filePath(fileName);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        return path;
    }

    QString modPackage(const QString& id, const Json& modChanges = Json::object())
    {
        return writePackage(id + ".qmx", makePackage(id, characterModFiles(id, modChanges)));
    }

    // Chooses the file in the dialog, then installs it, each to its end.
    void install(ModManagementScreenState& screen, const QString& path)
    {
        fileSelector.choose(path);
        runTask(scheduler, screen.selectModFile());
        ASSERT_EQ(screen.selectedFilePath(), path);
        runTask(scheduler, screen.installMod());
    }

    QString dlcFolder(const QString& id) const
    {
        return platform.applicationSupportDirectory() + "/dlc/mods/" + id;
    }

    static QStringList modIds(const QList<CharacterMod>& mods)
    {
        QStringList ids;
        for (const CharacterMod& mod : mods)
            ids << mod.metadata.modId;
        return ids;
    }

    QString successText(const AppLocalizations& texts) const
    {
        return texts.dlcInstallSucceeded() + "\n" + texts.dlcInstallNote();
    }

    FakeFileSelectorPlugin fileSelector{platform.messenger()};
    QTemporaryDir packages;
    bool holdingPaths = false;
    bool failingPaths = false;
    QList<std::pair<QString, MethodResult>> heldPaths;
};

} // namespace velmoria::test
