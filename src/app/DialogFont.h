#pragma once

#include <QFont>

// The font of the desktop dialogs: Arial (its metric twin Liberation Sans
// where Arial is missing) at 11 pixels. Their fixed sizes were laid out for
// the small desktop dialog font; a desktop default of 16 or 17 pixels clips
// their labels and buttons. Set on each dialog and on the message boxes it
// opens, since a window does not inherit its parent's font.
QFont dialogFont();
