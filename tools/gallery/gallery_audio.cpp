// The audio page and its Hardware popup, loaded from the demo device: levels
// moving, gain and level modes, padlocks locked and open, and the page of an
// undocked device right after the login.

#include "Gallery.h"

#include "QSelvaneAudioPage.h"
#include "QSelvaneAudioSettingsPage.h"
#include "QSelvaneButton.h"
#include "TAudioSettings.h"
#include "TComDevice.h"
#include "TMatrixSettings.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {

// The device window's size, font and colours.
QWidget* deviceScreen()
{
    auto* screen = new QWidget;
    QPalette colours = screen->palette();
    colours.setBrush(QPalette::Window, Qt::black);
    colours.setBrush(QPalette::WindowText, Qt::white);
    screen->setPalette(colours);
    screen->setAutoFillBackground(true);
    QFont text(QStringLiteral("Arial"));
    text.setPixelSize(22);
    screen->setFont(text);
    screen->setFixedSize(1280, 720);
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    return screen;
}

// Levels as a programme sounds: speech on the microphones, a louder feed on
// AES3 and USB, the streams' sends, and nothing on the unused inputs.
void feedLevels(QSelvaneAudioPage* page)
{
    int levels[31];
    std::fill(std::begin(levels), std::end(levels), 99);
    const int peaks[][3] = {{0, 4, 12},   {1, 6, 18},   {2, 14, 22},  {4, 8, 14},  {5, 9, 15},
                            {6, 20, 26},  {14, 2, 10},  {15, 3, 12},  {24, 5, 11}, {25, 6, 13},
                            {26, 16, 24}, {27, 17, 25}, {28, 10, 19}, {29, 7, 16}, {30, 12, 20}};
    for (const auto& p : peaks)
        levels[p[0]] = p[1];
    page->setAudioLevels(levels, 31, true);
    for (const auto& p : peaks)
        levels[p[0]] = p[2];
    page->setAudioLevels(levels, 31, false);
}

// The page as after a login on a device with the given equipment, loaded
// from the demo device. The model goes back to the demo device's values and
// an undocked, uninitialised device when the screen is gone.
QSelvaneAudioPage* audioPage(QWidget* screen, bool docked)
{
    auto* page = new QSelvaneAudioPage(screen);
    screen->layout()->addWidget(page);
    page->resetView();
    TComDevice* device = TComDevice::instance();
    device->docked = docked;
    device->options = TComDevice::OptRavenna | TComDevice::OptRecorder;
    // What the device model announces once its initialisation is done.
    emit device->deviceStateChanged(TComDevice::DeviceInitialized);
    TMatrixSettings::instance()->start(true);
    TAudioSettings::instance()->start(true);
    QObject::connect(screen, &QObject::destroyed, [] {
        TComDevice::instance()->docked = false;
        TComDevice::instance()->options = 0;
        TAudioSettings::instance()->reset();
        TMatrixSettings::instance()->reset();
    });
    return page;
}

} // namespace

GALLERY_SCREEN(audioPage, "audio-page")
{
    QWidget* screen = deviceScreen();
    feedLevels(audioPage(screen, true));
    return screen;
}

// Every analog input in level mode (pad on) and unlocked.
GALLERY_SCREEN(audioPageLevelMode, "audio-page-level-mode")
{
    QWidget* screen = deviceScreen();
    QSelvaneAudioPage* page = audioPage(screen, true);
    TAudioSettings* audio = TAudioSettings::instance();
    // Model values only: the demo device keeps its own for the other screens.
    audio->setInputOptions(0x0F, false);
    audio->setInput1Level(-38, false);
    audio->setInput2Level(-70, false);
    audio->setInput4Level(12, false);
    audio->setInput1Pad(true, false);
    audio->setInput2Pad(true, false);
    audio->setInput4Pad(true, false);
    feedLevels(page);
    return screen;
}

// An undocked device right after the login: everything locked, the optional
// strips grey.
GALLERY_SCREEN(audioPageUndocked, "audio-page-undocked-login")
{
    QWidget* screen = deviceScreen();
    QSelvaneAudioPage* page = audioPage(screen, false);
    page->resetView();
    return screen;
}

GALLERY_SCREEN(audioHardwarePopup, "audio-popup-hardware")
{
    QWidget* screen = deviceScreen();
    QSelvaneAudioPage* page = audioPage(screen, true);
    feedLevels(page);
    screen->show();
    gallerySettle();
    page->findChild<QSelvaneButton*>(QStringLiteral("settingsButton"))->click();
    return screen;
}
