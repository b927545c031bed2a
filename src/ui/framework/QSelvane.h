#pragma once

// Values that the device window, its pages, popups and widgets share, so that
// every piece of the device UI can be built before the device window itself.

#include "QSelvaneChannels.h"

#include <QMetaType>

#include <string>

class QSelvaneEvent;
class QWidget;

namespace QSelvane {

// Page numbers carried by pageActivated: 0..16 index the device window's page
// stack; 17..30 show the settings page opened at a given menu.
enum Page : int
{
    PageLogin = 0,
    PageMain = 1,
    PageAoIPCall1 = 2,
    PageAoIPCall2 = 3,
    PageVoiceCall = 4,
    PageAudio = 5,
    PageMixerInput = 6,
    PageMixerOutput1 = 7,
    PageMixerOutput2 = 8,
    PageMonitoring = 9,
    PageHeadphone1 = 10,
    PageHeadphone2 = 11,
    PageHeadphone3 = 12,
    PageFolder = 13,
    PageRecording = 14,
    PageEditor = 15,
    PageSettings = 16,
    PageNetwork = 17,
    PageSipAccount1 = 18,
    PageSipAccount2 = 19,
    PageCoding = 20,
    PageCodec1 = 21,
    PageCodec2 = 22,
    PageAudioSettings = 23,
    PageTools = 24,
    PageBook = 25,
    PageCallProfiles1 = 26,
    PageCallProfiles2 = 27,
    PageCallProfilesVoice = 28,
    PageStatus = 29,
    PageFtpServer = 30
};

constexpr int StackedPageCount = 17;

enum AccessLevel : int
{
    OperatorLevel = 0,
    ExpertLevel = 1,
    AdministratorLevel = 2
};

// The left/right routing of a stereo knob.
enum PanCtrl : int
{
    PanNone = 0,
    PanLeft = 1,
    PanRight = 2,
    PanBoth = 3
};

// The codec a call page or status operation concerns.
enum CodecIndex : int
{
    CodecStream1 = 1,
    CodecStream2 = 2,
    CodecVoice = 3
};

// The one device window; null until the main window has built it. Pages,
// popups and widgets reach it only as a widget (a parent, a centre, a target
// of events): what the window itself offers is above them.
extern QWidget* window;
// The current access level (an AccessLevel), set by every successful login.
extern int accessLevel;
// The connected device's firmware as (major << 16) | (minor << 8) | patch;
// 0xFFFFFF while the device has not reported one.
extern int firmwareVersion;

constexpr int UnknownFirmwareVersion = 0xFFFFFF;

// Posts the event to the device window, or drops (deletes) it while there is
// none. Takes ownership of the event.
void postToWindow(QSelvaneEvent* event);

} // namespace QSelvane

// A dotted version text ("1.01.04.0") as (major << 16) | (minor << 8) | patch.
// Each of at most three components is read as a decimal number (so "1.08.00"
// is 1.8.0) and keeps its low 8 bits; reading stops at the first component
// without a digit.
int dottedVersion(const std::string& text);

// Carried by signals (pageActivated, panningChanged) that tests and queued
// connections watch.
Q_DECLARE_METATYPE(QSelvane::Page)
Q_DECLARE_METATYPE(QSelvane::PanCtrl)
Q_DECLARE_METATYPE(QSelvane::CodecIndex)
