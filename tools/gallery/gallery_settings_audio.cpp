// Gallery screens of the settings page's Audio menu and AES67 menus in the
// device window, against the demo device's two-interface module: the Audio
// menu, the module menu (top and bottom), both interface menus (one with an
// edit waiting and one after its write), the input stream list, a stream
// menu with two streams of one name and one asking for a refresh, the output
// stream on both interfaces, and the intercom menu.
#include "Gallery.h"

#include "CCom.h"
#include "FakeDevice.h"
#include "QSelvane.h"
#include "QSelvaneMenuHeader.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneSwitch.h"
#include "QSelvaneWindow.h"
#include "TAudioSettings.h"
#include "TComDevice.h"
#include "TComRavennaController.h"
#include "TMatrixSettings.h"

#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// The window logged in as administrator with the models loaded as the
// start-up loads them (the device, the audio settings, the module), showing
// the settings page at the path. When the window goes, the models forget the
// device and the link it closes comes back for the next screen.
QSelvaneWindow* settingsAt(GalleryContext& context, const QList<int>& path)
{
    auto* host = new QWidget;
    host->setFixedSize(QSelvaneWindow::WindowWidth, QSelvaneWindow::WindowHeight);
    QPalette pal = host->palette();
    pal.setBrush(QPalette::All, QPalette::Window, Qt::black);
    pal.setBrush(QPalette::All, QPalette::WindowText, Qt::white);
    host->setPalette(pal);
    host->setAutoFillBackground(true);
    host->setFont(QFont(QStringLiteral("Arial")));

    auto* window = new QSelvaneWindow(host);
    QSelvane::window = window;
    FakeDevice* device = &context.device;
    zel::CCom* com = &context.com;
    QObject::connect(window, &QObject::destroyed, device, [device, com] {
        QSelvane::window = nullptr;
        QSelvane::accessLevel = QSelvane::OperatorLevel;
        TComDevice::instance()->reset(true);
        TAudioSettings::instance()->reset();
        TComRavennaController::instance()->reset();
        QTimer::singleShot(0, device, [device, com] {
            if (com->connectionState() != RpcConnection::ConnectedState)
                device->connectClient(*com);
        });
    });
    host->show();
    gallerySettle();

    TComDevice::instance()->initialize();
    TAudioSettings::instance()->readAll();
    TComRavennaController::instance()->start({"rav_manufacturer", "rav_hardware_name",
                                              "rav_if_count", "rav_device_name",
                                              "rav_hardware_rev"});
    QSelvane::accessLevel = QSelvane::AdministratorLevel;
    window->pageActivated(QSelvane::PageMain);
    window->statusBar->show();
    window->pageActivated(QSelvane::PageAudioSettings);
    window->settingsPage->openPath(path);
    gallerySettle();
    return window;
}

// Device values of the audio target changed for one screen only.
QWidget* withAudioParams(GalleryContext& context, const Params& changes,
                         const std::function<QWidget*()>& build)
{
    Params previous;
    for (const auto& change : changes) {
        previous.emplace_back(change.first, context.device.param("audio", "", change.first));
        context.device.setParam("audio", "", change.first, change.second);
    }
    QWidget* screen = build();
    for (const auto& change : previous)
        context.device.setParam("audio", "", change.first, change.second);
    return screen;
}

QSelvaneMenuItem* shownRow(QSelvaneWindow* window, int id)
{
    QSelvaneMenuItems* page = window->settingsPage->currentPage();
    return page ? page->findItem(id) : nullptr;
}

// The operator's choice in a choice row, as the row's popup reports it.
void choose(QSelvaneWindow* window, int rowId, int choiceId)
{
    QSelvaneMenuItem* row = shownRow(window, rowId);
    if (!row || row->setCurrentChoice(choiceId) < 0)
        return;
    window->settingsPage->itemChanged(row);
    gallerySettle();
}

void scrollToEnd(QSelvaneWindow* window)
{
    QSelvaneMenuItems* page = window->settingsPage->currentPage();
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    gallerySettle();
}

// The row at the top of the shown menu, as far as the menu scrolls.
void scrollTo(QSelvaneWindow* window, int rowId)
{
    if (QSelvaneMenuItem* row = shownRow(window, rowId)) {
        QSelvaneMenuItems* page = window->settingsPage->currentPage();
        page->verticalScrollBar()->setValue(row->pos().y());
        gallerySettle();
    }
}

} // namespace

GALLERY_SCREEN(settingsAudio, "settings-audio")
{
    return settingsAt(context, {3})->parentWidget();
}

