#pragma once

#include "SettingsArea.h"

class QSelvaneMenuItem;
class QSelvaneMenuItems;

// The Audio menu (3): limiter and compressor rows sent at once, and the
// intercom menu (111) that no row opens.
class AudioArea : public SettingsArea
{
public:
    explicit AudioArea(QSelvaneSettingsPage& page) : SettingsArea(page) {}

    void registerMenus() override;

private:
    bool buildAudioMenu();
    void updateAudioMenu(QSelvaneMenuItems* items);
    // The immediate rows 113..118: each change goes to the device at once; a
    // refusal puts the row back to the model and says so.
    void audioRowChanged(QSelvaneMenuItem* row);
    // Menu 111 holds the intercom option of the routing matrix; no row of
    // any menu leads to it.
    bool buildIntercomMenu();
    void updateIntercomMenu(QSelvaneMenuItems* items);
    bool isIntercomModified(QSelvaneMenuItems* items);
    bool applyIntercomSettings(QSelvaneMenuItems* items);
};
