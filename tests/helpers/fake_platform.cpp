/*
 * Serves the folder paths from temporary directories through its own messenger, which is the
 * application's platform messenger from construction to destruction.
 */
#include "fake_platform.h"

#include "engine/method_channel.h"
#include "platform/platform_channels.h"

namespace velmoria::test {

FakePlatform::FakePlatform()
{
    MethodChannel(messenger_, channels::paths)
        .setMethodCallHandler([this](const MethodCall& call, const MethodResult& result) {
            // Tested before the method name, so even an unknown method gets this error.
            if (pathsFailing_)
                result.error(QStringLiteral("unavailable"), QStringLiteral("No folders today"));
            else if (call.method == u"getDocumentsDirectory")
                result.success(documents_.path());
            else if (call.method == u"getApplicationSupportDirectory")
                result.success(support_.path());
            else
                result.notImplemented();
        });
    setPlatformMessenger(&messenger_);
}

FakePlatform::~FakePlatform()
{
    // Runs before messenger_ is destroyed, so the application keeps no pointer to it.
    setPlatformMessenger(nullptr);
}

} // namespace velmoria::test
