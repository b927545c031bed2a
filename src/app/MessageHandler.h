#pragma once

#include <QString>
#include <QtGlobal>

// The one Qt message handler of the process: every debug, warning, critical
// and fatal message becomes one line of the main window's log file
// (informational messages are dropped). Messages before the main window has
// been built, or after its destruction has begun, are lost; nothing is
// printed anywhere else.
void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);
