#pragma once

#include <QWidget>

class QSelvaneButton;
class QSelvaneSwitch;
class QSelvaneWindow;
class QShowEvent;

// Page 0 of the device window, shown at start and after every drop: the
// operator picks an access level (Operator, Expert, Administrator) and logs
// in. The login checks that a Brindlemor is connected, notes its firmware
// (recommending an update of this program when the device is newer), reads
// the device's access-level passwords and, when the level has one, asks for
// it on the keyboard. Only a successful login sets the access level; a login
// never succeeds on passwords that could not be read from the connected
// device.
//
// Widgets carry object names: "operatorSwitch", "expertSwitch",
// "administratorSwitch", "loginButton".
class QSelvaneLoginPage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(QSelvaneLoginPage)

public:
    // The program's own version: a device whose major and minor version are
    // newer gets the update notice.
    static constexpr const char* ApplicationVersion = "1.01.04.0";
    static constexpr int IdentityTimeoutMs = 5000;

    // parent is the device window.
    explicit QSelvaneLoginPage(QWidget* parent);
    ~QSelvaneLoginPage() override;

    QSelvaneSwitch* levelSwitch(int level) const;
    QSelvaneButton* button() const { return loginButton; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void switchClicked();
    void buttonClicked();
    void keyboardClosed();

private:
    void buildUi();
    void checkLevel(QSelvaneSwitch* chosen);
    // The identity check; false (its message shown) when the login stops.
    bool checkDevice();
    int chosenLevel() const;
    void succeed(int level);

    QSelvaneWindow* window;
    QSelvaneSwitch* operatorSwitch = nullptr;
    QSelvaneSwitch* expertSwitch = nullptr;
    QSelvaneSwitch* administratorSwitch = nullptr;
    QSelvaneButton* loginButton = nullptr;
};
