#pragma once

#include <QString>

// One take of the folder page, read from one line of the device's
// "records_list" answer: file|index|name|format|duration|date|time|channels.
struct FolderFileEntry
{
    // The row text in the lists: index, a tab and a space, duration.
    QString display;
    // The take's file on the device: what every request about the take names.
    QString file;
    QString name;
    // The take number as the device numbers it (normally three digits).
    QString index;
    // "hh:mm:ss".
    QString duration;
    QString date;
    QString time;
    // "wav" for PCM recordings, another word for MPEG recordings.
    QString format;
    // "1" for mono, anything else for stereo.
    QString channels;
    // duration in seconds; 0 when duration is not three ":" parts.
    double seconds = 0.0;
    // No field of the line carries marks yet: always false.
    bool marked = false;
};
