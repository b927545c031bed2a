// Gallery screens of the call pages against the demo device: the AoIP call
// pages 2 and 3 and the voice call page 4, each idle, dialling, in a call and
// after a failed call, plus the number history and the PIN keyboard. The
// device window is not part of these screens: what it would push into a call
// page (call states, status texts, levels) is pushed here the same way, and
// the page's message requests open the message popup as the window does.
#include "Gallery.h"
#include "GallerySupport.h"

#include "FakeDevice.h"
#include "ISelvaneAudioLevels.h"
#include "QSelvaneAoIPCallPage.h"
#include "QSelvaneAoIPCallPanel.h"
#include "QSelvaneButton.h"
#include "QSelvaneLocalize.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMessage.h"
#include "QSelvaneVirtual.h"
#include "QSelvaneVoiceCallPage.h"
#include "QSelvaneVoiceCallPanel.h"
#include "QSelvaneWindow.h"
#include "TComDevice.h"

#include <QApplication>
#include <QLineEdit>

#include <array>

namespace {

using Indication = ISelvaneStatusPanel::CallIndication;

enum class Stage
{
    Idle,
    Dialling,
    InCall,
    Failed
};

// A black stand-in for the device window's page area, in the window's font.
QWidget* deviceScreen()
{
    QWidget* screen = galleryBlackScreen();
    // Black on white where the operator types.
    QPalette pal = screen->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    screen->setPalette(pal);
    // What a screen leaves in the shared device model goes with it.
    QObject::connect(screen, &QObject::destroyed,
                     [] { TComDevice::instance()->removeAllConnections(); });
    return screen;
}

// The page's messages, shown the way the device window shows them.
template <class Page> void showMessagesOver(Page* page)
{
    QObject::connect(page, &Page::showMessagePopup, page, [page](const QString& text, int) {
        auto* message = new QSelvaneMessage(text, QSelvaneMessage::NoButton, page);
        message->showCentredOver(page);
    });
}

std::array<int, ISelvaneAudioLevels::LevelCount> levels(bool talking)
{
    std::array<int, ISelvaneAudioLevels::LevelCount> values;
    values.fill(ISelvaneAudioLevels::NoLevel);
    if (talking) {
        for (int i = 19; i < ISelvaneAudioLevels::LevelCount; ++i)
            values[i] = 8 + (i * 7) % 17;
    }
    return values;
}

template <class Page> Page* mount(QWidget* screen, Page* page)
{
    page->setGeometry(0, 0, 1280, 720);
    showMessagesOver(page);
    // Pages are shown after the login has initialised the model.
    TComDevice::instance()->initialize();
    screen->show();
    // As the window does when the page becomes current.
    page->setAudioLevels(levels(false).data(), ISelvaneAudioLevels::LevelCount, true);
    return page;
}

QWidget* aoipScreen(GalleryContext& context, QSelvane::CodecIndex codec, Stage stage)
{
    QWidget* screen = deviceScreen();
    auto* page = mount(screen, new QSelvaneAoIPCallPage(codec, screen));
    const TComDevice* model = TComDevice::instance();
    const QString number = codec == QSelvane::CodecStream1
                               ? QStringLiteral("sip:newsdesk@10.20.0.14:5062")
                               : QStringLiteral("sip:studio-a@sip.brindlemor.net");
    // The accounts' registration as the demo device reports it.
    QSelvaneWindow::refreshSipAccounts(page);
    page->setCodingText(codec, QSelvaneLocalize::codingText(model->codecInfo(codec)));
    page->setCallState(codec, Indication::CallIndicationIdle);
    if (stage == Stage::Idle)
        return screen;
    page->setRemoteNumber(codec, number, TComDevice::IpFamily);
    page->setCallState(codec, Indication::CallIndicationReady);
    switch (stage) {
    case Stage::Dialling:
        page->setCallState(codec, Indication::CallIndicationProgress);
        page->setStatusText(codec, QObject::tr("Call in progress..."));
        break;
    case Stage::InCall:
        page->setChannelMode(codec, 1);
        page->setCallState(codec, Indication::CallIndicationEstablished);
        page->setStatusText(codec, QStringLiteral("Call established (synchronized)"));
        page->setAudioLevels(levels(true).data(), ISelvaneAudioLevels::LevelCount, true);
        break;
    case Stage::Failed:
        context.device.on("DO", "con").fail("115-resource busy").times(1);
        emit page->callPanel->callPanelClicked();
        break;
    case Stage::Idle:
        break;
    }
    return screen;
}

QWidget* voiceScreen(GalleryContext& context, Stage stage)
{
    QWidget* screen = deviceScreen();
    auto* page = mount(screen, new QSelvaneVoiceCallPage(screen));
    if (stage == Stage::Idle)
        return screen;
    page->setRemoteNumber(QSelvane::CodecVoice, QStringLiteral("+441632960123"),
                          TComDevice::VoiceFamily);
    page->voiceNumber = page->numberEdit->text();
    switch (stage) {
    case Stage::Dialling:
        page->setCallState(QSelvane::CodecVoice, Indication::CallIndicationProgress);
        break;
    case Stage::InCall:
        page->setCallState(QSelvane::CodecVoice, Indication::CallIndicationEstablished);
        page->setAudioLevels(levels(true).data(), ISelvaneAudioLevels::LevelCount, true);
        break;
    case Stage::Failed:
        context.device.on("DO", "con").fail("115-resource busy").times(1);
        page->callButton->click();
        break;
    case Stage::Idle:
        break;
    }
    return screen;
}

} // namespace

