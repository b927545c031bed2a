#pragma once

#include <QByteArray>
#include <QString>
#include <QTime>
#include <QtGlobal>

// The level token of a log line, exactly seven characters, or nullptr for a
// message type that is not written (informational messages among them).
const char* logLevelToken(QtMsgType type);

// One line of the log file as the message handler writes it: the local time
// "hh:mm:ss.zzz", the level token, the message in Latin-1 (characters outside
// it become "?") and a line feed. Empty for a type that is not written.
QByteArray formatLogLine(QtMsgType type, const QString& message,
                         const QTime& time = QTime::currentTime());
