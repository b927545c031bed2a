#pragma once

// Brings the process-wide objects to rest before the application object goes:
// the facade's link is closed and its sockets and timer stopped, so nothing
// outlives the event loop that served it. The objects themselves live on
// until exit, idle. Call it after the main window has been destroyed.
void tearDownProcessObjects();