GALLERY_SCREEN(callsAoip1Idle, "calls-aoip1-idle")
{
    return aoipScreen(context, QSelvane::CodecStream1, Stage::Idle);
}

GALLERY_SCREEN(callsAoip1Dialling, "calls-aoip1-dialling")
{
    return aoipScreen(context, QSelvane::CodecStream1, Stage::Dialling);
}

GALLERY_SCREEN(callsAoip1InCall, "calls-aoip1-in-call")
{
    return aoipScreen(context, QSelvane::CodecStream1, Stage::InCall);
}

GALLERY_SCREEN(callsAoip1Failed, "calls-aoip1-failed")
{
    return aoipScreen(context, QSelvane::CodecStream1, Stage::Failed);
}

GALLERY_SCREEN(callsAoip2Idle, "calls-aoip2-idle")
{
    return aoipScreen(context, QSelvane::CodecStream2, Stage::Idle);
}

GALLERY_SCREEN(callsAoip2Dialling, "calls-aoip2-dialling")
{
    return aoipScreen(context, QSelvane::CodecStream2, Stage::Dialling);
}

GALLERY_SCREEN(callsAoip2InCall, "calls-aoip2-in-call")
{
    return aoipScreen(context, QSelvane::CodecStream2, Stage::InCall);
}

GALLERY_SCREEN(callsAoip2Failed, "calls-aoip2-failed")
{
    return aoipScreen(context, QSelvane::CodecStream2, Stage::Failed);
}

GALLERY_SCREEN(callsAoip1History, "calls-aoip1-history")
{
    QWidget* screen = aoipScreen(context, QSelvane::CodecStream1, Stage::Idle);
    screen->findChild<QSelvaneButton*>(QStringLiteral("historyButton"))->click();
    return screen;
}

GALLERY_SCREEN(callsAoip1Keyboard, "calls-aoip1-keyboard")
{
    QWidget* screen = aoipScreen(context, QSelvane::CodecStream1, Stage::Idle);
    screen->findChild<QSelvaneButton*>(QStringLiteral("dialButton"))->click();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* keyboard = qobject_cast<QSelvaneVirtual*>(top))
            keyboard->lineEdit.setText(QStringLiteral("sip:desk@10.0.0.9"));
    }
    return screen;
}

// A remote address longer than the tile is wide (no space to break at),
// ready to call and, much longer still, in a call.
QWidget* longNumberScreen(GalleryContext& context, Stage stage, const QString& number)
{
    QWidget* screen = aoipScreen(context, QSelvane::CodecStream1, stage);
    auto* page = screen->findChild<QSelvaneAoIPCallPage*>();
    page->setRemoteNumber(QSelvane::CodecStream1, number, TComDevice::IpFamily);
    return screen;
}

GALLERY_SCREEN(callsAoip1LongNumber, "calls-aoip1-long-number")
{
    return longNumberScreen(
        context, Stage::Dialling,
        QStringLiteral(
            "sip:outside-broadcast-van-7@media-gateway.northern-region.example.net:5062"));
}

GALLERY_SCREEN(callsAoip1VeryLongNumber, "calls-aoip1-very-long-number")
{
    return longNumberScreen(context, Stage::InCall,
                            QStringLiteral("sip:") + QString(150, QLatin1Char('w')) +
                                QStringLiteral("@studio.example.net"));
}

GALLERY_SCREEN(callsVoiceIdle, "calls-voice-idle")
{
    return voiceScreen(context, Stage::Idle);
}

GALLERY_SCREEN(callsVoiceDialling, "calls-voice-dialling")
{
    return voiceScreen(context, Stage::Dialling);
}

GALLERY_SCREEN(callsVoiceInCall, "calls-voice-in-call")
{
    return voiceScreen(context, Stage::InCall);
}

GALLERY_SCREEN(callsVoiceFailed, "calls-voice-failed")
{
    return voiceScreen(context, Stage::Failed);
}

GALLERY_SCREEN(callsVoicePin, "calls-voice-pin")
{
    QWidget* screen = voiceScreen(context, Stage::Idle);
    auto* page = screen->findChild<QSelvaneVoiceCallPage*>();
    emit page->modulePanel2->callPanelClicked(2);
    return screen;
}
