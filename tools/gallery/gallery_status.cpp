// Gallery screens of the status displays: the status bar in every indicator
// state, the home page's status panel, and the home page itself undocked and
// docked, for the operator and the administrator, against the demo device.
#include "Gallery.h"
#include "GallerySupport.h"

#include "FakeDevice.h"
#include "ISelvaneAudioLevels.h"
#include "QSelvane.h"
#include "QSelvaneMainPage.h"
#include "QSelvaneSoftkeys.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneStatusPanel.h"
#include "QSelvaneWindow.h"
#include "RpcParams.h"
#include "TComDevice.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Builds a message as the device would send it: the verb, the type under the key that verb uses
// ("info_type" or "event_type" in the callers below), then each of the values in the map's order.
RpcParams notification(qint32 verb, const char* typeKey, const char* type,
                       const FakeDevice::Values& values)
{
    RpcParams params(verb);
    params.setValue(typeKey, type);
    for (const auto& pair : values)
        params.setValue(pair.first, pair.second);
    return params;
}

// values is taken by copy, so "info_source" can be added without touching the caller's map; an
// empty source is still set, as a key with an empty value. The message goes straight to this one
// bar's handleInfo, not through the device model, so in the status-bar screen each captioned bar
// shows only what it was fed.
void info(QSelvaneStatusBar* bar, const char* type, const char* source,
          FakeDevice::Values values = {})
{
    values["info_source"] = source;
    bar->handleInfo(notification(RpcParams::InfoVerb, "info_type", type, values));
}

// Like info, this hands the message to one bar only, here through handleEvent and with no source
// key added.
void event(QSelvaneStatusBar* bar, const char* type, const FakeDevice::Values& values)
{
    bar->handleEvent(notification(RpcParams::EventVerb, "event_type", type, values));
}

// The caption, at 16 pixels with small margins, is added before its bar, so it sits above it; the
// layout reparents both widgets to the column's screen, which then owns them. The bar's fixed
// 1280-pixel width matches the screens built here.
QSelvaneStatusBar* captionedBar(QVBoxLayout* column, const QString& text)
{
    auto* label = new QLabel(text);
    QFont small = label->font();
    small.setPixelSize(16);
    label->setFont(small);
    label->setContentsMargins(8, 6, 8, 2);
    column->addWidget(label);
    auto* bar = new QSelvaneStatusBar;
    bar->setFixedWidth(1280);
    column->addWidget(bar);
    return bar;
}

// The device model initialised from the demo device, docked or not.
void initialiseDevice(GalleryContext& context, bool docked)
{
    // The demo device's docking flag is set only for the initialisation and put back to "no" right
    // after, so the next screen that initialises from the same demo device starts undocked.
    context.device.setParam("general", "", "docking_detected", docked ? "yes" : "no");
    TComDevice::instance()->initialize();
    context.device.setParam("general", "", "docking_detected", "no");
}

// The ten soft keys from the device, announced to the pages that listen now.
void loadSoftkeys()
{
    // A config_changeset naming every key from softkey1 up to softkey<KeyCount>, each with an
    // empty value, goes to handleInfo through the same path a change from the device takes; load
    // then reads the keys.
    QSelvaneSoftkeys* keys = QSelvaneSoftkeys::instance();
    RpcParams cleared(RpcParams::InfoVerb);
    cleared.setValue("info_type", "config_changeset");
    for (int i = 1; i <= QSelvaneSoftkeys::KeyCount; ++i)
        cleared.setValue("softkey" + std::to_string(i), "");
    keys->handleInfo(cleared);
    keys->load();
}

// What the device window pushes to a page that becomes current before any
// level arrived: every meter empty.
void feedNoLevels(ISelvaneAudioLevels* levels)
{
    // Every one of the LevelCount entries is NoLevel, pushed once with the flag true; the page is
    // given no push with the flag false.
    int values[ISelvaneAudioLevels::LevelCount];
    for (int& value : values)
        value = ISelvaneAudioLevels::NoLevel;
    levels->setAudioLevels(values, ISelvaneAudioLevels::LevelCount, true);
}

