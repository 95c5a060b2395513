#pragma once

#include <QByteArray>
#include <QStringList>

namespace lintaro::platform {

// Whether Qt would find a platform plugin for the name (compared without case,
// as Qt does) in the folders it searches: QT_QPA_PLATFORM_PLUGIN_PATH and the
// "platforms" folder of each library path. Reads each plugin's metadata only;
// nothing is loaded.
bool QtPlatformInstalled(const QByteArray& name);

// The names of every installed platform plugin, sorted.
QStringList InstalledQtPlatforms();

}  // namespace lintaro::platform
