#pragma once

class QCoreApplication;

// Ends the event loop, as any other quit would, when the process gets
// SIGTERM (a desktop session or a script ending its programs), SIGINT or
// SIGHUP (a terminal), so that the program's objects are destroyed on the
// way out: the link says goodbye to the device, files are closed, temporary
// folders removed. A signal the starter ignores (nohup's SIGHUP) stays
// ignored; a second signal ends a program whose quit got stuck the hard way.
// Shared by the application and the stand-alone fake device.
void quitOnSignals(QCoreApplication& app);
