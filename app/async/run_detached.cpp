#include "run_detached.h"

#include "models/errors.h"

#include <QDebug>

namespace velmoria {

namespace {

QCoro::Task<> guarded(QCoro::Task<> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        qWarning().noquote() << what << "failed:" << errorText(error);
    } catch (...) {
        qWarning().noquote() << what << "failed with an unknown error";
    }
}

} // namespace

void runDetached(QCoro::Task<> task, const QString& what)
{
    // The wrapper keeps running after its Task object is dropped here.
    guarded(std::move(task), what);
}

} // namespace velmoria
