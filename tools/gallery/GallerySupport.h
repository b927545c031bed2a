#pragma once

// What the screens of the device window share: a black stand-in for the
// window, the window itself in a host as the main window holds it, the
// settings page opened at a menu, the operator's taps and choices in its rows,
// and device values changed for one screen only.

#include "FakeDevice.h"
#include "QSelvane.h"

#include <QFont>
#include <QList>
#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct GalleryContext;
class ISelvaneAudioLevels;
class QSelvaneMenuItem;
class QSelvaneWindow;
class QWidget;

// The font a page has in the application: the main window's Arial at the
// device window's regular weight and 22 pixels. Every screen of the device UI
// shown without the device window around it takes it, or it would draw in
// the platform's fallback font.
QFont galleryDeviceFont();

// A black stand-in for (part of) the device window, white text in the
// window's 22-pixel Arial, of a fixed size.
QWidget* galleryBlackScreen(int width = 1280, int height = 720);

// The same at the window's size, for a page: a page added to its layout fills it.
QWidget* galleryPageScreen();

// Gives a widget the device window's look: white text on black in its
// 22-pixel Arial.
void galleryDeviceLook(QWidget* widget);

// The audio models as after a login on a device with the recorder and the
// AES67 module (docked or not), loaded from the demo device. The models
// forget the device when the screen goes.
void galleryLoadAudioModels(QWidget* screen, bool docked);

// Levels as a programme sounds, fed to a page: each row {input, peak, level}
// sends the peak first and then the quieter level, so that the peak markers
// show; the inputs not listed stay silent.
void galleryFeedLevels(ISelvaneAudioLevels* page, const int (*peaks)[3], std::size_t count);

template <std::size_t N> void galleryFeedLevels(ISelvaneAudioLevels* page, const int (&peaks)[N][3])
{
    galleryFeedLevels(page, peaks, N);
}

// The device window inside a stand-in for the main window (black, white text,
// the font), from which it takes its colours and font, registered as the
// window of the messages and shown. When it goes, the login level and the
// device model are reset, then forget runs (the link the window closes comes
// back before the next screen).
QSelvaneWindow* galleryDeviceWindow(GalleryContext& context,
                                    const QFont& font = QFont(QStringLiteral("Arial")),
                                    const std::function<void()>& forget = {});

// The operator's login on the window's login page: the level chosen, "Log
// in" pressed and the password typed into the keyboard that opens (a null
// password leaves the keyboard open; cancel closes it without logging in).
void galleryPressLogIn(QSelvaneWindow* window, int level);
void galleryAnswerKeyboard(QSelvaneWindow* window, const QString& text, bool confirm = true);

// What a login started, forgotten: the login level, the device's firmware
// and the device models, as before any login.
void galleryForgetLogin();

// How a settings screen opens: logged in at the level with the device model
// loaded as the start-up loads it, on the home page with the status bar, then
// on the page at the menus of the path, with the rows of taps tapped in turn.
struct GallerySettingsSetup
{
    int level = QSelvane::OperatorLevel;
    QSelvane::Page page = QSelvane::PageMain;
    QList<int> path;
    QList<int> taps;
    // More of the start-up, after the device model is loaded and before the
    // login level is set (other models, device news).
    std::function<void(QSelvaneWindow*)> load;
    // Undoes what load changed in the models when the window goes.
    std::function<void()> forget;
};

QSelvaneWindow* gallerySettingsWindow(GalleryContext& context, const GallerySettingsSetup& setup);

// The same at a menu of a page with nothing more to load.
QSelvaneWindow* gallerySettingsWindow(GalleryContext& context, int level, QSelvane::Page page,
                                      const QList<int>& path = {});

// The row of the menu shown on the settings page (null when it has none).
QSelvaneMenuItem* galleryShownRow(QSelvaneWindow* window, int rowId);

// What the operator's keyboard and choice popup report for a row; false when
// the row is not shown or has no such choice.
bool galleryType(QSelvaneWindow* window, int rowId, const QString& text);
bool galleryChoose(QSelvaneWindow* window, int rowId, int choiceId);

// The shown menu scrolled down to its last row, and settled.
void galleryScrollToEnd(QSelvaneWindow* window);

// Device values changed for one screen: the demo's own come back, last
// change first, when this goes (or on restore()).
class GalleryDeviceValues
{
public:
    explicit GalleryDeviceValues(FakeDevice& device) : m_device(device) {}
    ~GalleryDeviceValues() { restore(); }
    GalleryDeviceValues(const GalleryDeviceValues&) = delete;
    GalleryDeviceValues& operator=(const GalleryDeviceValues&) = delete;

    void set(const std::string& target, const std::string& network, const std::string& key,
             const std::string& value);
    // A value the screen's own steps change on the device, put back as it is now.
    void keep(const std::string& target, const std::string& network, const std::string& key);
    // A script that answers for this screen only: silenced with the values.
    void hold(FakeDevice::Script& script) { m_scripts.push_back(&script); }
    void restore();

private:
    struct Saved
    {
        std::string target;
        std::string network;
        std::string key;
        std::string value;
    };
    FakeDevice& m_device;
    std::vector<Saved> m_saved;
    std::vector<FakeDevice::Script*> m_scripts;
};
