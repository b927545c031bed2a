// The seventeen pages of the stack, made in one place: the table below holds,
// by stack index, how each page is made and which of its signals the window
// listens to.
#include "QSelvaneWindow.h"

#include "QSelvaneAoIPCallPage.h"
#include "QSelvaneAudioPage.h"
#include "QSelvaneEditorPage.h"
#include "QSelvaneFolderPage.h"
#include "QSelvaneLoginPage.h"
#include "QSelvaneMainPage.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMixerInputPage.h"
#include "QSelvaneMixerMonitoring1Page.h"
#include "QSelvaneMixerMonitoring2Page.h"
#include "QSelvaneMixerOutput1Page.h"
#include "QSelvaneMixerOutput2Page.h"
#include "QSelvanePageWidget.h"
#include "QSelvaneRecordingPage.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneVoiceCallPage.h"
#include "TComAudioConnection.h"

#include <QStackedLayout>

#include <functional>
#include <type_traits>

void QSelvaneWindow::createPages()
{
    // Each page class declares its own pageActivated.
    const auto navigable = [this](auto* page) {
        using Page = std::remove_pointer_t<decltype(page)>;
        connect(page, &Page::pageActivated, this, &QSelvaneWindow::pageActivated);
        return page;
    };
    // The call pages also ask for notices and report calls and numbers.
    const auto calling = [&](auto* page) {
        using Page = std::remove_pointer_t<decltype(page)>;
        connect(page, &Page::showMessagePopup, this,
                qOverload<const QString&, int>(&QSelvaneWindow::showMessagePopup));
        connect(page, &Page::hideMessagePopup, this, &QSelvaneWindow::hideMessagePopup);
        connect(page, &Page::audioCallStatusChanged, this, &QSelvaneWindow::audioCallStatusChanged);
        connect(page, &Page::remoteNumberChanged, this, &QSelvaneWindow::remoteNumberChanged);
        return navigable(page);
    };

    using Maker = std::function<QWidget*()>;
    const std::array<Maker, QSelvane::StackedPageCount> makers{{
        [this] { return loginPage = new QSelvaneLoginPage(this); },
        [&] { return mainPage = navigable(new QSelvaneMainPage(this, statusBar)); },
        [&] {
            return aoipCallPage1 = calling(new QSelvaneAoIPCallPage(QSelvane::CodecStream1, this));
        },
        [&] {
            return aoipCallPage2 = calling(new QSelvaneAoIPCallPage(QSelvane::CodecStream2, this));
        },
        [&] { return voiceCallPage = calling(new QSelvaneVoiceCallPage(this)); },
        [&] { return audioPage = navigable(new QSelvaneAudioPage(this)); },
        [&] { return mixerInputPage = navigable(new QSelvaneMixerInputPage(this)); },
        [&] { return mixerOutput1Page = navigable(new QSelvaneMixerOutput1Page(this)); },
        [&] { return mixerOutput2Page = navigable(new QSelvaneMixerOutput2Page(this)); },
        [&] { return monitoringPage = navigable(new QSelvaneMixerMonitoring1Page(this)); },
        [&] {
            return headphone1Page = navigable(
                       new QSelvaneMixerMonitoring2Page(QSelvane::OutputHeadphone1L, this));
        },
        [&] {
            return headphone2Page = navigable(
                       new QSelvaneMixerMonitoring2Page(QSelvane::OutputHeadphone2L, this));
        },
        [&] {
            return headphone3Page = navigable(
                       new QSelvaneMixerMonitoring2Page(QSelvane::OutputHeadphone3L, this));
        },
        // The recording, folder and editor pages are reached from the home
        // page and hand over to each other, so they are heard too.
        [&] { return folderPage = navigable(new QSelvaneFolderPage(this)); },
        [&] { return recordingPage = navigable(new QSelvaneRecordingPage(this)); },
        [&] { return editorPage = navigable(new QSelvaneEditorPage(this)); },
        [&] {
            settingsPage = navigable(new QSelvaneSettingsPage(this));
            connect(settingsPage, &QSelvaneSettingsPage::menuItemChanges, this,
                    &QSelvaneWindow::menuItemChanges);
            return settingsPage;
        },
    }};
    // Only the login page shows at the start; the others build their
    // contents when first shown or first reached.
    const QSelvanePageWidget::DeferContents deferred;
    for (const Maker& make : makers)
        pageStack->addWidget(make());
}
