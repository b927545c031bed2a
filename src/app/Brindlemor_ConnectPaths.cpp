#include "Brindlemor.h"

// The ways to reach a device from the desktop menu: the connect dialog and
// disconnect, the recent devices, the managed devices and discovery. They
// arrive together with the connect, manage and discovery dialogs; until then
// the menu entries exist (enabled by start()) and do nothing.

void Brindlemor::browseDevices() {}

void Brindlemor::connectDevice() {}

void Brindlemor::updateRecent() {}

void Brindlemor::connectRecent() {}

void Brindlemor::manageDevices() {}
