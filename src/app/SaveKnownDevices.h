#pragma once

class Configuration;
class QWidget;

// Writes the configuration after a dialog changed its known devices. A file
// that cannot be written is said so over `parent` (window-modal, without
// blocking): the operator must not take the shown list for the stored one.
bool saveKnownDevices(Configuration& configuration, QWidget* parent);
