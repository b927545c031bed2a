#pragma once

#include "Configuration.h"
#include "ConfigurationFolders.h"
#include "RpcConnection.h"
#include "VastrelDiscovery.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <optional>

class CLogFile;
class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QMessageBox;
class QScrollArea;
class QSelvaneButton;
class QSelvaneVirtual;
class QSelvaneWindow;
class QStatusBar;
class QWidget;

// The application's only top-level window: the device window in its upper
// part, the desktop menu (browse, connect, recent, manage devices, about), the
// connection state in its status bar and, after a login, a bottom bar with the
// message button and the device's name. It holds the configuration and the
// log file for the whole run.
class Brindlemor : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY(Brindlemor)

public:
    // The configuration file and the logs directory are kept where
    // ConfigurationFolders::forThisProgram puts them.
    explicit Brindlemor(QWidget* parent = nullptr);
    // The same with the configuration file and the logs directory in
    // `directory`, so that tests and tools never touch the program's own.
    explicit Brindlemor(const QString& directory, QWidget* parent = nullptr);
    explicit Brindlemor(const ConfigurationFolders& folders, QWidget* parent = nullptr);
    ~Brindlemor() override;

    // Starts the minute timer and enables the device menu entries.
    bool start();

    // From now on the window fits the free area of the screen it stands on,
    // again whenever it moves to another screen or that area changes. The
    // program asks for this; tests and tools keep the window at its size.
    void keepWithinScreen();
    // Fits the whole window, frame excluded, into `room`: at its fixed size
    // when that fits, else as large as fits with the content scrollable so
    // every part of it stays reachable.
    void fitInto(const QSize& room);

    // Where "Browse..." asks for devices and listens for their answers: the
    // host's own networks unless set. Tests and tools point it at loopback.
    void setDiscoveryEndpoints(const VastrelDiscovery::Endpoints& endpoints);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private slots:
    void activateLoginPage();
    void stateChanged(RpcConnection::ConnectionState state);
    void busyStateChanged(bool busy);
    void browseDevices();
    void connectDevice();
    void connectRecent();
    void updateRecent();
    void manageDevices();
    void aboutClicked();
    void loginClicked(const QString& name);
    void messageClicked();
    void keyboardClosed();
    void timerEvent();

private:
    // The minute timer's slot above carries the name; QObject's own timer
    // hook stays as it is.
    using QMainWindow::timerEvent;
    friend void messageHandler(QtMsgType, const QMessageLogContext&, const QString&);

    void setupLook();
    void setupForm();
    void setupMenus();
    void setupBody();
    void setupBottomBar();
    void fitToScreen();
    void connectSignals();
    void openConfigurationAndLog();
    // Writes the configuration; a file that cannot be written is said so,
    // naming it, since the lists shown would otherwise be lost unseen.
    bool saveConfiguration();
    void reportSaveFailure();

    // The connect paths end here: checks what the link will be given, opens
    // it and, once it is on its way, shows it. The device is recorded when
    // the link connects.
    void openDevice(const QString& address, qint64 port, qint64 datagramPort);
    void openKnownDevice(const KnownDevice& device);
    void connectionStarted();
    void recordConnectedDevice();
    void disconnectDevice();

    // The designer form's objects.
    QWidget* centralwidget = nullptr;
    QMenuBar* menubar = nullptr;
    QStatusBar* statusbar = nullptr;
    // Around the central widget only while the screen is too small for the
    // window.
    QScrollArea* scrollArea = nullptr;
    bool fitsScreen = false;
    QMetaObject::Connection screenArea;

    QSelvaneWindow* deviceWindow = nullptr;
    QWidget* bottomBar = nullptr;
    // On the bottom bar; its picture is read when the bar first shows.
    QSelvaneButton* messageButton = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* deviceNameLabel = nullptr;
    QAction* browseAction = nullptr;
    QAction* connectAction = nullptr;
    QAction* manageAction = nullptr;
    QMenu* recentMenu = nullptr;
    QAction* aboutAction = nullptr;
    // Before the configuration, which is bound to its file.
    ConfigurationFolders folders;
    Configuration configuration;
    // The one save failure on screen; another failure while it shows adds none.
    QPointer<QMessageBox> saveFailureBox;
    // The keyboard of a message for the device, while it is open.
    QPointer<QSelvaneVirtual> messageKeyboard;
    std::optional<VastrelDiscovery::Endpoints> discoveryEndpoints;
    // The device of the attempt in progress until its link connects; dropped
    // when the link is closed first.
    std::optional<RecentDevice> unrecordedDevice;
    QTimer timer;
    CLogFile* logFile = nullptr;
};

// The main window while it lives; null before its constructor has finished
// and from early in its destructor on. The message handler reaches the log
// file only through it.
extern Brindlemor* mainWindow;
