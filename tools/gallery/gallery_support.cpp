/*
 * Helpers shared by the gallery screens: black, device-styled host widgets, a device window whose
 * destruction resets the shared globals and singletons, and the sequence that logs a settings
 * window in and opens a page, a path and rows. Further helpers find a shown row and act on it as
 * the operator would, load the audio models and feed meters, and let GalleryDeviceValues record
 * demo-device parameters and scripts so that restore can undo them. Much of the state is global
 * (QSelvane's window and access level, TComDevice and the settings singletons), so each helper
 * that changes it ties a reset to a widget's destroyed signal.
 */
#include "GallerySupport.h"

#include "Gallery.h"
#include "ISelvaneAudioLevels.h"
#include "QSelvane.h"
#include "QSelvaneButton.h"
#include "QSelvaneLoginPage.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneSwitch.h"
#include "QSelvaneVirtual.h"
#include "QSelvaneWindow.h"
#include "TAudioSettings.h"
#include "TComDevice.h"
#include "TComRavennaController.h"
#include "TMatrixSettings.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

// Arial at normal weight, sized in pixels to the device window's font, so text doesn't scale with
// screen DPI.
QFont galleryDeviceFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setWeight(QFont::Normal);
    font.setPixelSize(QSelvaneWindow::FontPixels);
    return font;
}

// The size is fixed before the look is applied, so layouts inside can't grow the screen.
QWidget* galleryBlackScreen(int width, int height)
{
    auto* screen = new QWidget;
    screen->setFixedSize(width, height);
    galleryDeviceLook(screen);
    return screen;
}

QWidget* galleryPageScreen()
{
    // Zero margins let a single page added to the layout fill the whole screen.
    QWidget* screen = galleryBlackScreen();
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    return screen;
}

void galleryDeviceLook(QWidget* widget)
{
    QPalette colours = widget->palette();
    colours.setBrush(QPalette::Window, Qt::black);
    colours.setBrush(QPalette::WindowText, Qt::white);
    widget->setPalette(colours);
    // Without autofill the black Window brush is never painted and the background stays the
    // platform's.
    widget->setAutoFillBackground(true);
    widget->setFont(galleryDeviceFont());
}

void galleryLoadAudioModels(QWidget* screen, bool docked)
{
    TComDevice* device = TComDevice::instance();
    device->docked = docked;
    // options is replaced, not combined with earlier bits, so whatever the screen had set before
    // is lost.
    device->options = TComDevice::OptRavenna | TComDevice::OptRecorder;
    // What the device model announces once its initialisation is done.
    emit device->deviceStateChanged(TComDevice::DeviceInitialized);
    // Both settings models start after the initialised signal has gone out.
    TMatrixSettings::instance()->start(true);
    TAudioSettings::instance()->start(true);
    // The undo is tied to the screen's destruction: undocked, no options, and the audio settings
    // reset before the matrix ones.
    QObject::connect(screen, &QObject::destroyed, [] {
        TComDevice::instance()->docked = false;
        TComDevice::instance()->options = 0;
        TAudioSettings::instance()->reset();
        TMatrixSettings::instance()->reset();
    });
}

void galleryFeedLevels(ISelvaneAudioLevels* page, const int (*peaks)[3], std::size_t count)
{
    // Each peaks row is {index, first figure, second figure}, and each index must be below
    // LevelCount. Every other entry is 99 in both pushes. With {{24, 6, 10}}, entry 24 is 6 in the
    // push with true and 10 in the push with false.
    int levels[ISelvaneAudioLevels::LevelCount];
    std::fill(std::begin(levels), std::end(levels), 99);
    for (std::size_t i = 0; i < count; ++i)
        levels[peaks[i][0]] = peaks[i][1];
    page->setAudioLevels(levels, ISelvaneAudioLevels::LevelCount, true);
    for (std::size_t i = 0; i < count; ++i)
        levels[peaks[i][0]] = peaks[i][2];
    page->setAudioLevels(levels, ISelvaneAudioLevels::LevelCount, false);
}

QSelvaneWindow* galleryDeviceWindow(GalleryContext& context, const QFont& font,
                                    const std::function<void()>& forget)
{
    auto* host = new QWidget;
    host->setFixedSize(QSelvaneWindow::WindowWidth, QSelvaneWindow::WindowHeight);
    QPalette colours = host->palette();
    // Setting the brushes for QPalette::All keeps the host black in the inactive and disabled
    // states as well.
    colours.setBrush(QPalette::All, QPalette::Window, Qt::black);
    colours.setBrush(QPalette::All, QPalette::WindowText, Qt::white);
    host->setPalette(colours);
    host->setAutoFillBackground(true);
    host->setFont(font);

    auto* window = new QSelvaneWindow(host);
    QSelvane::window = window;
    // context.device is the connection's context, so the reset is dropped if the demo device goes
    // first. Otherwise it clears the global window, drops the level to Operator, resets the model
    // and only then runs forget.
    QObject::connect(window, &QObject::destroyed, &context.device, [forget] {
        QSelvane::window = nullptr;
        QSelvane::accessLevel = QSelvane::OperatorLevel;
        TComDevice::instance()->reset(true);
        if (forget)
            forget();
    });
    host->show();
    gallerySettle();
    return window;
}

