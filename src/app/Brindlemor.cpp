#include "Brindlemor.h"

#include "BrindlemorDialog.h"
#include "CCom.h"
#include "CLogFile.h"
#include "DialogFont.h"
#include "QSelvane.h"
#include "QSelvaneButton.h"
#include "QSelvaneVirtual.h"
#include "QSelvaneWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWindow>

Brindlemor* mainWindow = nullptr;

namespace {

const char kProgramName[] = "MyBrindlemorLE";
const int kTimerIntervalMs = 60000;
// The device's own screen with the desktop's menu and status lines.
const QSize kWindowSize(1280, 855);

// Widgets that fill their whole area with the window's colour anyway say so:
// Qt then paints nothing behind them, which a transparent child of a large
// window costs on every repaint.
void fillsItself(QWidget* widget)
{
    widget->setAutoFillBackground(true);
}

// A horizontal rule in the window's foreground colour. The style would draw
// its 1280 pixels as a stroked line, which costs as much as painting the
// whole window; the same row is filled as a rectangle instead.
class HorizontalLine : public QFrame
{
public:
    explicit HorizontalLine(QWidget* parent) : QFrame(parent)
    {
        setFrameStyle(QFrame::HLine | QFrame::Plain);
        fillsItself(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int width = lineWidth();
        painter.fillRect(QRect(0, (height() - width) / 2, this->width(), width),
                         palette().brush(foregroundRole()));
    }
};

QFrame* horizontalLine(QWidget* parent)
{
    return new HorizontalLine(parent);
}

// The menu bar's style, but for the stretch right of the entries: the
// style fills it with the window colour and underlines it in a shade of that
// colour, a line that it draws pixel by pixel through the clip that leaves
// out the entries, costing as much as the rest of the bar. On a black bar
// every shade is black: the fill alone draws the same pixels.
class MenuBarStyle : public QProxyStyle
{
public:
    MenuBarStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuBarEmptyArea && option->palette.window() == QBrush(Qt::black)) {
            painter->fillRect(option->rect, option->palette.window());
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

void setRoleColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::All, role, colour);
    widget->setPalette(palette);
}

} // namespace

Brindlemor::Brindlemor(QWidget* parent) : Brindlemor(ConfigurationFolders::forThisProgram(), parent)
{
}

Brindlemor::Brindlemor(const QString& directory, QWidget* parent)
    : Brindlemor(ConfigurationFolders::beside(directory), parent)
{
}

Brindlemor::Brindlemor(const ConfigurationFolders& folders, QWidget* parent)
    : QMainWindow(parent), folders(folders), configuration(folders.configurationFile), timer(this)
{
    setupLook();
    setupForm();
    setupMenus();
    setupBody();
    connectSignals();
    openConfigurationAndLog();
    // Last: from here on log lines reach the file.
    mainWindow = this;
}

Brindlemor::~Brindlemor()
{
    timer.stop();
    // Nothing the device window or the facade says may reach a window that is
    // going away: the device window closes the link as it dies, and that must
    // notify nobody.
    deviceWindow->disconnect();
    zel::CCom::instance()->disconnect();
    timer.disconnect();
    if (mainWindow == this)
        mainWindow = nullptr;
    delete logFile;
    logFile = nullptr;
    // The device window dies with the children below; nobody may post to it.
    if (QSelvane::window == deviceWindow)
        QSelvane::window = nullptr;
}

// Size, colours and font come first: given to an empty window they cost
// nothing, while every child made before would lay itself out again.
void Brindlemor::setupLook()
{
    setFixedSize(kWindowSize);

    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, QPalette::Window, Qt::black);
    palette.setBrush(QPalette::All, QPalette::WindowText, Qt::white);
    setPalette(palette);

    QFont font = this->font();
    font.setFamily(QStringLiteral("Arial"));
    font.setWeight(QFont::Bold);
    font.setPixelSize(14);
    setFont(font);
}