GALLERY_SCREEN(settingsAudioNoModule, "settings-audio-module-held")
{
    return withAudioParams(context, {{"aes67_reset", "on"}, {"drc_ratio_cmp", "4.0"}}, [&context] {
        QSelvaneWindow* window = settingsAt(context, {3});
        scrollToEnd(window);
        return window->parentWidget();
    });
}

GALLERY_SCREEN(settingsAes67Module, "settings-aes67-module")
{
    return settingsAt(context, {3, 119})->parentWidget();
}

GALLERY_SCREEN(settingsAes67ModuleStreams, "settings-aes67-module-streams")
{
    QSelvaneWindow* window = settingsAt(context, {3, 119});
    scrollTo(window, 133);
    return window->parentWidget();
}

GALLERY_SCREEN(settingsAes67ModuleStatus, "settings-aes67-module-status")
{
    QSelvaneWindow* window = settingsAt(context, {3, 119});
    scrollToEnd(window);
    return window->parentWidget();
}

GALLERY_SCREEN(settingsAes67Audinate, "settings-aes67-module-audinate")
{
    const Params changes{{"rav_manufacturer", "Audinate Pty Ltd"}, {"rav_if_count", "1"}};
    return withAudioParams(context, changes, [&context] {
        return settingsAt(context, {3, 119})->parentWidget();
    });
}

// DHCP switched off, waiting for the check button.
GALLERY_SCREEN(settingsAes67Interface1, "settings-aes67-interface1-edited")
{
    QSelvaneWindow* window = settingsAt(context, {3, 119, 125});
    if (QSelvaneMenuItem* row = shownRow(window, 127)) {
        row->setChecked(false);
        window->settingsPage->itemChanged(row);
    }
    gallerySettle();
    return window->parentWidget();
}

// After its write: the notice; the device keeps what it was before.
GALLERY_SCREEN(settingsAes67Interface2, "settings-aes67-interface2-applied")
{
    const Params kept{{"rav_gateway1", ""}, {"rav_ip_addr1", "198.51.100.41"}};
    return withAudioParams(context, kept, [&context] {
        QSelvaneWindow* window = settingsAt(context, {3, 119, 126});
        if (QSelvaneMenuItem* row = shownRow(window, 130)) {
            row->setValue(QStringLiteral("198.51.100.1"));
            window->settingsPage->itemChanged(row);
        }
        window->settingsPage->apply();
        gallerySettle();
        return window->parentWidget();
    });
}

GALLERY_SCREEN(settingsAes67InputStreams, "settings-aes67-input-streams")
{
    return settingsAt(context, {3, 119, 133})->parentWidget();
}

GALLERY_SCREEN(settingsAes67InputStreamsDelay, "settings-aes67-input-streams-delay")
{
    QSelvaneWindow* window = settingsAt(context, {3, 119, 133});
    scrollToEnd(window);
    return window->parentWidget();
}

// Two streams of one name tell their ids apart.
GALLERY_SCREEN(settingsAes67InputStreamChoices, "settings-aes67-input-stream-choices")
{
    QSelvaneWindow* window = settingsAt(context, {3, 119, 133, 136});
    if (QSelvaneMenuItem* row = shownRow(window, 142))
        window->settingsPage->showSelection(QString(), row, true);
    gallerySettle();
    return window->parentWidget();
}

// A stream whose channels the list does not give yet, after its write.
GALLERY_SCREEN(settingsAes67InputStreamRefresh, "settings-aes67-input-stream-refresh")
{
    const Params changes{{"rav_stream_in", "101/2/Studio A,412/0/Remote"},
                         {"rav_stream_in7", "65535/0/None"},
                         {"rav_status_in7", "disabled"}};
    return withAudioParams(context, changes, [&context] {
        QSelvaneWindow* window = settingsAt(context, {3, 119, 133, 141});
        choose(window, 142, 412);
        window->settingsPage->apply();
        gallerySettle();
        window->settingsPage->closePopup();
        gallerySettle();
        return window->parentWidget();
    });
}

GALLERY_SCREEN(settingsAes67OutputStream, "settings-aes67-output-stream")
{
    return withAudioParams(context, {{"rav_netif_ou", "2"}}, [&context] {
        return settingsAt(context, {3, 119, 146})->parentWidget();
    });
}

GALLERY_SCREEN(settingsAes67OutputStreamEnd, "settings-aes67-output-stream-end")
{
    return withAudioParams(context, {{"rav_netif_ou", "2"}}, [&context] {
        QSelvaneWindow* window = settingsAt(context, {3, 119, 146});
        scrollToEnd(window);
        return window->parentWidget();
    });
}

GALLERY_SCREEN(settingsIntercom, "settings-intercom")
{
    QSelvaneWindow* window = settingsAt(context, {3});
    window->settingsPage->buildIntercomMenu();
    gallerySettle();
    return window->parentWidget();
}
