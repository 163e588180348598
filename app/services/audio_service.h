#pragma once

#include "async/completion.h"
#include "async/run_detached.h"
#include "models/date_time.h"
#include "models/enums.h"
#include "models/ui_config.h"
#include "services/audio_player.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace velmoria {

class AudioContent;
class Scheduler;

// The optional arguments of AudioService::playBgm, for designated initialisers: each member has
// an initialiser, so any may be left out. Fades are in seconds; none takes the service's default.
struct BgmPlayOptions {
    std::optional<double> volume = std::nullopt;
    std::optional<double> fadeIn = std::nullopt;
    std::optional<double> fadeOut = std::nullopt;
    // Resolves gallery keys and MOD-relative paths against this character.
    std::optional<QString> currentCharacterId = std::nullopt;
};

// The optional arguments of AudioService::playSe.
struct SePlayOptions {
    std::optional<double> volume = std::nullopt;
    std::int64_t startMs = 0;
    // Stops the effect there when it lies after startMs.
    std::optional<std::int64_t> endMs = std::nullopt;
    std::optional<double> fadeIn = std::nullopt;
    std::optional<QString> currentCharacterId = std::nullopt;
};

// Plays every sound of the game: one looping music channel whose track changes run one at a
// time, short-lived sound-effect players and one voice player. Audio is best effort: apart from
// initialize() and createPlayers() (and playSe/playVoice when they must create the players) no
// operation reports a failure. Players that the platform has released are dropped and created
// anew on the next start. Every wait goes through the scheduler.
class AudioService {
public:
    // Both must outlive the service. The fade defaults apply wherever a caller gives no fade.
    AudioService(Scheduler& scheduler, const AudioContent& content, AudioFadeConfig fades = {});
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;
    ~AudioService();

    // The fade times, in seconds, that apply where a caller gives none.
    const AudioFadeConfig& fadeDefaults() const { return fades_; }

    // Creates whichever of the music and voice players is missing and waits until the players
    // have settled; fails with the creation error.
    QCoro::Task<> initialize();
    // Only creates the missing players, so that an owner can hand the service on while they
    // settle: the first call that needs them waits out the rest of it through initialize().
    QCoro::Task<> createPlayers();
    // Ends what is under way (fade-ins and the wait for buffering give way at once), then stops
    // everything with the default fade-outs and releases every player; never fails. The service
    // starts nothing afterwards, so its owner may destroy it as soon as this has completed.
    QCoro::Task<> dispose();

    // Music.
    // Completes when the change is over, or at once when the request waits behind a running
    // change (only the latest waiting request runs) or plays nothing. A change whose old track
    // has faded out while a request waits starts no track of its own: the waiting one follows.
    QCoro::Task<> playBgm(QString bgmId, BgmPlayOptions options = {});
    QCoro::Task<> stopBgm(std::optional<double> fadeOut = std::nullopt);
    QCoro::Task<> pauseBgm();
    QCoro::Task<> resumeBgm();
    // Applies the volume without waiting.
    void setBgmVolume(double volume);
    QCoro::Task<> setBgmTemporaryVolume(double volume);
    QCoro::Task<> playLocationBgm(QString locationId, Season season, double fadeIn);

    // Sound effects and voice.
    // Completes once the effect has started, after its fade-in.
    QCoro::Task<> playSe(QString seId, SePlayOptions options = {});
    QCoro::Task<> stopAllSe(std::optional<double> fadeOut = std::nullopt);
    // Stops the current line with the fade-out, then plays this one.
    QCoro::Task<> playVoice(QString path, std::optional<double> volume, double fadeIn,
                            double fadeOut);
    QCoro::Task<> stopVoice(std::optional<double> fadeOut = std::nullopt);
    void setSeVolume(double volume);
    void setVoiceVolume(double volume);

    // Path rules. A path that names a file of a MOD resolves inside that MOD's folder; one that
    // is absolute or climbs out of it resolves to nothing.
    std::optional<QString> resolveBgmPath(const QString& bgmId,
                                          const std::optional<QString>& characterId) const;
    std::optional<QString> resolveSePath(const QString& seId,
                                         const std::optional<QString>& characterId) const;
    std::optional<QString> resolveVoicePath(const QString& path,
                                            const std::optional<QString>& characterId) const;
    // "assets/..." names an asset; "/...", "C:\..." or "C:/..." and "\\..." are absolute.
    static bool isAbsoluteOrAssetPath(const QString& path);
    static AudioSource pathToSource(const QString& path);

    const std::optional<QString>& currentBgmPath() const { return currentBgmPath_; }
    bool isBgmPaused() const { return bgmPaused_; }
    double bgmVolume() const { return bgmVolume_; }
    double bgmTemporaryVolume() const { return bgmTemporaryVolume_; }
    double seVolume() const { return seVolume_; }
    double voiceVolume() const { return voiceVolume_; }
    const std::optional<QString>& currentVoicePath() const { return currentVoicePath_; }
    bool isInitialized() const { return initialized_; }
    bool isDisposed() const { return disposed_; }

private:
    using PlayerPtr = std::shared_ptr<AudioPlayer>;

