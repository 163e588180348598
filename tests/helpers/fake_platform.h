#pragma once

#include "engine/messenger.h"

#include <QTemporaryDir>

namespace velmoria::test {

// The native services as tests see them: a messenger of its own, installed as the application's
// platform messenger for the fake's lifetime, with a paths service over temporary folders.
class FakePlatform {
public:
    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    Messenger& messenger() { return messenger_; }
    QString documentsDirectory() const { return documents_.path(); }
    QString applicationSupportDirectory() const { return support_.path(); }

    // The paths service fails every call while this is set, as a broken platform would.
    void setPathsFailing(bool failing) { pathsFailing_ = failing; }

private:
    Messenger messenger_;
    QTemporaryDir documents_;
    QTemporaryDir support_;
    bool pathsFailing_ = false;
};

} // namespace velmoria::test