void Brindlemor::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Brindlemor"));
    resize(1280, 720);
    centralwidget = new QWidget(this);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    setCentralWidget(centralwidget);
    menubar = new QMenuBar(this);
    menubar->setObjectName(QStringLiteral("menubar"));
    menubar->setGeometry(QRect(0, 0, 1280, 21));
    fillsItself(menubar);
    // The menu bar writes its entries in ButtonText, which the black window
    // would otherwise leave black on black; disabled entries in the UI's grey.
    QPalette menuPalette = menubar->palette();
    menuPalette.setBrush(QPalette::Active, QPalette::ButtonText, Qt::white);
    menuPalette.setBrush(QPalette::Inactive, QPalette::ButtonText, Qt::white);
    menuPalette.setBrush(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    menubar->setPalette(menuPalette);
    // Only where the bar has the toolkit's own style anyway, not one made
    // from it.
    if (qstrcmp(QApplication::style()->metaObject()->className(), "QFusionStyle") == 0) {
        auto* style = new MenuBarStyle;
        style->setParent(menubar);
        menubar->setStyle(style);
    }
    setMenuBar(menubar);
    statusbar = new QStatusBar(this);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    setStatusBar(statusbar);
    setWindowTitle(tr("Brindlemor"));
}

void Brindlemor::setupMenus()
{
    browseAction = new QAction(tr("&Browse..."), this);
    browseAction->setObjectName(QStringLiteral("browseAction"));
    browseAction->setEnabled(false);
    connect(browseAction, &QAction::triggered, this, &Brindlemor::browseDevices);

    connectAction = new QAction(tr("&Connect..."), this);
    connectAction->setObjectName(QStringLiteral("connectAction"));
    connectAction->setEnabled(false);
    connect(connectAction, &QAction::triggered, this, &Brindlemor::connectDevice);

    recentMenu = new QMenu(tr("&Recent"), this);
    recentMenu->setObjectName(QStringLiteral("recentMenu"));
    recentMenu->setEnabled(false);
    connect(recentMenu, &QMenu::aboutToShow, this, &Brindlemor::updateRecent);

    manageAction = new QAction(tr("&Manage devices"), this);
    manageAction->setObjectName(QStringLiteral("manageAction"));
    manageAction->setEnabled(false);
    connect(manageAction, &QAction::triggered, this, &Brindlemor::manageDevices);

    aboutAction = new QAction(tr("?"), this);
    aboutAction->setObjectName(QStringLiteral("aboutAction"));
    connect(aboutAction, &QAction::triggered, this, &Brindlemor::aboutClicked);

    menubar->addAction(browseAction);
    menubar->addAction(connectAction);
    menubar->addMenu(recentMenu);
    menubar->addAction(manageAction);
    menubar->addAction(aboutAction);
}

void Brindlemor::setupBody()
{
    setWindowTitle(QStringLiteral("%1 - Version %2")
                       .arg(QLatin1String(BrindlemorDialog::kProgramTitle),
                            QLatin1String(BrindlemorDialog::kProgramVersion)));

    statusLabel = new QLabel(tr("No active connection"));
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    // "<address>" is part of the text, never a tag.
    statusLabel->setTextFormat(Qt::PlainText);
    setRoleColour(statusLabel, QPalette::WindowText, Qt::red);
    statusbar->setAutoFillBackground(true);
    statusbar->setSizeGripEnabled(false);
    statusbar->addWidget(statusLabel, 1);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop);

    deviceWindow = new QSelvaneWindow(this);
    // Only now: the device window must not find itself while it builds.
    QSelvane::window = deviceWindow;
    layout->addWidget(deviceWindow, 0);
    layout->addWidget(horizontalLine(this), 0);
    setupBottomBar();
    layout->addWidget(bottomBar, 0);
    layout->addWidget(horizontalLine(this), 1, Qt::AlignBottom);
    centralwidget->setLayout(layout);
}

