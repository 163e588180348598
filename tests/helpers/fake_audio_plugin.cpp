/*
 * Plays the part of the platform's audio players, kept in a table in memory. A channel call enters
 * handle(), which may hold or delay it, and goes on to answer(), which applies scripted failures,
 * changes the player, records the call and replies. State changes pass through setState(), which
 * reports them on the event channel. Delays run on the scheduler's virtual time, so a test decides
 * when a delayed create or start takes effect.
 */
#include "fake_audio_plugin.h"

#include "engine/method_channel.h"
#include "platform/platform_channels.h"

#include <utility>

namespace velmoria::test {

namespace {

const QString disposedText = QStringLiteral("disposed");

} // namespace

// answer() cuts a play's source out of this text, so the form of the play lines matters beyond the
// traces. Methods without a case below give just their name.
QString AudioCall::text() const
{
    if (method == u"setVolume")
        return QStringLiteral("setVolume(%1)").arg(volume());
    if (method == u"setReleaseMode")
        return QStringLiteral("setReleaseMode(%1)").arg(arguments.value("mode").toString());
    if (method == u"seek")
        return QStringLiteral("seek(%1)").arg(arguments.value("positionMs").toLongLong());
    if (method == u"play") {
        if (arguments.contains("asset"))
            return QStringLiteral("play(asset:%1)").arg(arguments.value("asset").toString());
        return QStringLiteral("play(file:%1)").arg(arguments.value("file").toString());
    }
    return method;
}

FakeAudioPlugin::FakeAudioPlugin(Messenger& messenger, FakeScheduler& scheduler)
    : messenger_(messenger), scheduler_(scheduler)
{
    MethodChannel(messenger_, channels::audio)
        .setMethodCallHandler([this](const MethodCall& call, const MethodResult& result) {
            handle(call.method, call.arguments, result);
        });
}

FakeAudioPlugin::~FakeAudioPlugin()
{
    // The handler captures this, so it has to go before the members it uses; the messenger must
    // outlive the fake.
    messenger_.setMethodCallHandler(channels::audio, nullptr);
}

QStringList FakeAudioPlugin::trace(const QString& playerId) const
{
    QStringList lines;
    for (const AudioCall& call : calls_)
        if (call.playerId == playerId)
            lines.append(call.text());
    return lines;
}

QStringList FakeAudioPlugin::trace() const
{
    QStringList lines;
    for (const AudioCall& call : calls_)
        lines.append(call.playerId + u' ' + call.text());
    return lines;
}

QList<AudioCall> FakeAudioPlugin::callsOf(const QString& playerId, const QString& method) const
{
    QList<AudioCall> found;
    for (const AudioCall& call : calls_)
        if (call.playerId == playerId && call.method == method)
            found.append(call);
    return found;
}

bool FakeAudioPlugin::isLive(const QString& playerId) const
{
    return players_.contains(playerId);
}

QString FakeAudioPlugin::state(const QString& playerId) const
{
    const auto found = players_.constFind(playerId);
    return found == players_.cend() ? QString() : found->state;
}

std::optional<double> FakeAudioPlugin::volume(const QString& playerId) const
{
    const auto found = players_.constFind(playerId);
    // Empty both for a missing player and for a live one whose volume was never set.
    return found == players_.cend() ? std::nullopt : found->volume;
}

void FakeAudioPlugin::releasePlayer(const QString& playerId)
{
    // No event tells of the release; it shows when the next call on the id fails.
    players_.remove(playerId);
}

void FakeAudioPlugin::failNext(const QString& method, const QString& message,
                               const QString& playerId, int times)
{
    failures_.append({method, playerId, message, times});
}

void FakeAudioPlugin::failSource(const QString& source, const QString& message)
{
    failingSources_.insert(source, message);
}

void FakeAudioPlugin::startPlaying(const QString& playerId)
{
    const auto found = players_.find(playerId);
    if (found != players_.end())
        setState(playerId, *found, QStringLiteral("playing"));
}

void FakeAudioPlugin::finishPlayback(const QString& playerId)
{
    const auto found = players_.find(playerId);
    if (found == players_.end())
        return;
    // The state event goes out before the completion event. A player already completed sends the
    // second one alone.
    setState(playerId, *found, QStringLiteral("completed"));
    send({{"playerId", playerId}, {"event", "completed"}});
}

void FakeAudioPlugin::sendError(const QString& playerId, const QString& message)
{
    // Neither needs a live player nor changes its state, so an error can also come for a released
    // id.
    send({{"playerId", playerId}, {"event", "error"}, {"message", message}});
}

std::optional<QString> FakeAudioPlugin::takeScriptedFailure(const QString& method,
                                                            const QString& playerId)
{
    // The oldest matching entry wins, and an entry without a player id matches every player.
    for (qsizetype i = 0; i < failures_.size(); ++i) {
        ScriptedFailure& failure = failures_[i];
        if (failure.method != method ||
            (!failure.playerId.isEmpty() && failure.playerId != playerId))
            continue;
        const QString message = failure.message;
        // With times at 2, the first match leaves 1 and keeps the entry, the second reaches 0 and
        // removes it. The message is copied beforehand because removal ends the reference.
        if (--failure.remaining <= 0)
            failures_.removeAt(i);
        return message;
    }
    return std::nullopt;
}

void FakeAudioPlugin::handle(const QString& method, QVariantMap arguments,
                             const MethodResult& result)
{
    if (!answering_) {
        held_.append({method, std::move(arguments), result});
        return;
    }
    if (method == u"create" && createDelay_.count() > 0) {
        // The arguments are captured by copy, as the references end with this call. Scripted
        // failures are looked up when the delay is over, so a failing create is late too.
        scheduler_.singleShot(
            createDelay_, [this, method, arguments, result] { answer(method, arguments, result); });
        return;
    }
    answer(method, std::move(arguments), result);
}

void FakeAudioPlugin::resumeAnswering()
{
    // Must come before the loop, or handle() would hold each call again. A held create still waits
    // its create delay, counted from here.
    answering_ = true;
    for (HeldCall& call : std::exchange(held_, {}))
        handle(call.method, std::move(call.arguments), call.result);
}

void FakeAudioPlugin::answer(const QString& method, QVariantMap arguments,
                             const MethodResult& result)
{
    // Taking the id out first keeps it from the recorded arguments. The recorded time is that of
    // the answer: a create delayed by 200 ms is stamped 200 ms after it arrived.
    const QString playerId = arguments.take(QStringLiteral("playerId")).toString();
    AudioCall call{playerId, method, arguments, scheduler_.elapsed()};
    const auto fail = [&](const QString& code, const QString& message) {
        call.failed = true;
        calls_.append(call);
        result.error(code, message);
    };

    // Checked before the player is looked up, so it can fail a create or a call on a missing
    // player, and leaves the players untouched.
    if (const auto message = takeScriptedFailure(method, playerId))
        return fail(QStringLiteral("error"), *message);
    if (method == u"create") {
        // Replaces a live player of the same id with a fresh, stopped one without a volume; the id
        // is then listed again in the created players.
        players_.insert(playerId, Player());
        created_.append(playerId);
        calls_.append(call);
        return result.success();
    }
    const auto found = players_.find(playerId);
    if (found == players_.end())
        return fail(disposedText, disposedText);
    Player& player = *found;

    QVariant answer;
    if (method == u"setReleaseMode") {
        player.releaseMode = arguments.value("mode").toString();
    } else if (method == u"setVolume") {
        player.volume = arguments.value("volume").toDouble();
    } else if (method == u"play") {
        // Strips "play(" and ")": "play(asset:se/door.mp3)" gives "asset:se/door.mp3", the form
        // failSource() takes. A failing source returns before the player's source, count or state
        // changes.
        const QString source = call.text().mid(5).chopped(1);
        if (const auto failing = failingSources_.constFind(source);
            failing != failingSources_.cend())
            return fail(QStringLiteral("error"), *failing);
        player.source = source;
        const int play = ++player.plays;
        // Replaying a playing player thus reports "stopped" and then "playing"; one already
        // stopped reports just the start.
        setState(playerId, player, QStringLiteral("stopped"));
        if (bufferingDelay_ && bufferingDelay_->count() == 0) {
            setState(playerId, player, QStringLiteral("playing"));
        } else if (bufferingDelay_) {
            // The player is looked up again because it may be gone by then. The play number drops
            // outdated starts: with a 100 ms delay and plays at 0 and 50, the timer at 100 finds
            // number 2 instead of 1 and does nothing, and the one at 150 starts playback. A player
            // paused meanwhile stays paused.
            scheduler_.singleShot(*bufferingDelay_, [this, playerId, play] {
                const auto current = players_.find(playerId);
                if (current != players_.end() && current->plays == play &&
                    current->state == u"stopped")
                    setState(playerId, *current, QStringLiteral("playing"));
            });
        }
    } else if (method == u"pause") {
        setState(playerId, player, QStringLiteral("paused"));
    } else if (method == u"resume") {
        setState(playerId, player, QStringLiteral("playing"));
    } else if (method == u"stop") {
        setState(playerId, player, QStringLiteral("stopped"));
    } else if (method == u"seek") {
    } else if (method == u"dispose") {
        // Ends the player reference as well, so nothing after this branch may use it.
        players_.erase(found);
    } else if (method == u"getState") {
        answer = player.state;
    } else {
        call.failed = true;
        calls_.append(call);
        return result.notImplemented();
    }
    calls_.append(call);
    result.success(answer);
}

void FakeAudioPlugin::setState(const QString& playerId, Player& player, const QString& state)
{
    // Repeating a state sends no event: two pauses in a row report one change.
    if (player.state == state)
        return;
    player.state = state;
    send({{"playerId", playerId}, {"event", "stateChanged"}, {"state", state}});
}

void FakeAudioPlugin::send(QVariantMap event)
{
    messenger_.sendEvent(channels::audioEvents, std::move(event));
}

} // namespace velmoria::test
