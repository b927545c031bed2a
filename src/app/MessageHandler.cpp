/*
 * Writes each formatted message to mainWindow's log file; an unwritten type, a null mainWindow or
 * a closed file drops it.
 */
#include "MessageHandler.h"

#include "Brindlemor.h"
#include "CLogFile.h"
#include "LogLine.h"

void messageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    const QByteArray line = formatLogLine(type, message);
    if (line.isEmpty() || !mainWindow)
        return;
    CLogFile* logFile = mainWindow->logFile;
    if (logFile && logFile->isOpen())
        logFile->write(line);
}