void galleryPressLogIn(QSelvaneWindow* window, int level)
{
    // A disabled level switch is left alone, but the login button is pressed either way, so the
    // login goes ahead at whichever level is already selected.
    QAbstractButton* chosen = window->loginPage->levelSwitch(level);
    if (chosen->isEnabled())
        chosen->click();
    window->loginPage->button()->click();
    gallerySettle();
}

void galleryAnswerKeyboard(QSelvaneWindow* window, const QString& text, bool confirm)
{
    // With no keyboard open this returns at once and doesn't settle. result 0 confirms the text
    // and 1 cancels; close hands it back.
    auto* keyboard = window->loginPage->findChild<QSelvaneVirtual*>();
    if (!keyboard)
        return;
    keyboard->lineEdit.setText(text);
    keyboard->result = confirm ? 0 : 1;
    keyboard->close();
    gallerySettle();
}

void galleryForgetLogin()
{
    // The same resets that the window's destruction does, plus the firmware version, the audio and
    // matrix settings and the Ravenna controller, for screens that log in without a settings
    // window.
    QSelvane::accessLevel = QSelvane::OperatorLevel;
    QSelvane::firmwareVersion = QSelvane::UnknownFirmwareVersion;
    TComDevice::instance()->reset(true);
    TAudioSettings::instance()->reset();
    TMatrixSettings::instance()->reset();
    TComRavennaController::instance()->reset();
}

QSelvaneWindow* gallerySettingsWindow(GalleryContext& context, const GallerySettingsSetup& setup)
{
    QSelvaneWindow* window =
        galleryDeviceWindow(context, QFont(QStringLiteral("Arial")), setup.forget);
    // load runs after the initialisation, so what it sets on the model (options, docking, soft
    // keys) overrides what the initialisation read, before any page is shown.
    TComDevice::instance()->initialize();
    if (setup.load)
        setup.load(window);
    QSelvane::accessLevel = setup.level;
    // The main page comes first and the status bar is shown before the target page is activated.
    window->pageActivated(QSelvane::PageMain);
    window->statusBar->show();
    window->pageActivated(setup.page);
    // The path is opened before the taps. Each tap looks up its row in whatever page is current by
    // then, and a row that isn't shown is skipped without error.
    if (!setup.path.isEmpty())
        window->settingsPage->openPath(setup.path);
    for (int rowId : setup.taps) {
        if (QSelvaneMenuItem* row = galleryShownRow(window, rowId))
            window->settingsPage->itemActivated(row);
    }
    gallerySettle();
    return window;
}

QSelvaneWindow* gallerySettingsWindow(GalleryContext& context, int level, QSelvane::Page page,
                                      const QList<int>& path)
{
    // Without load, forget or taps, only the level, the page and the path apply.
    GallerySettingsSetup setup;
    setup.level = level;
    setup.page = page;
    setup.path = path;
    return gallerySettingsWindow(context, setup);
}

QSelvaneMenuItem* galleryShownRow(QSelvaneWindow* window, int rowId)
{
    QSelvaneMenuItems* shown = window->settingsPage->currentPage();
    // Null when no menu page is current, as well as when the row isn't in the current page.
    return shown ? shown->findItem(rowId) : nullptr;
}

bool galleryType(QSelvaneWindow* window, int rowId, const QString& text)
{
    QSelvaneMenuItem* row = galleryShownRow(window, rowId);
    if (!row)
        return false;
    // The value is written and then reported through itemChanged, the way an edit by the operator
    // reaches the settings page.
    row->setValue(text);
    window->settingsPage->itemChanged(row);
    return true;
}

bool galleryChoose(QSelvaneWindow* window, int rowId, int choiceId)
{
    QSelvaneMenuItem* row = galleryShownRow(window, rowId);
    // A negative result from setCurrentChoice means the choice wasn't taken; itemChanged is then
    // not called.
    if (!row || row->setCurrentChoice(choiceId) < 0)
        return false;
    window->settingsPage->itemChanged(row);
    return true;
}

void galleryScrollToEnd(QSelvaneWindow* window)
{
    if (QSelvaneMenuItems* shown = window->settingsPage->currentPage())
        shown->verticalScrollBar()->setValue(shown->verticalScrollBar()->maximum());
    gallerySettle();
}

void GalleryDeviceValues::set(const std::string& target, const std::string& network,
                              const std::string& key, const std::string& value)
{
    // The old value is kept before the new one is written.
    keep(target, network, key);
    m_device.setParam(target, network, key, value);
}

void GalleryDeviceValues::keep(const std::string& target, const std::string& network,
                               const std::string& key)
{
    // Every call appends, even for a key already kept, so the first entry for a key holds its
    // value from before any change.
    m_saved.push_back({target, network, key, m_device.param(target, network, key)});
}

void GalleryDeviceValues::restore()
{
    // Walking the list backwards writes the first-kept value last. After set(a, 1) and then set(a,
    // 2), the list holds the original value and then 1, and restore writes 1 and then the
    // original.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
        m_device.setParam(it->target, it->network, it->key, it->value);
    m_saved.clear();
    // Each kept script is set to zero times before the list is cleared.
    for (FakeDevice::Script* script : m_scripts)
        script->times(0);
    m_scripts.clear();
}
