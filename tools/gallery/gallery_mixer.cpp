// The mixer pages loaded from the demo device: the routing grids of the
// streams, line/USB and AES67 outputs on a docked and an undocked device
// (and scrolled to their far end), the headphone selection page and the
// three headphone mixes.

#include "Gallery.h"
#include "GallerySupport.h"

#include "QSelvaneMatrixScrollArea.h"
#include "QSelvaneMatrixScrollBar.h"
#include "QSelvaneMixerInputPage.h"
#include "QSelvaneMixerMonitoring1Page.h"
#include "QSelvaneMixerMonitoring2Page.h"
#include "QSelvaneMixerOutput1Page.h"
#include "QSelvaneMixerOutput2Page.h"
#include "TMatrixSettings.h"

#include <QLayout>
#include <QScrollBar>
#include <QWidget>

namespace {

// The page as after a login on a device with the given equipment, loaded
// from the demo device; the models forget the device when the screen goes.
template <class Page> Page* loaded(QWidget* screen, Page* page, bool docked, bool headphoneMixer)
{
    screen->layout()->addWidget(page);
    page->resetView();
    galleryLoadAudioModels(screen, docked);
    TMatrixSettings* matrix = TMatrixSettings::instance();
    if (headphoneMixer) // the model only: the demo device keeps its selection mode
        matrix->setMatrixOptions(matrix->matrixOpts() | TMatrixSettings::OptHeadphoneMixer, false);
    return page;
}

// Levels as a programme sounds: speech on the microphones, the streams'
// sends and receives, a quieter voice call and music from USB.
void feedLevels(ISelvaneAudioLevels* page)
{
    const int peaks[][3] = {{0, 4, 12},   {1, 6, 18},   {4, 10, 16},  {5, 11, 17},  {14, 2, 10},
                            {15, 3, 12},  {16, 8, 15},  {17, 9, 16},  {19, 14, 22}, {20, 5, 9},
                            {21, 6, 11},  {22, 12, 18}, {23, 13, 20}, {24, 5, 11},  {25, 6, 13},
                            {26, 16, 24}, {27, 17, 25}, {28, 10, 19}};
    galleryFeedLevels(page, peaks);
}

void scrollToEnd(QSelvaneMatrixScrollArea* area)
{
    area->scrollBar()->setValue(area->scrollBar()->maximum());
}

} // namespace

GALLERY_SCREEN(mixerInput, "mixer-input")
{
    QWidget* screen = galleryPageScreen();
    feedLevels(loaded(screen, new QSelvaneMixerInputPage(screen), true, false));
    return screen;
}

GALLERY_SCREEN(mixerInputScrolled, "mixer-input-scrolled")
{
    QWidget* screen = galleryPageScreen();
    auto* page = loaded(screen, new QSelvaneMixerInputPage(screen), true, false);
    screen->show();
    gallerySettle();
    scrollToEnd(page->findChild<QSelvaneMatrixScrollArea*>());
    return screen;
}

GALLERY_SCREEN(mixerInputUndocked, "mixer-input-undocked")
{
    QWidget* screen = galleryPageScreen();
    loaded(screen, new QSelvaneMixerInputPage(screen), false, false);
    return screen;
}

GALLERY_SCREEN(mixerOutput1, "mixer-output1")
{
    QWidget* screen = galleryPageScreen();
    loaded(screen, new QSelvaneMixerOutput1Page(screen), true, false);
    return screen;
}

GALLERY_SCREEN(mixerOutput1Scrolled, "mixer-output1-scrolled")
{
    QWidget* screen = galleryPageScreen();
    auto* page = loaded(screen, new QSelvaneMixerOutput1Page(screen), true, false);
    screen->show();
    gallerySettle();
    scrollToEnd(page->matrixArea());
    return screen;
}

GALLERY_SCREEN(mixerOutput1Undocked, "mixer-output1-undocked")
{
    QWidget* screen = galleryPageScreen();
    loaded(screen, new QSelvaneMixerOutput1Page(screen), false, false);
    return screen;
}

GALLERY_SCREEN(mixerOutput2, "mixer-output2")
{
    QWidget* screen = galleryPageScreen();
    loaded(screen, new QSelvaneMixerOutput2Page(screen), true, false);
    return screen;
}

GALLERY_SCREEN(mixerOutput2Scrolled, "mixer-output2-scrolled")
{
    QWidget* screen = galleryPageScreen();
    auto* page = loaded(screen, new QSelvaneMixerOutput2Page(screen), true, false);
    screen->show();
    gallerySettle();
    scrollToEnd(page->matrixArea());
    return screen;
}

GALLERY_SCREEN(mixerMonitoring, "mixer-monitoring")
{
    QWidget* screen = galleryPageScreen();
    loaded(screen, new QSelvaneMixerMonitoring1Page(screen), true, false);
    return screen;
}

GALLERY_SCREEN(mixerMonitoringUndocked, "mixer-monitoring-undocked")
{
    QWidget* screen = galleryPageScreen();
    loaded(screen, new QSelvaneMixerMonitoring1Page(screen), false, false);
    return screen;
}

GALLERY_SCREEN(mixerHeadphone1, "mixer-headphone1")
{
    QWidget* screen = galleryPageScreen();
    feedLevels(loaded(screen, new QSelvaneMixerMonitoring2Page(6, screen), true, true));
    return screen;
}

GALLERY_SCREEN(mixerHeadphone2, "mixer-headphone2")
{
    QWidget* screen = galleryPageScreen();
    feedLevels(loaded(screen, new QSelvaneMixerMonitoring2Page(8, screen), true, true));
    return screen;
}

GALLERY_SCREEN(mixerHeadphone3, "mixer-headphone3")
{
    QWidget* screen = galleryPageScreen();
    feedLevels(loaded(screen, new QSelvaneMixerMonitoring2Page(10, screen), true, true));
    return screen;
}

GALLERY_SCREEN(mixerHeadphone1Undocked, "mixer-headphone1-undocked")
{
    QWidget* screen = galleryPageScreen();
    loaded(screen, new QSelvaneMixerMonitoring2Page(6, screen), false, true);
    return screen;
}
