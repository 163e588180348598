/*
 * Answers the open-file dialog's channel from settings the test can change between calls. The
 * handler reads them when a call arrives, so a change affects later calls and not those already
 * answered or left open.
 */
#include "fake_file_selector.h"

#include "engine/channel_names.h"
#include "engine/method_channel.h"

namespace velmoria::test {

FakeFileSelectorPlugin::FakeFileSelectorPlugin(Messenger& messenger) : messenger_(messenger)
{
    MethodChannel(messenger_, channels::fileSelector)
        .setMethodCallHandler([this](const MethodCall& call, const MethodResult& result) {
            // Recorded before the method is checked, so unsupported calls are listed too.
            calls_ << PluginCall{call.method, call.arguments};
            if (call.method != u"openFile")
                result.notImplemented();
            else if (keepOpen_)
                unanswered_ << result;
            else if (failure_)
                result.error(failure_->code, failure_->message);
            else
                result.success(answer_);
        });
}

FakeFileSelectorPlugin::~FakeFileSelectorPlugin()
{
    MethodChannel(messenger_, channels::fileSelector).setMethodCallHandler(nullptr);
}

void FakeFileSelectorPlugin::answerWith(const QVariant& answer)
{
    // An open dialog and a failure both take precedence over the answer, so both are cleared.
    keepOpen_ = false;
    failure_.reset();
    answer_ = answer;
}

void FakeFileSelectorPlugin::fail(const QString& code, const QString& message)
{
    keepOpen_ = false;
    failure_ = Failure{code, message};
}

} // namespace velmoria::test
