#include "start_up_failure.h"

#include "l10n/app_localizations.h"
#include "models/errors.h"
#include "platform/platform_channels.h"

namespace velmoria {

namespace {

// The folder a failure names; empty for any other failure.
QString folderOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const FolderException& folderError) {
        return folderError.folder();
    } catch (...) {
        return {};
    }
}

// The failure as the player reads it: the game's own in the interface's language where the text
// tables word it (a cause it embeds stays as its reader reported it), else by its message, which
// says what went wrong without the "Exception: " of its text form; any other, the platform's, by
// its text form.
QString messageOf(const std::exception_ptr& error, const AppLocalizations& texts)
{
    try {
        std::rethrow_exception(error);
    } catch (const FolderException& folderError) {
        return texts.cannotCreateFolder(folderError.folder());
    } catch (const GameConfigException& configError) {
        return texts.gameConfigUnreadable(configError.cause());
    } catch (const VelmoriaException& own) {
        return own.message();
    } catch (...) {
        return errorText(error);
    }
}

} // namespace

StartUpFailureState::StartUpFailureState(const std::exception_ptr& error,
                                         const AppLocalizations& texts,
                                         std::function<void(int)> exit, QObject* parent)
    : QObject(parent), headline_(texts.startUpFailedHeadline()),
      errorText_(messageOf(error, texts)), quitLabel_(texts.quit()), exit_(std::move(exit)),
      windowEvents_(platformEventChannel(channels::windowManagerEvents)
                        .listen([this](const QVariantMap& event) {
                            if (event.value(QStringLiteral("event")) == QStringLiteral("close"))
                                quit();
                        }))
{
    if (const QString folder = folderOf(error); !folder.isEmpty())
        folderText_ = texts.startUpFailedFolder(folder);
}

void StartUpFailureState::quit()
{
    exit_(exitCode);
}

} // namespace velmoria