    // The operations under way that may create or start a player. Shared with their coroutines,
    // which can outlive the service.
    struct Activity {
        int running = 0;
        QList<Completion<bool>> endWaiters;
    };
    // Counts an operation as under way for as long as it lives.
    class Operation {
    public:
        explicit Operation(std::shared_ptr<Activity> activity);
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;
        ~Operation();

    private:
        std::shared_ptr<Activity> activity_;
    };
    Operation beginOperation() const { return Operation(activity_); }
    // Completes once no operation is under way.
    Completion<bool> operationsEnded() const;

    struct PendingBgmRequest {
        QString bgmId;
        BgmPlayOptions options;
    };
    struct PreviousBgm {
        std::optional<QString> path;
        double temporaryVolume = 1.0;
        bool paused = false;
    };

    // Music steps.
    QCoro::Task<> changeBgm(QString bgmId, BgmPlayOptions options, double fadeIn, double fadeOut);
    QCoro::Task<> restoreBgm(PreviousBgm previous);
    void finishBgmChange();
    QCoro::Task<> updateBgmVolume();
    QCoro::Task<> fadeInBgm(double seconds, double target);
    QCoro::Task<> fadeOutBgm(double seconds);
    QCoro::Task<> waitForBgmBuffering();
    // Forgets the player, and with it the track it held, unless it was replaced meanwhile.
    void dropBgmPlayer(const PlayerPtr& player);

    std::optional<QString> resolveCharacterBgm(const QString& characterId,
                                               const QString& key) const;
    std::optional<QString> resolveCharacterSe(const QString& characterId) const;
    std::optional<QString> resolveModPath(const QString& characterId,
                                          const QString& relativePath) const;
    // What a player is given to play the path, judged as it starts: a file that lies, by its
    // path, in the folder of a loaded MOD plays only while its real location (links resolved)
    // is a regular file inside that folder, as every other file of a MOD is opened. Otherwise
    // one log line, and a failure that the start takes as that of a file it cannot play. A
    // missing file goes on to the platform, which reports it.
    AudioSource sourceToPlay(const QString& path) const;

    // Effect and voice steps.
    QString nextSePlayerId();
    QCoro::Task<> cleanupStaleSePlayers();
    QCoro::Task<> cleanupSePlayer(PlayerPtr player);
    void scheduleSeCleanup(const PlayerPtr& player);
    QCoro::Task<> fadeInSe(PlayerPtr player, double seconds, double target);
    QCoro::Task<> fadeOutSe(PlayerPtr player, double seconds);
    QCoro::Task<> fadeInVoice(double seconds, double target);
    QCoro::Task<> fadeOutVoice(double seconds);
    void dropVoicePlayer(const PlayerPtr& player);

    // Waited after a track or a voice line has started, before its fade-in.
    static constexpr std::chrono::milliseconds settleAfterStart{100};
    // Effect and voice fades take 11 steps.
    static constexpr int fadeIntervals = 10;

    static double clampVolume(double volume);
    // "a.b" without "/": the owner and key of a reference into a character's collection.
    static std::optional<std::pair<QString, QString>> galleryReference(const QString& id);
    // The wait of one of the steps of a fade over the given number of intervals.
    static std::chrono::milliseconds fadeStep(double seconds, int intervals);
    // Whether the failure says that the platform has released the player. Starting playback
    // also counts the platform's "無効" (invalid).
    static bool isDeadPlayerFailure(const std::exception_ptr& failure, bool startingPlayback);
    // Runs a task nobody awaits and drops its failure.
    static void startIgnoringFailure(QCoro::Task<> task);

    Scheduler& scheduler_;
    const AudioContent& content_;
    const AudioFadeConfig fades_;
    // A coroutine takes a guard before its first co_await and checks it before it touches the
    // service again: the owner may destroy the service while one is suspended.
    AliveToken alive_;
    std::shared_ptr<Activity> activity_ = std::make_shared<Activity>();

    PlayerPtr bgmPlayer_;
    std::optional<QString> currentBgmPath_;
    bool bgmPaused_ = false;
    bool bgmChanging_ = false;
    std::optional<PendingBgmRequest> pendingBgmRequest_;
    // Ends the wait for buffering of the change under way, if it is waiting.
    std::function<void()> endBufferingWait_;
    double bgmVolume_ = 1.0;
    double bgmTemporaryVolume_ = 1.0;

    QList<PlayerPtr> sePlayers_;
    std::map<QString, EventSubscription> seSubscriptions_;
    double seVolume_ = 1.0;
    qint64 lastSeIdMillisecond_ = -1;
    int seIdsInMillisecond_ = 0;

    PlayerPtr voicePlayer_;
    std::optional<QString> currentVoicePath_;
    double voiceVolume_ = 1.0;
    EventSubscription voiceCompleteSubscription_;

    // When the players last made are ready for their first call.
    TimePoint playersSettle_{};
    bool initialized_ = false;
    bool disposed_ = false;
};

} // namespace velmoria
