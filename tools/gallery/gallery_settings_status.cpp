// Gallery screens of the settings page's status menus in the device window,
// against the demo device: the Status menu (its top and its About rows), the
// audio connections and the statistics of connection 1 idle and during a
// call (codec 1 in sync on two streams, codec 2 dialling), the AoIP and
// mobile status pages and the battery page.
#include "Gallery.h"
#include "GallerySupport.h"
#include "status/StatusArea.h"

#include "FakeDevice.h"
#include "QSelvane.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneWindow.h"
#include "RpcParams.h"
#include "RpcVocabulary.h"
#include "TComDevice.h"

namespace {

using Page = StatusArea;

const char* const kCall1 = "81";
const char* const kCall2 = "82";

// The device's news of a call on codec 1 in sync over two streams, with the
// quality of each stream in each direction, and of a call on codec 2 that is
// being set up, handed to the device model as the device window hands it on.
struct DeviceNews
{
    void sendEvent(const std::string& type, const FakeDevice::Values& values)
    {
        RpcParams event(RpcParams::EventVerb);
        event.setValue(Rpc::KeyEventType, type);
        for (const auto& pair : values)
            event.setValue(pair.first, pair.second);
        TComDevice::instance()->handleEvent(event);
    }
};

void startCalls()
{
    DeviceNews device;
    const FakeDevice::Values call1{{"id", kCall1}, {"network", "eth.0"}};
    auto with = [](FakeDevice::Values values, const FakeDevice::Values& more) {
        values.insert(more.begin(), more.end());
        return values;
    };
    device.sendEvent("1000-call active", with(call1, {{"remote_addr", "sip:newsdesk@10.20.0.14"},
                                                      {"codec_tx", "OPUS/48000/stereo/128000"},
                                                      {"codec_rx", "OPUS/48000/stereo/128000"}}));
    device.sendEvent("9900-call info",
                     with(call1, {{"stream_id", "2"}, {"remote_addr", "sip:newsdesk@10.20.0.15"}}));
    device.sendEvent("dsp_status", with(call1, {{"state", "sync"}}));
    const FakeDevice::Values stream1{{"duration", "3725"},     {"pkts-total", "186250"},
                                     {"pkts-lost", "412"},     {"jtr-avg", "3"},
                                     {"jtr-max", "17"},        {"pkts-discarded", "12"},
                                     {"pkts-duplicated", "4"}, {"pkts-reorderd", "31"},
                                     {"jb-curr", "64"},        {"jb-mark", "80"}};
    const FakeDevice::Values stream2{{"stream_id", "2"},       {"duration", "3721"},
                                     {"pkts-total", "186050"}, {"pkts-lost", "1130"},
                                     {"jtr-avg", "6"},         {"jtr-max", "41"},
                                     {"pkts-discarded", "40"}, {"pkts-duplicated", "0"},
                                     {"pkts-reorderd", "77"},  {"jb-curr", "72"}};
    device.sendEvent("tx-quality-report", with(with(call1, stream1), {{"net-quality", "97"}}));
    device.sendEvent("rx-quality-report", with(with(call1, stream1), {{"net-quality", "94"}}));
    device.sendEvent("tx-quality-report", with(with(call1, stream2), {{"net-quality", "88"}}));
    device.sendEvent("rx-quality-report", with(with(call1, stream2), {{"net-quality", "81"}}));

    device.sendEvent("0100-call proceeding", {{"id", kCall2},
                                              {"network", "wifi.0"},
                                              {"comm_link", "audio2"},
                                              {"remote_addr", "sip:studio-a@sip.brindlemor.net"}});
}

// The window as the main window holds it, logged in as an expert with the
// model loaded, showing the Status menu, with the calls when asked for.
QSelvaneWindow* statusWindow(GalleryContext& context, bool inCall)
{
    GallerySettingsSetup setup;
    setup.level = QSelvane::ExpertLevel;
    setup.page = QSelvane::PageStatus;
    if (inCall) {
        setup.load = [](QSelvaneWindow*) {
            startCalls();
            gallerySettle();
        };
    }
    return gallerySettingsWindow(context, setup);
}

// The Status menu's row, tapped as the operator would.
QWidget* openRow(QSelvaneWindow* window, int rowId, int group = -1)
{
    QSelvaneMenuItems* items = window->settingsPage->currentPage();
    QSelvaneMenuItem* row = group < 0 ? items->findItem(rowId) : items->findItem(rowId, group);
    if (row)
        window->settingsPage->itemActivated(row);
    gallerySettle();
    return window->parentWidget();
}

} // namespace

GALLERY_SCREEN(settingsStatusIdle, "settings-status-idle")
{
    return statusWindow(context, false)->parentWidget();
}

GALLERY_SCREEN(settingsStatusAbout, "settings-status-idle-about")
{
    QSelvaneWindow* window = statusWindow(context, false);
    galleryScrollToEnd(window);
    return window->parentWidget();
}

GALLERY_SCREEN(settingsStatusInterfaces, "settings-status-idle-interfaces")
{
    QSelvaneWindow* window = statusWindow(context, false);
    QSelvaneMenuItems* menu = window->settingsPage->currentPage();
    menu->ensureWidgetVisible(menu->findItem(Page::RowRemoteAccessStatus), 0, 0);
    gallerySettle();
    return window->parentWidget();
}

GALLERY_SCREEN(settingsStatusConnectionsIdle, "settings-status-connections-idle")
{
    return openRow(statusWindow(context, false), Page::RowAudioConnections);
}

GALLERY_SCREEN(settingsStatusConnectionsCall, "settings-status-connections-call")
{
    return openRow(statusWindow(context, true), Page::RowAudioConnections);
}

// Down to codec 2's call being set up.
GALLERY_SCREEN(settingsStatusConnectionsCall2, "settings-status-connections-call-codec2")
{
    QSelvaneWindow* window = statusWindow(context, true);
    openRow(window, Page::RowAudioConnections);
    galleryScrollToEnd(window);
    return window->parentWidget();
}

GALLERY_SCREEN(settingsStatusStatisticsCall, "settings-status-statistics-call")
{
    QSelvaneWindow* window = statusWindow(context, true);
    openRow(window, Page::RowAudioConnections);
    return openRow(window, Page::RowCallStatistics, Page::Connection1Group);
}

GALLERY_SCREEN(settingsStatusAoIP, "settings-status-aoip")
{
    return openRow(statusWindow(context, false), Page::RowAoIPStatus);
}

GALLERY_SCREEN(settingsStatusMobile, "settings-status-mobile")
{
    return openRow(statusWindow(context, false), Page::RowMobileStatus0);
}

GALLERY_SCREEN(settingsStatusBattery, "settings-status-battery")
{
    return openRow(statusWindow(context, false), Page::RowBattery);
}
