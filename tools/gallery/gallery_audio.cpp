// The audio page and its Hardware popup, loaded from the demo device: levels
// moving, gain and level modes, padlocks locked and open, and the page of an
// undocked device right after the login.

#include "Gallery.h"
#include "GallerySupport.h"

#include "QSelvaneAudioPage.h"
#include "QSelvaneAudioSettingsPage.h"
#include "QSelvaneButton.h"
#include "TAudioSettings.h"
#include "TComDevice.h"
#include "TMatrixSettings.h"

#include <QLayout>
#include <QWidget>

namespace {

// Levels as a programme sounds: speech on the microphones, a louder feed on
// AES3 and USB, the streams' sends, and nothing on the unused inputs.
void feedLevels(QSelvaneAudioPage* page)
{
    const int peaks[][3] = {{0, 4, 12},   {1, 6, 18},   {2, 14, 22},  {4, 8, 14},  {5, 9, 15},
                            {6, 20, 26},  {14, 2, 10},  {15, 3, 12},  {24, 5, 11}, {25, 6, 13},
                            {26, 16, 24}, {27, 17, 25}, {28, 10, 19}, {29, 7, 16}, {30, 12, 20}};
    galleryFeedLevels(page, peaks);
}

// The page as after a login on a device with the given equipment, loaded
// from the demo device. The model goes back to the demo device's values and
// an undocked, uninitialised device when the screen is gone.
QSelvaneAudioPage* audioPage(QWidget* screen, bool docked)
{
    auto* page = new QSelvaneAudioPage(screen);
    screen->layout()->addWidget(page);
    page->resetView();
    galleryLoadAudioModels(screen, docked);
    return page;
}

} // namespace

GALLERY_SCREEN(audioPage, "audio-page")
{
    QWidget* screen = galleryPageScreen();
    feedLevels(audioPage(screen, true));
    return screen;
}

// Every analog input in level mode (pad on) and unlocked.
GALLERY_SCREEN(audioPageLevelMode, "audio-page-level-mode")
{
    QWidget* screen = galleryPageScreen();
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
    QWidget* screen = galleryPageScreen();
    QSelvaneAudioPage* page = audioPage(screen, false);
    page->resetView();
    return screen;
}

GALLERY_SCREEN(audioHardwarePopup, "audio-popup-hardware")
{
    QWidget* screen = galleryPageScreen();
    QSelvaneAudioPage* page = audioPage(screen, true);
    feedLevels(page);
    screen->show();
    gallerySettle();
    page->findChild<QSelvaneButton*>(QStringLiteral("settingsButton"))->click();
    return screen;
}
