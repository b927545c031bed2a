/*
 * Works out where the configuration file and the log folder live. choose() checks the program's
 * folder first: an existing configuration there is always kept, with its logs beside it only when
 * that folder takes new files. Without one, the program's folder is used only when it is writable
 * and is not the bin folder of an installed prefix; otherwise both go to the user's config and
 * data locations. canCreateFiles and isInstalledPrefix are the two probes that choose relies on.
 */
#include "ConfigurationFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

const char* const ConfigurationFolders::kFileName = "MyBrindlemorLE.xml";
const char* const ConfigurationFolders::kDesktopName = "MyBrindlemorLE";

namespace {

QString logsIn(const QString& directory)
{
    return QDir(directory).filePath(QStringLiteral("logs"));
}

} // namespace

QString ConfigurationFolders::configurationDirectory() const
{
    return QFileInfo(configurationFile).absolutePath();
}

bool ConfigurationFolders::logsBesideConfiguration() const
{
    // cleanPath folds "." parts, doubled and trailing separators, so "/a/./logs/" and "/a/logs"
    // count as the same folder; the paths are compared as text, not resolved through links.
    return QDir::cleanPath(logDirectory) == QDir::cleanPath(logsIn(configurationDirectory()));
}

ConfigurationFolders ConfigurationFolders::beside(const QString& directory)
{
    return {QDir(directory).filePath(QLatin1String(kFileName)), logsIn(directory)};
}

ConfigurationFolders ConfigurationFolders::user(const QString& configDirectory,
                                                const QString& dataDirectory)
{
    return {QDir(configDirectory).filePath(QLatin1String(kFileName)), logsIn(dataDirectory)};
}

ConfigurationFolders ConfigurationFolders::choose(const QString& programDirectory,
                                                  const QString& userConfigDirectory,
                                                  const QString& userDataDirectory)
{
    const ConfigurationFolders besideProgram = beside(programDirectory);
    const ConfigurationFolders userFolders = user(userConfigDirectory, userDataDirectory);
    // A configuration that is there stays in use, even read-only: its device
    // lists are the operator's, and a failed save says so. Its logs go where
    // they can be written, since nothing would say that they are lost.
    if (QFileInfo::exists(besideProgram.configurationFile)) {
        if (canCreateFiles(programDirectory))
            return besideProgram;
        // The file stays beside the program, read-only, while the logs go to the user's data
        // folder.
        return {besideProgram.configurationFile, userFolders.logDirectory};
    }
    // A writable bin folder of a prefix (as for root) still goes to the user's folders, so an
    // install does not write into its prefix.
    if (!isInstalledPrefix(programDirectory) && canCreateFiles(programDirectory))
        return besideProgram;
    return userFolders;
}

ConfigurationFolders ConfigurationFolders::forThisProgram()
{
    return choose(QCoreApplication::applicationDirPath(),
                  QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                  QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

bool ConfigurationFolders::canCreateFiles(const QString& directory)
{
    // An empty path or one that is not a folder fails before any file is made.
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
        return false;
    QTemporaryFile probe(QDir(directory).filePath(QStringLiteral(".write-test-XXXXXX")));
    // QTemporaryFile puts a unique name in place of the XXXXXX and removes the probe file when it
    // goes out of scope.
    return probe.open();
}

bool ConfigurationFolders::isInstalledPrefix(const QString& programDirectory)
{
    const QDir bin(programDirectory);
    // For "/usr/bin" this looks for "/usr/bin/../share/applications/" plus kDesktopName plus
    // ".desktop"; any folder not named "bin" fails at once.
    if (bin.dirName() != QLatin1String("bin"))
        return false;
    return QFileInfo::exists(bin.filePath(
        QStringLiteral("../share/applications/%1.desktop").arg(QLatin1String(kDesktopName))));
}