// Levels as the device window holds them: stream 1 in stereo, stream 2 in
// mono, the receive side a little quieter.
void feedCalls(ISelvaneAudioLevels* levels, ISelvaneStatusPanel* status)
{
    // Only indices 20, 21, 22, 24, 25 and 26 get a figure; the rest stay NoLevel. The second push,
    // with false, rewrites 20, 21, 24 and 25 (index 24 goes from 6 to 10), so 22 and 26 carry the
    // same figures in both pushes.
    int values[ISelvaneAudioLevels::LevelCount];
    for (int& value : values)
        value = ISelvaneAudioLevels::NoLevel;
    values[24] = 6;
    values[25] = 9;
    values[20] = 14;
    values[21] = 11;
    values[26] = 18;
    values[22] = 24;
    levels->setAudioLevels(values, ISelvaneAudioLevels::LevelCount, true);
    values[24] = 10;
    values[25] = 13;
    values[20] = 17;
    values[21] = 16;
    levels->setAudioLevels(values, ISelvaneAudioLevels::LevelCount, false);

    // refreshSipAccounts runs before the quality and enabled calls, so the accounts they name
    // exist on the panel. Codec 2's quality gives -1 as its second figure, where codec 1 gives 83
    // and 67.
    status->setChannelMode(1, 1);
    status->setChannelMode(2, 0);
    QSelvaneWindow::refreshSipAccounts(status);
    status->setSipQuality(1, 1, 83, 67);
    status->setSipAccountEnabled(1, 1, true);
    status->setSipQuality(2, 1, 35, -1);
    status->setSipAccountEnabled(2, 1, true);
    status->setCallState(1, ISelvaneStatusPanel::CallIndicationEstablished);
    status->setCallState(2, ISelvaneStatusPanel::CallIndicationProgress);
}

// The home page as the device window shows it after login.
QSelvaneMainPage* homePage(GalleryContext& context, QWidget* screen, QSelvaneStatusBar* bar,
                           bool docked, QRect geometry)
{
    // The page is sized and reset before the device model is initialised, and the soft keys load
    // after the initialisation. Voice visibility reads the OptMobile bit of the options that the
    // initialisation just set, so it has to come last. bar may be null, as in homeScreen.
    auto* page = new QSelvaneMainPage(screen, bar);
    page->setGeometry(geometry);
    page->resetView();
    initialiseDevice(context, docked);
    loadSoftkeys();
    page->setVoiceVisible((TComDevice::instance()->options & TComDevice::OptMobile) != 0);
    return page;
}

// Shows the screen with the access level in force (the page locks its tiles
// when shown), then puts the level back.
QWidget* showAt(QWidget* screen, int level)
{
    // Only what the page reads while show() runs sees the given level; the previous level is back
    // as soon as show() returns, so later screens and settings start from it.
    const int previous = QSelvane::accessLevel;
    QSelvane::accessLevel = level;
    screen->show();
    QSelvane::accessLevel = previous;
    return screen;
}

// The page goes in as both arguments of feedCalls, as its audio-levels side and its status-panel
// side. Busy screens also mark info tile 0 and contact 1 active; idle ones only get empty meters.
QWidget* homeScreen(GalleryContext& context, bool docked, int level, bool busy)
{
    QWidget* screen = galleryBlackScreen(1280, 676);
    QSelvaneMainPage* page = homePage(context, screen, nullptr, docked, QRect(0, 0, 1280, 676));
    if (busy) {
        feedCalls(page, page);
        page->setInfoActive(0, true);
        page->setContactActive(1, true);
    } else {
        feedNoLevels(page);
    }
    return showAt(screen, level);
}

} // namespace

