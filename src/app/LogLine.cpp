/*
 * Maps Qt message types to fixed-width level tokens and builds one Latin-1 log line from the time,
 * the token and the message.
 */
#include "LogLine.h"

const char* logLevelToken(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return " debug ";
    case QtWarningMsg:
        // Qt's own warnings are routine notices for this program's readers.
        return " info  ";
    case QtCriticalMsg:
        return " error ";
    case QtFatalMsg:
        return " fatal ";
    default:
        // QtInfoMsg and any other type land here, so formatLogLine returns an empty line for them.
        return nullptr;
    }
}

QByteArray formatLogLine(QtMsgType type, const QString& message, const QTime& time)
{
    const char* token = logLevelToken(type);
    if (!token)
        return QByteArray();
    QByteArray line = time.toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1();
    line += token;
    line += message.toLatin1();
    line += '\n';
    return line;
}