void Brindlemor::setupBottomBar()
{
    bottomBar = new QWidget(this);
    bottomBar->setObjectName(QStringLiteral("bottomBar"));
    bottomBar->setFixedHeight(86);
    fillsItself(bottomBar);
    bottomBar->hide();

    messageButton = new QSelvaneButton(bottomBar);
    messageButton->setObjectName(QStringLiteral("messageButton"));
    messageButton->setGeometry(10, 10, 98, 66);
    messageButton->borderWidth = 4;
    QPalette buttonPalette = palette();
    buttonPalette.setBrush(QPalette::All, QPalette::Window, Qt::white);
    buttonPalette.setBrush(QPalette::All, QPalette::WindowText, Qt::black);
    messageButton->setPalette(buttonPalette);
    connect(messageButton, &QAbstractButton::clicked, this, &Brindlemor::messageClicked);

    deviceNameLabel = new QLabel(bottomBar);
    deviceNameLabel->setObjectName(QStringLiteral("deviceNameLabel"));
    deviceNameLabel->setGeometry(855, 0, 410, 86);
    deviceNameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The name is the device's own text: never read as markup.
    deviceNameLabel->setTextFormat(Qt::PlainText);
    deviceNameLabel->setWordWrap(true);
    deviceNameLabel->hide();
    QFont nameFont = font();
    nameFont.setPixelSize(32);
    deviceNameLabel->setFont(nameFont);
}

void Brindlemor::keepWithinScreen()
{
    if (fitsScreen)
        return;
    fitsScreen = true;
    // The native window from here on, so that its screen can be followed
    // before it first shows.
    winId();
    QWindow* window = windowHandle();
    auto followArea = [this](QScreen* screen) {
        disconnect(screenArea);
        if (screen)
            screenArea = connect(screen, &QScreen::availableGeometryChanged, this,
                                 &Brindlemor::fitToScreen);
    };
    connect(window, &QWindow::screenChanged, this, [this, followArea](QScreen* screen) {
        followArea(screen);
        fitToScreen();
    });
    followArea(window->screen());
    fitToScreen();
}

// Also on every show and move: the frame's size is known only once the
// window manager has framed the window.
void Brindlemor::fitToScreen()
{
    QWindow* window = windowHandle();
    if (!window || !window->screen())
        return;
    fitInto(window->screen()->availableGeometry().size().shrunkBy(window->frameMargins()));
}

void Brindlemor::fitInto(const QSize& room)
{
    if (room.width() >= kWindowSize.width() && room.height() >= kWindowSize.height()) {
        if (scrollArea) {
            QWidget* content = scrollArea->takeWidget();
            content->setMinimumSize(0, 0);
            content->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            content->setAutoFillBackground(false);
            // Deletes the emptied scroll area.
            setCentralWidget(content);
            scrollArea = nullptr;
        }
        setFixedSize(kWindowSize);
        return;
    }
    if (!scrollArea) {
        // Unwrapped, the window stands at its full size: its layout gives
        // the content the size it keeps while scrolled.
        layout()->activate();
        const QSize contentSize = centralwidget->size();
        scrollArea = new QScrollArea(this);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        scrollArea->setFrameShape(QFrame::NoFrame);
        // The style draws the bars' arrows in the window's white: on its
        // light buttons they would not show.
        for (QScrollBar* bar : {scrollArea->verticalScrollBar(), scrollArea->horizontalScrollBar()})
            setRoleColour(bar, QPalette::Button, QColor(127, 127, 127));
        takeCentralWidget();
        scrollArea->setWidget(centralwidget);
        centralwidget->setFixedSize(contentSize);
        setCentralWidget(scrollArea);
    }
    // Room for the bars too, so that a window short of height only does not
    // also scroll across (the rest falls to the room's bounds).
    const int barWidth = scrollArea->verticalScrollBar()->sizeHint().width();
    const int barHeight = scrollArea->horizontalScrollBar()->sizeHint().height();
    const bool down = room.height() < kWindowSize.height();
    const bool across = room.width() < kWindowSize.width() + (down ? barWidth : 0);
    const QSize wanted = kWindowSize + QSize(down ? barWidth : 0, across ? barHeight : 0);
    setFixedSize(wanted.boundedTo(room));
}

void Brindlemor::connectSignals()
{
    connect(deviceWindow, &QSelvaneWindow::loginClicked, this, &Brindlemor::loginClicked);
    zel::CCom* com = zel::CCom::instance();
    connect(com, &zel::CCom::stateChanged, this, &Brindlemor::stateChanged);
    connect(com, &zel::CCom::busyStateChanged, this, &Brindlemor::busyStateChanged);
}

