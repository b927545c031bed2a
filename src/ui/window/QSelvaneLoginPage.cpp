/*
 * Builds three access-level switches, each with its label, and the login button, then runs a login
 * in steps. A click on a switch checks it alone and disables it, and showing the page re-selects
 * the access level now in force. The button checks the link, asks the device for its identity and
 * firmware, and reads the device's passwords through the settings page. For a level without a
 * password it succeeds at once; otherwise it opens a password keyboard, and closing that keyboard
 * finishes the check. succeed is the one place here that sets the access level and moves the
 * window to the main page.
 */
#include "QSelvaneLoginPage.h"

#include "CCom.h"
#include "QSelvane.h"
#include "QSelvaneButton.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneStatusBar.h"
#include "QSelvaneSwitch.h"
#include "QSelvaneVirtual.h"
#include "QSelvaneWindow.h"
#include "RpcParams.h"
#include "TComRpcHelper.h"

#include <QLabel>
#include <QShowEvent>

namespace {

constexpr int FontPixels = 34;
// Dynamic property on the password keyboard that carries the requested level, so keyboardClosed
// knows which password to compare against.
const char* const LevelProperty = "vkb_accessLevel";

// One access level's row: its switch and its label.
struct LevelRow
{
    const char* name;
    const char* title;
    QRect switchRect;
    QRect labelRect;
};

// Read by index in buildUi, so the order must match its switches array: operator, expert,
// administrator. Each label starts 18 px right of its switch (550 + 72 = 622, label at 640).
const LevelRow levelRows[] = {
    {"operatorSwitch",
     QT_TRANSLATE_NOOP("QSelvaneLoginPage", "Operator"),
     {550, 170, 72, 50},
     {640, 172, 240, 44}},
    {"expertSwitch",
     QT_TRANSLATE_NOOP("QSelvaneLoginPage", "Expert"),
     {550, 250, 72, 50},
     {640, 252, 240, 44}},
    {"administratorSwitch",
     QT_TRANSLATE_NOOP("QSelvaneLoginPage", "Administrator"),
     {550, 330, 72, 50},
     {640, 332, 240, 44}},
};
const QRect loginButtonRect(505, 420, 160, 90);

// The palette comes in by value, so the caller's palette is left as it was; both brushes are set
// for every colour group.
QPalette solidPalette(QPalette base, const QColor& window, const QColor& text)
{
    base.setBrush(QPalette::All, QPalette::Window, QBrush(window, Qt::SolidPattern));
    base.setBrush(QPalette::All, QPalette::WindowText, QBrush(text, Qt::SolidPattern));
    return base;
}

// A login never starts, or finishes after the keyboard, unless the facade reports the connected
// state.
bool isConnected()
{
    return zel::CCom::instance()->connectionState() == RpcConnection::ConnectedState;
}

} // namespace

QSelvaneLoginPage::QSelvaneLoginPage(QWidget* parent)
    : QWidget(parent), window(qobject_cast<QSelvaneWindow*>(parent))
{
    buildUi();
}

QSelvaneLoginPage::~QSelvaneLoginPage() = default;

void QSelvaneLoginPage::buildUi()
{
    const QPalette labelPalette = solidPalette(palette(), QColor(50, 50, 50), Qt::white);
    const QPalette buttonPalette = solidPalette(palette(), Qt::white, Qt::black);
    QFont bigFont = font();
    bigFont.setPixelSize(FontPixels);

    // Addresses of the three member fields, so the loop can store each new switch in its field.
    QSelvaneSwitch** switches[] = {&operatorSwitch, &expertSwitch, &administratorSwitch};
    for (int level = 0; level < 3; ++level) {
        const LevelRow& row = levelRows[level];
        auto* levelSwitch = new QSelvaneSwitch(this);
        levelSwitch->setObjectName(QLatin1String(row.name));
        levelSwitch->setGeometry(row.switchRect);
        levelSwitch->setCheckable(true);
        // All three switches share one slot, which finds the clicked switch through sender().
        connect(levelSwitch, &QAbstractButton::clicked, this, &QSelvaneLoginPage::switchClicked);
        *switches[level] = levelSwitch;

        auto* label = new QLabel(tr(row.title), this);
        label->setGeometry(row.labelRect);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setPalette(labelPalette);
        label->setFont(bigFont);
    }

    loginButton = new QSelvaneButton(this);
    loginButton->setObjectName(QStringLiteral("loginButton"));
    loginButton->borderWidth = 4;
    loginButton->setGeometry(loginButtonRect);
    loginButton->setPalette(buttonPalette);
    loginButton->setFont(bigFont);
    loginButton->setText(tr("Log in"));
    connect(loginButton, &QAbstractButton::clicked, this, &QSelvaneLoginPage::buttonClicked);
}

// An unknown level gives null, and checkLevel(null) unchecks and enables all three switches.
QSelvaneSwitch* QSelvaneLoginPage::levelSwitch(int level) const
{
    switch (level) {
    case QSelvane::OperatorLevel:
        return operatorSwitch;
    case QSelvane::ExpertLevel:
        return expertSwitch;
    case QSelvane::AdministratorLevel:
        return administratorSwitch;
    default:
        return nullptr;
    }
}

// Radio behaviour: the chosen switch cannot be clicked off.
void QSelvaneLoginPage::checkLevel(QSelvaneSwitch* chosen)
{
    // The chosen switch is disabled, so a second click cannot uncheck it; the other two stay
    // clickable.
    for (QSelvaneSwitch* each : {operatorSwitch, expertSwitch, administratorSwitch}) {
        each->setChecked(each == chosen);
        each->setEnabled(each != chosen);
    }
}

