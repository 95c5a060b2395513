/*
 * Gathers the keys from the metadata of the plugins that declare the platform interface, folder by
 * folder, and answers the yes-or-no question from that same list. Nothing is cached, so each call
 * reads the folders again.
 */
#include "platform/startup/qt_platform_plugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

namespace lintaro::platform {

namespace {

// The interface every platform plugin of Qt 6 declares.
constexpr QLatin1StringView PlatformInterface("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3");

QStringList PluginFolders() {
    QStringList folders;
    // The variable names the plugin folder itself, so "/platforms" is added only to the library
    // paths below.
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty())
        folders << own;
    for (const QString& path : QCoreApplication::libraryPaths()) folders << path + QStringLiteral("/platforms");
    return folders;
}

}  // namespace

QStringList InstalledQtPlatforms() {
    QStringList names;
    for (const QString& folder : PluginFolders()) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            const QJsonObject data = QPluginLoader(dir.filePath(file)).metaData();
            // A file that is no Qt plugin gives empty metadata, so its IID differs and it is
            // skipped here.
            if (data.value(QLatin1StringView("IID")).toString() != PlatformInterface) continue;
            for (const QJsonValue key : data.value(QLatin1StringView("MetaData")).toObject().value(QLatin1StringView("Keys")).toArray())
                names << key.toString();
        }
    }
    names.sort(Qt::CaseInsensitive);
    // Two folders may hold the same plugin; names that differ only in case both stay.
    names.removeDuplicates();
    return names;
}

bool QtPlatformInstalled(const QByteArray& name) {
    return InstalledQtPlatforms().contains(QString::fromLocal8Bit(name), Qt::CaseInsensitive);
}

}  // namespace lintaro::platform
