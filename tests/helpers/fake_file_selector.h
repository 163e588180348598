#pragma once

#include "engine/messenger.h"
#include "helpers/fake_window_manager.h"

#include <QList>
#include <QVariant>

#include <optional>

namespace velmoria::test {

// The open-file dialog as tests see it, answering on "velmoria/file_selector" of a messenger:
// every call is recorded, and each is answered with the answer set last (a path, null for a
// cancel, or anything else a broken plug-in might send) or fails with the error set last, or is
// left unanswered while the user keeps the dialog open.
class FakeFileSelectorPlugin {
public:
    explicit FakeFileSelectorPlugin(Messenger& messenger);
    ~FakeFileSelectorPlugin();
    FakeFileSelectorPlugin(const FakeFileSelectorPlugin&) = delete;
    FakeFileSelectorPlugin& operator=(const FakeFileSelectorPlugin&) = delete;

    const QList<PluginCall>& calls() const { return calls_; }

    // The user picks this file.
    void choose(const QString& path) { answerWith(path); }
    // The user cancels: the answer is null.
    void cancel() { answerWith(QVariant()); }
    void answerWith(const QVariant& answer);
    // The call fails with this code and message.
    void fail(const QString& code, const QString& message);
    // The user leaves the dialog open: calls stay unanswered as long as the fake lives.
    void keepOpen() { keepOpen_ = true; }

private:
    Messenger& messenger_;
    QList<PluginCall> calls_;
    QVariant answer_;
    struct Failure {
        QString code;
        QString message;
    };
    std::optional<Failure> failure_;
    bool keepOpen_ = false;
    QList<MethodResult> unanswered_;
};

} // namespace velmoria::test
