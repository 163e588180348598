#pragma once

#include "engine/method_channel.h"

#include <QStandardPaths>

namespace velmoria {

class PluginRegistrar;

// The platform folders on channels::paths: the user's documents folder and the program's own
// data folder. Each answer is an absolute path to a folder that exists, created when missing.
// The program's folder follows the organisation and application names the host sets.
class PathsPlugin : public QObject {
    Q_OBJECT

public:
    explicit PathsPlugin(Messenger& messenger);
    ~PathsPlugin() override;

    static void registerWith(const PluginRegistrar& registrar);

private:
    void handle(const MethodCall& call, const MethodResult& result) const;
    static void answerFolder(QStandardPaths::StandardLocation location, const MethodResult& result);

    MethodChannel channel_;
};

} // namespace velmoria
