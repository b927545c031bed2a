/*
 * Constructs the device window: it marks every audio level unknown, gives the communication facade
 * the UI's identity and connects the facade, the device model, the audio model and both timers to
 * the window's slots. It then lays out a status strip above a one-at-a-time page stack that starts
 * on the login page. The destructor stops and disconnects the timers, detaches the window from the
 * three singletons and closes the facade's link. The key handlers swallow keys, and the
 * audio-model and monitoring handlers here ignore their input.
 */
#include "QSelvaneWindow.h"

#include "CCom.h"
#include "ISelvaneAudioLevels.h"
#include "QSelvaneStatusBar.h"
#include "TComAudioConnection.h"
#include "TComDataConnection.h"
#include "TMatrixSettings.h"

#include <QStackedLayout>
#include <QVBoxLayout>

QSelvaneWindow::QSelvaneWindow(QWidget* parent) : QWidget(parent)
{
    // Every meter starts at NoLevel, so no page shows a level before the device reports one.
    levels.fill(ISelvaneAudioLevels::NoLevel);
    zel::CCom::instance()->setIdentity(IdentityCategory, IdentityControllerType);
    connectModel();

    // The pages are built before they may hear from the models.
    TMatrixSettings* matrix = TMatrixSettings::instance();
    TAudioSettings* audio = TAudioSettings::instance();
    // blockSignals returns the earlier state, which is restored afterwards, so a model that was
    // already blocked stays blocked.
    const bool matrixBlocked = matrix->blockSignals(true);
    const bool audioBlocked = audio->blockSignals(true);
    buildUi();
    audio->blockSignals(audioBlocked);
    matrix->blockSignals(matrixBlocked);
}

QSelvaneWindow::~QSelvaneWindow()
{
    // Stopped and disconnected first, so no timeout can reach a slot of a window being destroyed.
    keepAliveTimer.stop();
    setupTimer.stop();
    keepAliveTimer.disconnect();
    setupTimer.disconnect();
    // The facade outlives the window; nothing it says may reach a window that
    // is going, and its link closes with the window that used it.
    zel::CCom* com = zel::CCom::instance();
    com->disconnect(this);
    TComDevice::instance()->disconnect(this);
    TAudioSettings::instance()->disconnect(this);
    com->close();
}

void QSelvaneWindow::connectModel()
{
    zel::CCom* com = zel::CCom::instance();
    connect(com, &zel::CCom::stateChanged, this, &QSelvaneWindow::stateChanged);
    connect(com, &zel::CCom::messageReceived, this, &QSelvaneWindow::messageReceived);
    connect(com, &zel::CCom::sendSyncMsgCompleted, this, &QSelvaneWindow::sendSyncMsgCompleted);

    TComDevice* device = TComDevice::instance();
    connect(device, &TComDevice::deviceStateChanged, this, &QSelvaneWindow::deviceStateChanged);
    connect(device, &TComDevice::connectionAdded, this, &QSelvaneWindow::connectionAdded);
    connect(device, &TComDevice::connectionRemoved, this, &QSelvaneWindow::connectionRemoved);
    connect(device, &TComDevice::dataConnectionStateChanged, this,
            &QSelvaneWindow::dataConnectionStateChanged);
    connect(device, &TComDevice::audioConnectionStateChanged, this,
            &QSelvaneWindow::audioConnectionStateChanged);
    connect(device, &TComDevice::audioCallStatusChanged, this,
            &QSelvaneWindow::audioCallStatusChanged);
    connect(device, &TComDevice::audioCallStatisticChanged, this,
            &QSelvaneWindow::audioCallStatisticChanged);
    connect(device, &TComDevice::audioCallRelayChanged, this,
            &QSelvaneWindow::audioCallRelayChanged);

    TAudioSettings* audio = TAudioSettings::instance();
    connect(audio, &TAudioSettings::controllerStateChanged, this,
            &QSelvaneWindow::audioControllerStateChanged);
    connect(audio, &TAudioSettings::controllerParamChanged, this,
            &QSelvaneWindow::audioControllerParamChanged);

    connect(&keepAliveTimer, &QTimer::timeout, this, &QSelvaneWindow::keepAliveEvent);
    connect(&setupTimer, &QTimer::timeout, this, &QSelvaneWindow::setupControllers);
}

void QSelvaneWindow::buildUi()
{
    setWindowFlags(Qt::FramelessWindowHint);
    setFixedSize(WindowWidth, WindowHeight);
    QFont windowFont = font();
    windowFont.setWeight(QFont::Normal);
    windowFont.setPixelSize(FontPixels);
    setFont(windowFont);

    mainLayout = new QVBoxLayout;
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    mainLayout->setAlignment(Qt::AlignTop);

    statusBar = new QSelvaneStatusBar(this);
    // Stays hidden until the login page's succeed shows it.
    statusBar->hide();
    mainLayout->addWidget(statusBar, 0);

    pageStack = new QStackedLayout;
    // StackOne shows only the current page; the others are hidden.
    pageStack->setStackingMode(QStackedLayout::StackOne);
    pageStack->setContentsMargins(0, 0, 0, 0);
    pageStack->setSpacing(0);
    createPages();
    // The stack must already hold the pages from createPages before the login index can be made
    // current.
    pageStack->setCurrentIndex(QSelvane::PageLogin);

    mainLayout->addLayout(pageStack, 1);
    setLayout(mainLayout);
}

void QSelvaneWindow::keyPressEvent(QKeyEvent* event)
{
    // Not calling the base handler leaves the event accepted, so key presses do not go on to the
    // parent widget.
    Q_UNUSED(event);
}

void QSelvaneWindow::keyReleaseEvent(QKeyEvent* event)
{
    Q_UNUSED(event);
}

void QSelvaneWindow::audioControllerStateChanged(TComController* sender)
{
    Q_UNUSED(sender);
}

void QSelvaneWindow::audioControllerParamChanged(TComController* sender,
                                                 TAudioSettings::CtlrParam parameter)
{
    Q_UNUSED(sender);
    Q_UNUSED(parameter);
}

void QSelvaneWindow::copyMonitoringClicked(qlonglong position)
{
    Q_UNUSED(position);
}