GALLERY_SCREEN(statusBarStates, "status-bar")
{
    // Five captioned bars, 70 pixels of height allowed for each, stacked with no margins or
    // spacing; the trailing stretch takes any height left over.
    QWidget* screen = galleryBlackScreen(1280, 5 * 70);
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QSelvaneStatusBar* fresh =
        captionedBar(column, "After login, before the device model is initialised");
    QSelvaneStatusBar* idle = captionedBar(
        column, "Idle: S1 idle, S2 ready, mic 1 on, links up, mobile 4G, uploading, on battery");
    QSelvaneStatusBar* calls = captionedBar(
        column, "S1 in a call, S2 setting up, Vo releasing; PIN required; upload failed; charging");
    QSelvaneStatusBar* trouble = captionedBar(
        column, "S1 sync lost, S2 releasing; no SIM card, weak Wi-Fi, cable out; battery low");
    QSelvaneStatusBar* docked =
        captionedBar(column, "Second modem on 5G without a data link; Vo off; battery full");
    column->addStretch(1);

    // The model is initialised once, undocked, and each bar below is then fed by hand. fresh gets
    // nothing but a network reset, matching its caption.
    initialiseDevice(context, false);
    const FakeDevice::Values registered{{"registration_state", "registered"}};
    fresh->resetNetworks();

    idle->setVoiceVisible(true);
    idle->setCallState(1, ISelvaneStatusPanel::CallIndicationIdle);
    idle->setCallState(2, ISelvaneStatusPanel::CallIndicationReady);
    idle->setMicState(0, true);
    info(idle, "network_info", "mobile.0",
         {{"signal_quality", "21"}, {"technology", "LTE"}, {"registration_state", "registered"}});
    info(idle, "network_info", "wifi.0", {{"signal_quality_dbm", "-62"}});
    // The upload is started before its progress of 42 percent arrives; the progress is sent with
    // an empty source.
    event(idle, "upload_state", {{"state", "started"}});
    info(idle, "upload_progress", "", {{"percent", "42"}});
    idle->setBattery(76, TComDevice::BatteryDischarging, 185);

    calls->setVoiceVisible(true);
    calls->setCallState(1, ISelvaneStatusPanel::CallIndicationEstablished);
    calls->setCallState(2, ISelvaneStatusPanel::CallIndicationProgress);
    calls->setCallState(3, ISelvaneStatusPanel::CallIndicationReleasing);
    calls->setMicState(0, true);
    calls->setMicState(1, true);
    info(calls, "network_info", "mobile.0", {{"registration_state", "122-pin required"}});
    event(calls, "default_network", {{"network", "eth.1"}});
    // The error follows a start, just as the finish in the last bar does, so each bar moves from a
    // running upload to its end state.
    event(calls, "upload_state", {{"state", "started"}});
    event(calls, "upload_state", {{"state", "error"}});
    calls->setBattery(45, TComDevice::BatteryCharging, 95);

    // This bar is given no voice visibility and no mic state, unlike the two bars above it.
    trouble->setCallState(1, ISelvaneStatusPanel::CallIndicationSyncLost);
    trouble->setCallState(2, ISelvaneStatusPanel::CallIndicationReleasing);
    info(trouble, "network_info", "mobile.0", {{"registration_state", "010-sim missing"}});
    info(trouble, "network_info", "wifi.0", {{"signal_quality_dbm", "-100"}});
    event(trouble, "config info", {{"network", "eth.0"}, {"cable", "unplugged"}});
    trouble->setBattery(12, TComDevice::BatteryDischarging, 20);

    docked->setCallState(1, ISelvaneStatusPanel::CallIndicationReady);
    docked->setCallState(2, ISelvaneStatusPanel::CallIndicationIdle);
    info(docked, "network_info", "mobile.1",
         {{"signal_quality", "27"}, {"technology", "5G"}, {"registration_state", "registered"}});
    event(docked, "upload_state", {{"state", "started"}});
    event(docked, "upload_state", {{"state", "finished"}});
    // -1 stands in the third figure, where the other bars give 185, 95 and 20 with their levels;
    // statusWindow fills the same place from the model's batteryRemaining.
    docked->setBattery(100, TComDevice::BatteryFullyCharged, -1);
    return screen;
}

