#pragma once

#include <QString>

// Where the program keeps its configuration file and its log folder.
//
// Beside the executable when that folder takes new files or already holds the
// configuration, so that a copy unpacked anywhere carries its settings with
// it (the logs of a configuration found in a folder that takes no files go to
// the user's folder). Otherwise (installed where the user cannot write, or
// installed into a prefix at all) in the user's own folders:
//
//   ConfigurationFolders folders = ConfigurationFolders::forThisProgram();
//   Configuration configuration(folders.configurationFile);
//   logFile->open(folders.logDirectory);
struct ConfigurationFolders
{
    // The file name of the configuration, the same in every place.
    static const char* const kFileName;
    // The desktop entry (and icon) name that an install puts under the prefix.
    static const char* const kDesktopName;

    QString configurationFile;
    QString logDirectory;

    // The folder that holds the configuration file.
    QString configurationDirectory() const;
    // True when the logs sit in the configuration's folder (its "logs").
    bool logsBesideConfiguration() const;

    // Both in `directory`: the file there, the logs in its "logs" folder.
    static ConfigurationFolders beside(const QString& directory);
    // The user's folders: the file in `configDirectory`, the logs in the
    // "logs" folder of `dataDirectory`.
    static ConfigurationFolders user(const QString& configDirectory, const QString& dataDirectory);
    // The rule above for a program in `programDirectory`.
    static ConfigurationFolders choose(const QString& programDirectory,
                                       const QString& userConfigDirectory,
                                       const QString& userDataDirectory);
    // The rule for this process: its executable's folder and the standard
    // locations of the application's name.
    static ConfigurationFolders forThisProgram();

    // Tries to create (and removes) a file in `directory`: the permission
    // bits alone say nothing for root, a read-only mount or a folder on /proc.
    static bool canCreateFiles(const QString& directory);
    // True for a "bin" folder whose prefix holds this program's desktop entry:
    // an installed program keeps its files out of the prefix.
    static bool isInstalledPrefix(const QString& programDirectory);
};