void Brindlemor::openConfigurationAndLog()
{
    // A file that cannot be read leaves the defaults in place and stays
    // untouched until a later write keeps it as a backup. One that cannot be
    // written is said once the window is up.
    if (QFile::exists(configuration.filePath)) {
        configuration.readConfiguration();
    } else {
        // The user's folders may not exist yet; a failure shows in the write.
        QDir().mkpath(folders.configurationDirectory());
        if (!configuration.writeConfiguration())
            QTimer::singleShot(0, this, &Brindlemor::reportSaveFailure);
    }

    logFile = new CLogFile(QLatin1String(kProgramName));
    logFile->maxSize = configuration.logMaxBytes();
    logFile->setMaxFiles(configuration.logMaxFiles);
    // Without a log directory the program runs on, logging nothing.
    logFile->open(folders.logDirectory);
}

bool Brindlemor::saveConfiguration()
{
    if (configuration.writeConfiguration())
        return true;
    reportSaveFailure();
    return false;
}

void Brindlemor::reportSaveFailure()
{
    if (saveFailureBox)
        return;
    const QString text = tr("The configuration could not be saved to\n%1\n"
                            "Recent and known devices changed in this session are not stored.")
                             .arg(QDir::toNativeSeparators(configuration.filePath));
    saveFailureBox =
        new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    saveFailureBox->setObjectName(QStringLiteral("saveFailureBox"));
    saveFailureBox->setFont(dialogFont());
    saveFailureBox->setTextFormat(Qt::PlainText);
    saveFailureBox->setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal without blocking: a connect in progress goes on.
    saveFailureBox->open();
}

bool Brindlemor::start()
{
    connect(&timer, &QTimer::timeout, this, qOverload<>(&Brindlemor::timerEvent));
    timer.start(kTimerIntervalMs);
    connectAction->setEnabled(true);
    browseAction->setEnabled(true);
    recentMenu->setEnabled(true);
    manageAction->setEnabled(true);
    return true;
}

void Brindlemor::timerEvent() {}

void Brindlemor::stateChanged(RpcConnection::ConnectionState state)
{
    zel::CCom* com = zel::CCom::instance();
    if (state == RpcConnection::ConnectedState) {
        setRoleColour(statusLabel, QPalette::WindowText, Qt::white);
        statusLabel->setText(tr("Connected to device <%1>").arg(com->host()));
        recordConnectedDevice();
        return;
    }
    setRoleColour(statusLabel, QPalette::WindowText, Qt::red);
    // A message typed for the device that has gone is never sent to the
    // next connection, as nothing in the device window's popups is.
    if (messageKeyboard)
        messageKeyboard->cancel();
    if (!com->connection().isActive()) {
        unrecordedDevice.reset();
        statusLabel->setText(tr("No active connection"));
        return;
    }
    if (state == RpcConnection::ConnectingState)
        statusLabel->setText(tr("Connecting to device <%1>").arg(com->host()));
    else
        statusLabel->setText(tr("Not connected to device <%1>").arg(com->host()));
    // Lost while logged in: back to the login page once every receiver of
    // this change has seen it.
    if (bottomBar->isVisible())
        QTimer::singleShot(1, this, &Brindlemor::activateLoginPage);
}

void Brindlemor::activateLoginPage()
{
    if (!bottomBar->isVisible())
        return;
    bottomBar->hide();
    deviceWindow->pageActivated(QSelvane::PageLogin);
}

void Brindlemor::busyStateChanged(bool busy)
{
    setRoleColour(statusbar, QPalette::Window, busy ? Qt::red : Qt::black);
    if (busy)
        statusbar->showMessage(tr("BUSY"));
    else
        statusbar->clearMessage();
}

void Brindlemor::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (fitsScreen)
        fitToScreen();
}

void Brindlemor::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (fitsScreen)
        fitToScreen();
}

void Brindlemor::closeEvent(QCloseEvent* event)
{
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, tr("Exit application"), tr("Are you sure to exit?"),
                              QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        event->accept();
    else
        event->ignore();
}

void Brindlemor::aboutClicked()
{
    BrindlemorDialog about(folders, this);
    about.exec();
}