GALLERY_SCREEN(statusPanelIdle, "status-panel-idle")
{
    // The panel is used on its own at its own size. Both codecs get NoLevel in all four places,
    // with the flag true only.
    QWidget* screen =
        galleryBlackScreen(QSelvaneStatusPanel::PanelWidth, QSelvaneStatusPanel::PanelHeight);
    auto* panel = new QSelvaneStatusPanel(screen);
    for (int codec : {1, 2})
        panel->setLevels(codec, ISelvaneAudioLevels::NoLevel, ISelvaneAudioLevels::NoLevel,
                         ISelvaneAudioLevels::NoLevel, ISelvaneAudioLevels::NoLevel, true);
    return screen;
}

GALLERY_SCREEN(statusPanelCalls, "status-panel-calls")
{
    QWidget* screen =
        galleryBlackScreen(QSelvaneStatusPanel::PanelWidth, QSelvaneStatusPanel::PanelHeight);
    auto* panel = new QSelvaneStatusPanel(screen);
    // The figures match feedCalls: codec 1 gets 6, 9, 14, 11 and then 10, 13, 17, 16, and codec 2
    // gets 18 and 24 twice each. The model is initialised before refreshSipAccounts, which reads
    // the accounts from it.
    panel->setChannelMode(1, 1);
    panel->setLevels(1, 6, 9, 14, 11, true);
    panel->setLevels(1, 10, 13, 17, 16, false);
    panel->setLevels(2, 18, 18, 24, 24, true);
    initialiseDevice(context, false);
    QSelvaneWindow::refreshSipAccounts(panel);
    panel->setSipQuality(1, 1, 83, 67);
    panel->setSipAccountEnabled(1, 1, true);
    panel->setSipQuality(2, 1, 35, -1);
    panel->setSipAccountEnabled(2, 1, true);
    return screen;
}

GALLERY_SCREEN(homeDockedAdmin, "status-home-docked-administrator")
{
    // Only the administrator screens are fed calls; the operator ones are idle.
    return homeScreen(context, true, QSelvane::AdministratorLevel, true);
}

GALLERY_SCREEN(homeDockedOperator, "status-home-docked-operator")
{
    return homeScreen(context, true, QSelvane::OperatorLevel, false);
}

GALLERY_SCREEN(homeUndockedAdmin, "status-home-undocked-administrator")
{
    return homeScreen(context, false, QSelvane::AdministratorLevel, true);
}

GALLERY_SCREEN(homeUndockedOperator, "status-home-undocked-operator")
{
    return homeScreen(context, false, QSelvane::OperatorLevel, false);
}

// A device without the recorder: its three tiles locked.
GALLERY_SCREEN(homeWithoutRecorder, "status-home-without-recorder")
{
    // device_opts is replaced with "ip_dcodec" only while homeScreen initialises the model from
    // the demo device, then put back, so later screens see the old options.
    const std::string options = context.device.param("general", "", "device_opts");
    context.device.setParam("general", "", "device_opts", "ip_dcodec");
    QWidget* screen = homeScreen(context, false, QSelvane::AdministratorLevel, false);
    context.device.setParam("general", "", "device_opts", options);
    return screen;
}

// The device window's upper part as a whole: the bar above the home page.
GALLERY_SCREEN(statusWindow, "status-window")
{
    // The bar is placed at the top with its own height and the page fills the space below it. The
    // battery is read from the model only after homePage has initialised it.
    QWidget* screen = galleryBlackScreen(1280, 720);
    auto* bar = new QSelvaneStatusBar(screen);
    bar->setGeometry(0, 0, 1280, QSelvaneStatusBar::BarHeight);
    QSelvaneMainPage* page =
        homePage(context, screen, bar, false, QRect(0, QSelvaneStatusBar::BarHeight, 1280, 676));
    bar->setVoiceVisible(true);
    bar->setBattery(TComDevice::instance()->batteryLevel, TComDevice::instance()->batteryStatus,
                    TComDevice::instance()->batteryRemaining);
    info(bar, "network_info", "mobile.0",
         {{"signal_quality", "21"}, {"technology", "LTE"}, {"registration_state", "registered"}});
    feedCalls(page, page);
    return showAt(screen, QSelvane::ExpertLevel);
}
