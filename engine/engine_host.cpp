/*
 * Binds a view to a messenger and a plug-in registry and loads its root item.
 */
#include "engine_host.h"

#include <QDebug>
#include <QQmlEngine>
#include <QQuickView>

namespace velmoria {

// messenger_ is declared before registry_, so the plug-ins are destroyed while it still exists.
EngineHost::EngineHost(QQuickView& view) : view_(&view), registry_(messenger_, &view)
{
    view.setResizeMode(QQuickView::SizeRootObjectToView);
}

EngineHost::~EngineHost() = default;

QQmlEngine& EngineHost::qmlEngine() const
{
    return *view_->engine();
}

bool EngineHost::setRoot(const QUrl& url)
{
    view_->setSource(url);
    if (view_->status() == QQuickView::Error) {
        for (const auto& error : view_->errors())
            qWarning().noquote() << error.toString();
        return false;
    }
    // A source that is still loading also gives false.
    return view_->rootObject() != nullptr;
}

} // namespace velmoria
