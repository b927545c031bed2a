#pragma once

#include "ISelvaneAudioLevels.h"
#include "ISelvaneStatusPanel.h"
#include "QSelvane.h"
#include "QSelvanePageWidget.h"
#include "QSelvaneSoftkey.h"
#include "TAudioSettings.h"
#include "TComDevice.h"

#include <QMap>
#include <QPointer>

#include <array>

class QLabel;
class QSelvaneButton;
class QSelvaneStatusBar;
class QSelvaneStatusPanel;
class TComController;

// The home page (page 1 of the device window): the status panel of the two
// AoIP streams, the Info and Contact indicators, the page tiles and the four
// soft-key buttons F1..F4 captioned with the keys the device assigned. Its
// buttons send nothing to the device: the tiles only ask for another page
// (pageActivated), which the device window grants or refuses.
//
// The device window creates it with the status bar, feeds it levels and
// status through the two interfaces, and resets it after every login. Made
// by the window, it builds its widgets when first shown or first told
// anything; the microphones it passes on to the status bar need none.
//
// Widgets carry object names for tests and tools: the tiles "tile<Name>" and
// their captions "caption<Name>" (Stream1, Voice, Mixer, Audio, Settings,
// Tools, Stream2, Recorder, Files, Editor, Status), the soft-key twins
// "clickF1".."clickF4" and "pressF1".."pressF4", the indicators "info1Button",
// "info2Button", "contact1Button", "contact2Button", and "statusPanel".
class QSelvaneMainPage : public QSelvanePageWidget,
                         public ISelvaneAudioLevels,
                         public ISelvaneStatusPanel
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneMainPage)

public:
    // The tiles, in the order of the grid (row by row).
    enum Tile : int
    {
        TileStream1,
        TileVoice,
        TileMixer,
        TileAudio,
        TileSettings,
        TileTools,
        TileStream2,
        TileRecorder,
        TileFiles,
        TileEditor,
        TileStatus,
        TileCount
    };
    static constexpr int SoftKeySlots = 4;

    // window is the device window (the parent); statusBar is the window's
    // status bar, which shows the microphones and call states the page
    // learns (may be null in a harness without one).
    QSelvaneMainPage(QWidget* window, QSelvaneStatusBar* statusBar);
    ~QSelvaneMainPage() override;

    // After every login: Voice tile hidden, all four indicators off.
    void resetView();
    // which 1 addresses "Info 2" / "Contact 2", any other value the first.
    void setInfoActive(int which, bool active);
    void setContactActive(int which, bool active);
    void setVoiceVisible(bool visible);

    // ISelvaneAudioLevels: the stream meters of the status panel.
    void setAudioLevels(const int* levels, int count, bool force) override;

    // ISelvaneStatusPanel: handed to the status panel, except as noted.
    void setBattery(int percent, int status, int remainingMinutes) override;
    void setNetwork(int networkType, int detail) override;
    // Also shows the Stream 2 tile by the device's codec mode.
    void setChannelMode(int codec, int layout) override;
    void setCodingText(int codec, const QString& text) override;
    void setLinkState(int linked) override;
    void setAuxState(int controllerState, int bars) override;
    // Nothing: the panel's levels come from setAudioLevels.
    void setLevels(int codec, int txLeft, int txRight, int rxLeft, int rxRight,
                   bool force) override;
    void setStatusText(int codec, const QString& text) override;
    // To the status panel and to the status bar.
    void setCallState(int codec, int indication) override;
    void setSipAccountEnabled(int codec, int account, bool enabled) override;
    void setSipQuality(int codec, int account, int txQuality, int rxQuality) override;
    void setSipAccountState(int codec, int account, int indication) override;
    const QString& remoteNumber(int codec, int networkFamily) override;
    void setRemoteNumber(int codec, const QString& number, int networkFamily) override;
    void resetCall(int codec) override;

    QSelvaneStatusPanel* statusPanel() const
    {
        ensureContents();
        return m_statusPanel;
    }
    QSelvaneButton* tileButton(Tile tile) const
    {
        ensureContents();
        return m_pageButtons[tile];
    }
    QLabel* tileCaption(Tile tile) const
    {
        ensureContents();
        return m_pageLabels[tile];
    }
    // The twin shown for soft-key slot 0..3 (F1..F4); null for other slots.
    QSelvaneButton* softKeyButton(int slot) const
    {
        ensureContents();
        return m_softKeyButtons.value(slot);
    }

signals:
    void pageActivated(QSelvane::Page page);

protected:
    void showEvent(QShowEvent* event) override;
    void buildContents() override;

private slots:
    void deviceStateChanged(TComDevice::DeviceState state);
    void audioControllerStateChanged(TComController* sender);
    void audioControllerParamChanged(TComController* sender, TAudioSettings::CtlrParam parameter);
    void matrixAudioConfigChanged(QSelvane::Inputs in);
    void matrixInputNameChanged(QSelvane::Inputs in);
    void softKeyFunctionChanged(QSelvaneSoftkey* softKey);
    // The soft keys act on the device itself: pressing F1..F4 here does nothing.
    void function11Clicked();
    void function12Clicked();
    void function13Clicked();
    void function14Clicked();
    void function21Pressed();
    void function22Pressed();
    void function23Pressed();
    void function24Pressed();
    void function21Released();
    void function22Released();
    void function23Released();
    void function24Released();
    void page1Clicked();
    void page2Clicked();
    void page3Clicked();
    void page4Clicked();
    void page5Clicked();
    void page6Clicked();
    void page7Clicked();
    void page9Clicked();
    void page10Clicked();
    void page11Clicked();
    void page12Clicked();

private:
    // Outline and text in one colour, no fill: the look of the page's buttons.
    static QPalette linePalette(QPalette base, const QColor& colour);
    void setupUi();
    void buildIndicators(const QPalette& white, const QFont& font);
    void buildSoftKeys(const QPalette& cyan, const QFont& font);
    void buildTiles(const QPalette& black, const QFont& font);
    void connectModels();
    void setTileVisible(Tile tile, bool visible);
    void setTileEnabled(Tile tile, bool enabled);
    void showStream2ByCodecMode();
    void enableRecorderTiles();
    void setIndicator(QSelvaneButton* button, bool active);
    void showMic(int mic, bool on);

    QPointer<QSelvaneStatusBar> m_statusBar;
    QSelvaneStatusPanel* m_statusPanel = nullptr;
    QMap<int, QSelvaneButton*> m_softKeyButtons;
    QSelvaneButton* m_info1Button = nullptr;
    QSelvaneButton* m_info2Button = nullptr;
    QSelvaneButton* m_contact1Button = nullptr;
    QSelvaneButton* m_contact2Button = nullptr;
    std::array<QSelvaneButton*, SoftKeySlots> m_clickButtons{};
    std::array<QSelvaneButton*, SoftKeySlots> m_pressButtons{};
    std::array<QSelvaneButton*, TileCount> m_pageButtons{};
    std::array<QLabel*, TileCount> m_pageLabels{};
};