void QSelvaneLoginPage::switchClicked()
{
    if (auto* chosen = qobject_cast<QSelvaneSwitch*>(sender()))
        checkLevel(chosen);
}

void QSelvaneLoginPage::showEvent(QShowEvent* event)
{
    // Each time the page appears, the switches follow the level in force, which drops any choice
    // left unfinished.
    checkLevel(levelSwitch(QSelvane::accessLevel));
    QWidget::showEvent(event);
}

// Checked from the highest level down; with no switch checked the result is Operator.
int QSelvaneLoginPage::chosenLevel() const
{
    if (administratorSwitch->isChecked())
        return QSelvane::AdministratorLevel;
    if (expertSwitch->isChecked())
        return QSelvane::ExpertLevel;
    return QSelvane::OperatorLevel;
}

bool QSelvaneLoginPage::checkDevice()
{
    // One request to the "general" target for the device name, version and build date.
    RpcParams request(RpcParams::ParamVerb);
    request.setValue("target", "general");
    request.addGet("device");
    request.addGet("version");
    request.addGet("builddate");
    TComRpcHelper::ValueMap values;
    TComRpcHelper::ValueMap refused;
    const int count = TComRpcHelper(zel::CCom::instance())
                          .callMapProgress(request, values, refused, IdentityTimeoutMs);
    // Fewer than three answers counts as no connection, even when some values came back.
    if (count < 3) {
        window->showMessagePopup(tr("Not connected!"), 0);
        return false;
    }
    const auto device = values.find("device");
    // Only a device that names itself "brindlemor" is accepted.
    if (device == values.end() || device->second != "brindlemor") {
        window->showMessagePopup(tr("Remote device is not\na Brindlemor!"), 0);
        return false;
    }

    const auto version = values.find("version");
    if (version == values.end() || version->second.empty()) {
        // A missing or empty version does not stop the login: the firmware is noted as unknown and
        // the update check is skipped.
        QSelvane::firmwareVersion = QSelvane::UnknownFirmwareVersion;
        return true;
    }
    QSelvane::firmwareVersion = dottedVersion(version->second);
    // The mask drops the lowest byte before comparing, so 0x010104 and 0x010105 both become
    // 0x010100 and raise no notice.
    const unsigned theirs = unsigned(QSelvane::firmwareVersion) & 0xFFFF00u;
    const unsigned ours = unsigned(dottedVersion(ApplicationVersion)) & 0xFFFF00u;
    // The notice does not stop the login; true is returned either way.
    if (theirs > ours)
        window->showMessagePopup(
            tr("Newer firmware detected on this\nunit (Version %1)\n\nAn update of the \"My "
               "Brindlemor\" application is recommended to access all the features of the device")
                .arg(toQString(version->second)),
            0);
    return true;
}

void QSelvaneLoginPage::buttonClicked()
{
    // Without a window (the parent was not a QSelvaneWindow) the button does nothing.
    if (!window)
        return;
    if (!isConnected()) {
        window->showMessagePopup(tr("Not connected!"), 0);
        return;
    }
    if (!checkDevice())
        return;
    const int level = chosenLevel();
    // Never log in on passwords the connected device did not give.
    if (!window->settingsPage->readPasswords()) {
        window->showMessagePopup(tr("Cannot read the passwords of the device!"), 0);
        return;
    }
    // An empty password for the chosen level logs in without a prompt.
    if (window->settingsPage->password(level).isEmpty()) {
        succeed(level);
        return;
    }
    auto* keyboard = new QSelvaneVirtual(1, this);
    keyboard->label.setText(tr("Enter Password"));
    keyboard->lineEdit.clear();
    keyboard->lineEdit.setEchoMode(QLineEdit::Password);
    // The level travels with the keyboard, not in a field of the page, so each keyboard carries
    // the level it was opened for.
    keyboard->setProperty(LevelProperty, level);
    connect(keyboard, &QSelvanePopup::popupClosed, this, &QSelvaneLoginPage::keyboardClosed);
    keyboard->showCentredOver(this);
}

void QSelvaneLoginPage::keyboardClosed()
{
    auto* keyboard = qobject_cast<QSelvaneVirtual*>(sender());
    // Any result other than 0 is taken as a cancel and ends the login without a message.
    if (!keyboard || keyboard->result != 0 || !window)
        return;
    keyboard->hide();
    const int level = keyboard->property(LevelProperty).toInt();
    // The link may have dropped (and come back) while the keyboard was open:
    // the passwords then describe no connected device.
    if (!isConnected()) {
        window->showMessagePopup(tr("Not connected!"), 0);
        return;
    }
    // The passwords are not read again; the login goes on only while the settings page still
    // reports them as known.
    if (!window->settingsPage->passwordsKnown()) {
        window->showMessagePopup(tr("Cannot read the passwords of the device!"), 0);
        return;
    }
    // An exact string match against the stored password of that level.
    if (keyboard->lineEdit.text() != window->settingsPage->password(level)) {
        window->showMessagePopup(tr("Wrong password!"), 0);
        return;
    }
    succeed(level);
}

// Both the no-password route and the keyboard route end here; the access level is written before
// the page switch and loginCompleted.
void QSelvaneLoginPage::succeed(int level)
{
    QSelvane::accessLevel = level;
    window->pageActivated(QSelvane::PageMain);
    window->statusBar->show();
    window->loginCompleted();
}
