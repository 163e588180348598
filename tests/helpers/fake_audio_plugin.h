#pragma once

#include "helpers/fake_scheduler.h"

#include "engine/messenger.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

namespace velmoria::test {

// One call that the audio plug-in received, failed or not.
struct AudioCall {
    QString playerId;
    QString method;
    // Without the player id.
    QVariantMap arguments;
    // Virtual time since the scheduler's start.
    std::chrono::milliseconds at{0};
    bool failed = false;

    // The call in short: "create", "setVolume(0.5)", "play(asset:bgm/a.mp3)", "seek(500)".
    QString text() const;
    double volume() const { return arguments.value(QStringLiteral("volume")).toDouble(); }
};

// The platform's audio players as tests see them, answering on the audio channel of a messenger:
// each player keeps its state, every call is recorded with its virtual time, events are sent on
// demand, and failures are scripted per call or per source. It keeps the channel's rules: a
// create on a live id replaces that player; a call on an unknown, disposed or released id fails
// with the code and message "disposed". A play starts at once unless a buffering delay is set.
class FakeAudioPlugin {
public:
    FakeAudioPlugin(Messenger& messenger, FakeScheduler& scheduler);
    ~FakeAudioPlugin();
    FakeAudioPlugin(const FakeAudioPlugin&) = delete;
    FakeAudioPlugin& operator=(const FakeAudioPlugin&) = delete;

    const QList<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // The calls of one player in their short form.
    QStringList trace(const QString& playerId) const;
    // Every call as "<player id> <call>".
    QStringList trace() const;
    QList<AudioCall> callsOf(const QString& playerId, const QString& method) const;
    // Every player id ever created, in order of creation.
    const QStringList& createdPlayers() const { return created_; }

    bool isLive(const QString& playerId) const;
    // "stopped", "playing", "paused" or "completed"; empty for no live player.
    QString state(const QString& playerId) const;
    // The last volume set on the live player.
    std::optional<double> volume(const QString& playerId) const;

    // The platform frees the player: every call on it fails with "disposed" until it is created
    // again.
    void releasePlayer(const QString& playerId);
    // The next `times` calls of the method (on that player, or on any when none is named) fail
    // with the message.
    void failNext(const QString& method, const QString& message, const QString& playerId = {},
                  int times = 1);
    // Every play of that source ("asset:se/door.mp3", "file:/music/a.mp3") fails.
    void failSource(const QString& source, const QString& message);
    // A play starts after this much virtual time; none: only when the test calls startPlaying.
    void setBufferingDelay(std::optional<std::chrono::milliseconds> delay)
    {
        bufferingDelay_ = delay;
    }

    // Creating a player, or failing to, answers after this much virtual time; none at first.
    void setCreateDelay(std::chrono::milliseconds delay) { createDelay_ = delay; }
    // From now on every call is received and recorded but not answered, as with a sound system
    // that blocks for ever, until resumeAnswering(); the plug-in going answers them "no_reply".
    void stopAnswering() { answering_ = false; }
    // Answers the calls held since stopAnswering(), in order, and every call after.
    void resumeAnswering();
    // Events of the players.
    void startPlaying(const QString& playerId);
    void finishPlayback(const QString& playerId);
    void sendError(const QString& playerId, const QString& message);

private:
    struct Player {
        QString state = QStringLiteral("stopped");
        std::optional<double> volume;
        QString releaseMode;
        QString source;
        int plays = 0;
    };
    struct ScriptedFailure {
        QString method;
        QString playerId;
        QString message;
        int remaining = 0;
    };

    void handle(const QString& method, QVariantMap arguments, const MethodResult& result);
    void answer(const QString& method, QVariantMap arguments, const MethodResult& result);
    std::optional<QString> takeScriptedFailure(const QString& method, const QString& playerId);
    void setState(const QString& playerId, Player& player, const QString& state);
    void send(QVariantMap event);

    Messenger& messenger_;
    FakeScheduler& scheduler_;
    QList<AudioCall> calls_;
    QHash<QString, Player> players_;
    QStringList created_;
    QList<ScriptedFailure> failures_;
    QHash<QString, QString> failingSources_;
    std::optional<std::chrono::milliseconds> bufferingDelay_ = std::chrono::milliseconds(0);
    std::chrono::milliseconds createDelay_{0};
    struct HeldCall {
        QString method;
        QVariantMap arguments;
        MethodResult result;
    };
    bool answering_ = true;
    QList<HeldCall> held_;
};

} // namespace velmoria::test
