#pragma once

// What the settings page's AES67 menus (119, 125, 126, 133, 134..141, 146)
// share: their ids, the kind of module the controller describes, and the
// summary texts that menu 119 shows of its sub-menus.

#include <QString>

namespace Aes67 {

enum MenuId : int
{
    MenuInterface1 = 125,
    MenuInterface2 = 126,
    MenuInputStreams = 133,
    MenuInputStream1 = 134,
    MenuInputStream8 = 141,
    MenuOutputStream = 146,
};

// The module as the process-wide controller holds it now. Some rows and keys
// depend on who made the module, by the prefix of its manufacturer text.
struct Module
{
    bool started = false;
    bool merging = false;
    bool audinate = false;
    bool archWave = false;
    bool twoInterfaces = false;
};

Module module();

// "address [ mode ]" of interface 0 or 1.
QString interfaceSummary(int iface);
// One line per input stream slot: its state and state detail.
QString inputStreamsSummary();
// "name [ Transmitting ]" or "name [ Disabled ]".
QString outputStreamSummary();

// The link and PTP states, "first / second" on a two-interface module.
struct StateTexts
{
    QString link;
    QString ptp;
};
StateTexts interfaceStateTexts(bool twoInterfaces);

} // namespace Aes67
