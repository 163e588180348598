#include "method_channel.h"

namespace velmoria {

MethodChannel::MethodChannel(Messenger& messenger, QString name)
    : messenger_(&messenger), name_(std::move(name))
{
}

QCoro::Task<QVariant> MethodChannel::invokeMethod(QString method, QVariantMap arguments) const
{
    // Everything this coroutine needs of the channel is taken before it first suspends, so the
    // channel object may be a temporary.
    PendingReply reply =
        messenger_->send(name_, MethodCall{std::move(method), std::move(arguments)});
    co_return co_await reply;
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const
{
    messenger_->setMethodCallHandler(name_, std::move(handler));
}

} // namespace velmoria
