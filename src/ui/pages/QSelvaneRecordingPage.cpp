// The recording page's widgets, what it refreshes when it is shown, and the
// selections of drive, source, project folder and file-name prefix.
#include "QSelvaneRecordingPage.h"

#include "QSelvaneButton.h"
#include "QSelvaneColours.h"
#include "QSelvaneImages.h"
#include "QSelvaneSwitch.h"
#include "QSelvaneVirtual.h"
#include "RecordLimitMessage.h"
#include "TRecordSession.h"

#include <QByteArray>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QShowEvent>
#include <QVariant>

#include <array>

namespace {

// The widget type a row builds. makeWidget switches on it, and a Notice row is built by the code
// after that switch.
enum class Kind
{
    Switch,
    Label,
    Button,
    Combo,
    Notice
};

// Widgets of the content frame and widgets of the page share coordinates (the
// frame fills the page from its corner); the difference is their stacking.
enum class Host
{
    // Content rows are parented to contentFrame and Page rows to the page itself; setupUi picks
    // the parent from this value alone.
    Content,
    Page
};

// Bit flags, combined with | in kRows and tested with & in makeWidget. A flag matters only for the
// kind named beside it, and other kinds ignore it. For example, LookOn | Locked (1 | 4 = 5) gives
// a switch with the disabled look that is unchecked and not enabled.
enum Setup : unsigned
{
    Plain = 0,
    LookOn = 1,      // switch: the disabled look
    Checked = 2,     // switch
    Locked = 4,      // switch: disabled for good
    Tr = 8,          // label: translated text
    WhiteField = 16, // label: black on white, filled, smaller font
    Rounded = 32,    // button: keeps the rounded corners
};

// One widget of the page: its kind, its parent, its geometry in that parent's coordinates, and its
// text and flags. A Notice row's geometry is ignored.
struct Row
{
    Kind kind;
    Host host;
    int x, y, width, height;
    const char* text; // a label's text, a button's image
    unsigned setup;
};

// The rows in creation order, which is also their stacking order.
enum RowId : int
{
    // Indexes both kRows and the made array in setupUi, so the enumerators must stay in step with
    // the kRows entries one for one. kRows is initialised by position: an entry missing at the end
    // would be value-initialised (a Content switch of size zero), not flagged.
    RInternalSwitch,
    RInternalLabel,
    RSdSwitch,
    RSdLabel,
    RUsbSwitch,
    RUsbLabel,
    RFtpSwitch,
    RFtpLabel,
    RFtpSettingsButton,
    RFileTitle,
    RWavSwitch,
    RWavLabel,
    RMp2Switch,
    RMp2Label,
    RMetadataButton,
    RMetadataLabel,
    RSourcesTitle,
    RStream1Label,
    RStream1Switch,
    RStream2Label,
    RStream2Switch,
    RVoiceCallLabel,
    RVoiceCallSwitch,
    RFolderLabel,
    RProjectCombo,
    RFileNameTitle,
    RFileNameLabel,
    RFileNameButton,
    RAutoSwitch,
    RAutoLabel,
    RRemainingLabel,
    RStopButton,
    RRecordButton,
    RStateLabel,
    RPlaybackNotice,
    RHomeButton,
    // Not a row: it sizes kRows and made.
    RowCount
};

// Shared by the FTP, metadata and file-name settings buttons.
const char kSettingsImage[] = ":images/settings.png";
// The first image of both the stop and the record buttons.
const char kRecGreyImage[] = ":/images/rec-grey.png";

// clang-format off
const std::array<Row, RowCount> kRows{{
    {Kind::Switch, Host::Content,   60,  50,  72,  50, nullptr, Plain},
    {Kind::Label,  Host::Content,  150,  52, 320,  44, "", Plain},
    {Kind::Switch, Host::Content,   60, 120,  72,  50, nullptr, Plain},
    {Kind::Label,  Host::Content,  150, 122, 320,  44, "", Plain},
    {Kind::Switch, Host::Content,   60, 190,  72,  50, nullptr, Plain},
    {Kind::Label,  Host::Content,  150, 192, 320,  44, "", Plain},
    {Kind::Switch, Host::Content,   60, 260,  72,  50, nullptr, LookOn | Locked},
    {Kind::Label,  Host::Content,  150, 262, 100,  44, "FTP", Plain},
    {Kind::Button, Host::Content,  250, 253,  60,  60, kSettingsImage, Plain},
    {Kind::Label,  Host::Page,     610,  50, 240,  44, QT_TR_NOOP("File"), Tr},
    {Kind::Switch, Host::Page,     560, 120,  72,  50, nullptr, Checked | LookOn | Locked},
    {Kind::Label,  Host::Page,     650, 122, 240,  44, QT_TR_NOOP("WAV"), Tr},
    {Kind::Switch, Host::Page,     560, 190,  72,  50, nullptr, LookOn | Locked},
    {Kind::Label,  Host::Page,     650, 192, 240,  44, QT_TR_NOOP("MP2"), Tr},
    {Kind::Button, Host::Content,  580, 253,  60,  60, kSettingsImage, Plain},
    {Kind::Label,  Host::Page,     650, 262, 240,  44, QT_TR_NOOP("Metadata"), Tr},
    {Kind::Label,  Host::Page,    1010,  50, 240,  44, QT_TR_NOOP("Sources"), Tr},
    {Kind::Label,  Host::Page,     960, 122, 240,  44, QT_TR_NOOP("Stream 1"), Tr},
    {Kind::Switch, Host::Page,    1140, 120,  72,  50, nullptr, Checked},
    {Kind::Label,  Host::Page,     960, 192, 240,  44, QT_TR_NOOP("Stream 2"), Tr},
    {Kind::Switch, Host::Page,    1140, 190,  72,  50, nullptr, Plain},
    {Kind::Label,  Host::Page,     960, 262, 240,  44, QT_TR_NOOP("Voice call"), Tr},
    {Kind::Switch, Host::Page,    1140, 260,  72,  50, nullptr, Plain},
    {Kind::Label,  Host::Page,      60, 360, 180,  44, QT_TR_NOOP("Folder"), Tr},
    {Kind::Combo,  Host::Page,     250, 360, 350,  44, nullptr, Plain},
    {Kind::Label,  Host::Page,      60, 430, 180,  44, QT_TR_NOOP("File name"), Tr},
    {Kind::Label,  Host::Page,     250, 430, 350,  44, QT_TR_NOOP("xXx"), Tr | WhiteField},
    {Kind::Button, Host::Content,  610, 423,  60,  60, kSettingsImage, Plain},
    {Kind::Switch, Host::Page,     730, 430,  72,  50, nullptr, LookOn | Locked},
    {Kind::Label,  Host::Page,     820, 432, 400,  44, QT_TR_NOOP("Auto recording"), Tr},
    {Kind::Label,  Host::Content,  170, 573, 350,  65, QT_TR_NOOP("Initialisation"), Tr},
    {Kind::Button, Host::Content,  520, 550, 100, 100, kRecGreyImage, Plain},
    {Kind::Button, Host::Content,  650, 550, 100, 100, kRecGreyImage, Rounded},
    {Kind::Label,  Host::Content,  760, 573, 350,  65, QT_TR_NOOP("Initialisation"), Tr},
    // Covers the page (the size of the page's parent) except the home button.
    {Kind::Notice, Host::Page,       0,   0,   0,   0, "Can not use record module during playback", Plain},
    {Kind::Button, Host::Page,    1154, 548, 120,  90, ":/images/home.png", Plain},
}};
// clang-format on

constexpr int LabelPixels = 34;
// Used by the file-name field and the project combo through looks.field, so the two neighbours
// read at one size.
constexpr int FileNamePixels = 30;

// Copies base and sets the window brush and text colour for every colour group at once, so a
// disabled widget keeps the same colours as an enabled one.
QPalette paletteOf(const QPalette& base, const QBrush& window, const QColor& text)
{
    QPalette pal = base;
    pal.setBrush(QPalette::All, QPalette::Window, window);
    pal.setColor(QPalette::All, QPalette::WindowText, text);
    return pal;
}

// A copy of base with only the pixel size changed; the family and weight of the page's font are
// kept.
QFont fontOf(const QFont& base, int pixels)
{
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

// The palettes and fonts of the page, made from its own.
struct Looks
{
    QPalette dark;   // white text: every label but the file name
    QPalette white;  // black on white: the file name
    QPalette clear;  // nothing filled: the buttons
    QPalette notice; // the playback notice
    QFont label;
    QFont field;
};

// Builds one widget for a row, parented to host so that it is deleted with it. It sets no
// geometry; setupUi does that next.
QWidget* makeWidget(const Row& row, QWidget* host, const Looks& looks)
{
    switch (row.kind) {
    case Kind::Switch: {
        auto* toggle = new QSelvaneSwitch(host);
        toggle->setCheckable(true);
        // Checkable is set before setChecked, because Qt ignores setChecked on a button that is
        // not checkable. A Locked switch is therefore still shown checked when Checked is set, as
        // the WAV row is.
        toggle->setDisabledLook((row.setup & LookOn) != 0);
        toggle->setChecked((row.setup & Checked) != 0);
        toggle->setEnabled((row.setup & Locked) == 0);
        return toggle;
    }
    case Kind::Label: {
        // Tr texts are marked with QT_TR_NOOP in kRows and looked up here in the page's
        // translation context. Other texts, such as "FTP" and the empty drive labels that
        // refreshSelections fills later, are taken as they are.
        const QString text =
            (row.setup & Tr) ? QSelvaneRecordingPage::tr(row.text) : QString::fromLatin1(row.text);
        auto* label = new QLabel(text, host);
        // Plain text, so that names containing < or & are shown literally and not as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const bool field = (row.setup & WhiteField) != 0;
        // Only the file-name field fills its own white background. Other labels draw white text
        // without filling, over whatever their host paints.
        label->setPalette(field ? looks.white : looks.dark);
        label->setAutoFillBackground(field);
        label->setFont(field ? looks.field : looks.label);
        return label;
    }
    case Kind::Button: {
        auto* button = new QSelvaneButton(host);
        button->setPalette(looks.clear);
        button->setIcon(QSelvaneImages::icon(QString::fromLatin1(row.text)));
        // Of all the rows, only the record button carries Rounded; every other button gets square
        // corners.
        button->borderWidth = 1;
        if ((row.setup & Rounded) == 0)
            button->cornerRadius = 0.0f;
        return button;
    }
    case Kind::Combo: {
        auto* combo = new QComboBox(host);
        // Not editable, so a project can only be picked from the listed items.
        combo->setEditable(false);
        // As large as the file-name field beside it: readable on a touch screen.
        combo->setFont(looks.field);
        QSelvaneColours::setReadableWhenDisabled(combo);
        return combo;
    }
    // Breaks out so that the code after the switch builds the notice; this also keeps the switch
    // complete over Kind.
    case Kind::Notice:
        break;
    }
    // Created hidden, with an untranslated text; showEvent shows it only while the recorder plays
    // or is paused.
    auto* notice = new QLabel(QString::fromLatin1(row.text), host);
    notice->setTextFormat(Qt::PlainText);
    notice->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    notice->setPalette(looks.notice);
    notice->setAutoFillBackground(true);
    notice->setFont(looks.label);
    notice->hide();
    return notice;
}

// A drive that cannot take a recording cannot be chosen: its switch shows
// the disabled look and does not toggle.
void setUpDriveSwitch(QSelvaneSwitch* drive, bool usable)
{
    // Clearing checkable first means that a later setChecked(true) on an unusable drive has no
    // effect. refreshSelections relies on this, so a configured drive that is not usable is never
    // shown chosen.
    drive->setCheckable(usable);
    drive->setDisabledLook(!usable);
    drive->setEnabled(usable);
}

QByteArray bytesOf(const std::string& text)
{
    // The raw bytes with no encoding conversion, so a combo item's data matches the device's name
    // byte for byte even when the name is not valid UTF-8.
    return QByteArray(text.data(), int(text.size()));
}

} // namespace

// The timer and session exist before the widgets are built. fillingProjects stays true across
// initContents, so that any combo index change during the build does not reach setProject.
QSelvaneRecordingPage::QSelvaneRecordingPage(QWidget* parent) : QSelvanePageWidget(parent)
{
    createRecordTimer();
    recordSession = std::make_unique<TRecordSession>();
    recordSession->setLimitNotice(&RecordLimitMessage::show);
    // Takes the recorder's current state as the page's state before anything else reads it.
    recordSession->setState(recordSession->recorderState(), false);
    fillingProjects = true;
    resetClocks();
    initContents();
    fillingProjects = false;
    stopArmed = false;
}

// Holds fillingProjects true while setupUi creates and connects the combo. It is set to false
// afterwards, whatever its value was before.
void QSelvaneRecordingPage::buildContents()
{
    fillingProjects = true;
    setupUi();
    fillingProjects = false;
}

QSelvaneRecordingPage::~QSelvaneRecordingPage() = default;

void QSelvaneRecordingPage::setupUi()
{
    // Every palette and font is derived from the page's own, so the inherited style is kept apart
    // from the colours and sizes set here.
    Looks looks;
    looks.dark = paletteOf(palette(), QColor(50, 50, 50), Qt::white);
    looks.white = paletteOf(palette(), Qt::white, Qt::black);
    // A brush with NoBrush style, so buttons paint no background of their own.
    looks.clear = paletteOf(palette(), QBrush(Qt::black, Qt::NoBrush), Qt::black);
    looks.notice = looks.dark;
    looks.notice.setBrush(QPalette::All, QPalette::Base, Qt::lightGray);
    looks.label = fontOf(font(), LabelPixels);
    looks.field = fontOf(font(), FileNamePixels);

    // Holds each built widget under its RowId until the typed members below are taken from it.
    std::array<QWidget*, RowCount> made{};
    for (int id = 0; id < RowCount; ++id) {
        const Row& row = kRows[size_t(id)];
        QWidget* host = row.host == Host::Content ? static_cast<QWidget*>(contentFrame) : this;
        QWidget* widget = makeWidget(row, host, looks);
        // The notice is placed at the page's origin and sized to its parent, or to the page itself
        // when it has no parent; the row's zero geometry is not used.
        if (row.kind == Kind::Notice)
            widget->setGeometry(
                QRect(QPoint(0, 0), parentWidget() ? parentWidget()->size() : size()));
        else
            widget->setGeometry(row.x, row.y, row.width, row.height);
        made[size_t(id)] = widget;
    }

    // These casts are valid only because each RowId passed below names a row of the matching kind.
    // Changing a row's kind in kRows means changing its cast here.
    const auto toggle = [&made](RowId id) {
        return static_cast<QSelvaneSwitch*>(made[size_t(id)]);
    };
    const auto label = [&made](RowId id) { return static_cast<QLabel*>(made[size_t(id)]); };
    const auto button = [&made](RowId id) {
        return static_cast<QSelvaneButton*>(made[size_t(id)]);
    };
    // Titles and the stream, format and auto labels are not kept as members; their hosts own them.
    internalSwitch = toggle(RInternalSwitch);
    internalLabel = label(RInternalLabel);
    sdSwitch = toggle(RSdSwitch);
    sdLabel = label(RSdLabel);
    usbSwitch = toggle(RUsbSwitch);
    usbLabel = label(RUsbLabel);
    ftpSwitch = toggle(RFtpSwitch);
    ftpLabel = label(RFtpLabel);
    ftpSettingsButton = button(RFtpSettingsButton);
    wavSwitch = toggle(RWavSwitch);
    mp2Switch = toggle(RMp2Switch);
    metadataButton = button(RMetadataButton);
    stream1Switch = toggle(RStream1Switch);
    stream2Switch = toggle(RStream2Switch);
    voiceCallSwitch = toggle(RVoiceCallSwitch);
    projectCombo = static_cast<QComboBox*>(made[RProjectCombo]);
    fileNameLabel = label(RFileNameLabel);
    fileNameButton = button(RFileNameButton);
    autoSwitch = toggle(RAutoSwitch);
    remainingLabel = label(RRemainingLabel);
    stopButton = button(RStopButton);
    recordButton = button(RRecordButton);
    stateLabel = label(RStateLabel);
    playbackNotice = label(RPlaybackNotice);
    homeButton = button(RHomeButton);
    // The drives start unchosen; the first showing sets them.
    for (QSelvaneSwitch* drive : {internalSwitch, sdSwitch, usbSwitch})
        drive->setChecked(false);
    // Raises the home button above its siblings, so the full-page notice never covers it and the
    // page can still be left during playback.
    homeButton->raise();
    // Runs only after every member pointer above has been set.
    connectWidgets();
}

// Switches and buttons connect to clicked, not toggled, so the page's own setChecked calls never
// reach these slots; only presses do.
void QSelvaneRecordingPage::connectWidgets()
{
    for (QSelvaneSwitch* drive : {internalSwitch, sdSwitch, usbSwitch})
        connect(drive, &QAbstractButton::clicked, this,
                &QSelvaneRecordingPage::slot_switchDriveClicked);
    for (QSelvaneSwitch* format : {wavSwitch, mp2Switch})
        connect(format, &QAbstractButton::clicked, this,
                &QSelvaneRecordingPage::slot_switchFormatClicked);
    for (QSelvaneSwitch* source : {stream1Switch, stream2Switch, voiceCallSwitch})
        connect(source, &QAbstractButton::clicked, this,
                &QSelvaneRecordingPage::slot_switchSourceClicked);
    connect(autoSwitch, &QAbstractButton::clicked, this,
            &QSelvaneRecordingPage::slot_switchAutoClicked);
    connect(ftpSettingsButton, &QAbstractButton::clicked, this,
            &QSelvaneRecordingPage::slot_OnFTPClicked);
    // currentIndexChanged also fires on clear, addItem and setCurrentIndex, which is why the slot
    // checks fillingProjects.
    connect(projectCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &QSelvaneRecordingPage::slot_onIndexChanged_cboProject);
    connect(fileNameButton, &QAbstractButton::clicked, this,
            &QSelvaneRecordingPage::slot_OnFilenameClicked);
    connect(stopButton, &QAbstractButton::clicked, this,
            &QSelvaneRecordingPage::slot_OnStopRecordClicked);
    connect(recordButton, &QAbstractButton::clicked, this,
            &QSelvaneRecordingPage::slot_OnStartRecordClicked);
    connect(homeButton, &QAbstractButton::clicked, this, &QSelvaneRecordingPage::homeButtonClicked);
}

// ---- Showing ------------------------------------------------------------------

void QSelvaneRecordingPage::showEvent(QShowEvent* event)
{
    QSelvanePageWidget::showEvent(event);
    TRecordSession& s = *recordSession;
    // Reads the configuration and the recorder state before deciding what the page may show.
    s.loadConfig();
    s.setState(s.recorderState(), false);
    // During playback only the notice is shown, and nothing else is refreshed or stored.
    if (s.state() == TRecordSession::PlayStart || s.state() == TRecordSession::PlayPause) {
        playbackNotice->show();
        return;
    }
    // From here on the page is refreshed only when no recording is running.
    playbackNotice->hide();
    // A recording in progress keeps what the page shows.
    if (!idle())
        return;

    showSource();
    s.refreshFreeSpace();
    s.loadConfig();
    // Enabling follows the drives' usability, which refreshFreeSpace has just measured.
    usbSwitch->setEnabled(s.usbUsable());
    sdSwitch->setEnabled(s.sdUsable());
    // The drives are set before the projects, because fillProjects lists the folders of the chosen
    // drive.
    refreshSelections();
    resetClocks();
    computeRemaining();
    refreshStatus();
    // A recording that ended on the device while the page was hidden left the
    // selections locked; the recorder is idle now, so they are free again.
    updateControls();
    fillProjects();
    // Selects the session's project, adding it to the combo when the drive's list lacks it.
    showProject();
    // Shown with a leading space and made safe for display, in the same form that applyPrefix
    // writes.
    if (!s.prefix().empty())
        fileNameLabel->setText(QLatin1Char(' ') +
                               TRecordSession::sanitizeName(QString::fromStdString(s.prefix())));
}

void QSelvaneRecordingPage::showSource()
{
    // An unknown source word leaves all three switches as they were.
    const std::string source = recordSession->source();
    if (source != TRecordSession::SourceStream1 && source != TRecordSession::SourceStream2 &&
        source != TRecordSession::SourceVoiceCall)
        return;
    stream1Switch->setChecked(source == TRecordSession::SourceStream1);
    stream2Switch->setChecked(source == TRecordSession::SourceStream2);
    voiceCallSwitch->setChecked(source == TRecordSession::SourceVoiceCall);
}

void QSelvaneRecordingPage::refreshSelections()
{
    const TRecordSession& s = *recordSession;
    // Cleared while still checkable; once setUpDriveSwitch has made it uncheckable, a later
    // setChecked(false) would be ignored.
    internalSwitch->setChecked(false);
    setUpDriveSwitch(internalSwitch, s.internalUsable());
    internalLabel->setText(TRecordSession::driveDisplayName(TRecordSession::DriveInternal) +
                           QLatin1Char(' ') + s.internalFreeText() + s.internalPercentText());
    QString usb = TRecordSession::driveDisplayName(TRecordSession::DriveUsb);
    // A negative free value shows the drive's name alone, without space figures.
    if (s.usbFree() >= 0)
        usb += QLatin1Char(' ') + s.usbFreeText() + s.usbPercentText();
    usbLabel->setText(usb);
    QString sd = TRecordSession::driveDisplayName(TRecordSession::DriveSd);
    if (s.sdFree() >= 0)
        sd += QLatin1Char(' ') + s.sdFreeText() + s.sdPercentText();
    sdLabel->setText(sd);
    setUpDriveSwitch(usbSwitch, s.usbUsable());
    setUpDriveSwitch(sdSwitch, s.sdUsable());

    // Only one switch can match the single configured drive word, and a switch made uncheckable
    // above stays unchecked.
    const std::string drive = s.drive();
    usbSwitch->setChecked(drive == TRecordSession::DriveUsb);
    sdSwitch->setChecked(drive == TRecordSession::DriveSd);
    internalSwitch->setChecked(drive == TRecordSession::DriveInternal);
    showSource();
}

// ---- Projects -----------------------------------------------------------------

// The combo shows the names made safe for display; each item keeps the
// device's own name, which is what the configuration stores and the recorder
// is sent. Filling the combo never writes back a project that did not change.
void QSelvaneRecordingPage::fillProjects()
{
    // Guards against re-entry and against filling while the widgets are being built.
    if (fillingProjects)
        return;
    TRecordSession& s = *recordSession;
    const QByteArray defaultName = bytesOf(TRecordSession::DefaultProject);
    // Held true while the combo is cleared and refilled, so the index changes this causes are not
    // stored.
    fillingProjects = true;
    projectCombo->clear();
    std::string chosen;
    // With no drive chosen, the default project is the only item.
    if (s.drive() == TRecordSession::None) {
        projectCombo->addItem(QString::fromStdString(TRecordSession::DefaultProject), defaultName);
        projectCombo->setCurrentIndex(0);
        chosen = TRecordSession::DefaultProject;
    } else {
        // The items show sanitised names but carry the raw device names as data.
        for (const std::string& name : s.listProjects(s.drive()))
            projectCombo->addItem(TRecordSession::sanitizeName(QString::fromStdString(name)),
                                  bytesOf(name));
        const int found = projectCombo->findData(bytesOf(s.project()));
        if (found >= 0) {
            projectCombo->setCurrentIndex(found);
            chosen = s.project();
        } else if (projectCombo->count() > 0) {
            projectCombo->setCurrentIndex(projectCombo->count() - 1);
            chosen = projectCombo->currentData().toByteArray().toStdString();
        } else {
            projectCombo->addItem(QString::fromStdString(TRecordSession::DefaultProject),
                                  defaultName);
            projectCombo->setCurrentIndex(0);
            chosen = TRecordSession::DefaultProject;
        }
    }
    // The flag is cleared before writing. setProject runs only when the choice differs, so a
    // refill that finds the stored project stores nothing.
    fillingProjects = false;
    if (chosen != s.project())
        s.setProject(chosen, true);
}

// An empty stored project leaves the combo as fillProjects left it.
void QSelvaneRecordingPage::showProject()
{
    const std::string project = recordSession->project();
    if (project.empty())
        return;
    fillingProjects = true;
    int index = projectCombo->findData(bytesOf(project));
    // A project not in the list is appended under its sanitised name, keeping its raw name as
    // data.
    if (index < 0) {
        projectCombo->addItem(TRecordSession::sanitizeName(QString::fromStdString(project)),
                              bytesOf(project));
        index = projectCombo->count() - 1;
    }
    projectCombo->setCurrentIndex(index);
    fillingProjects = false;
}

void QSelvaneRecordingPage::slot_onIndexChanged_cboProject(int index)
{
    // The index is -1 when the combo has just been cleared.
    if (fillingProjects || index < 0)
        return;
    // Stores the raw device name from the item data, never the displayed text.
    recordSession->setProject(projectCombo->itemData(index).toByteArray().toStdString(), true);
}

// ---- Drive, source and format -------------------------------------------------

bool QSelvaneRecordingPage::idle() const
{
    // Idle means the session's state is None; selections change only in this state.
    return recordSession->state() == TRecordSession::None;
}

void QSelvaneRecordingPage::slot_switchDriveClicked()
{
    // Presses that arrive while the recorder is busy are ignored here.
    if (idle())
        selectDrive(sender());
}

// Makes the switches show at most one chosen drive, then derives the session's drive from them.
// For example, with USB and SD both usable and USB clicked, USB ends checked and disabled, while
// internal and SD end unchecked and enabled. Clicking a drive that is not usable leaves every
// switch unchecked.
void QSelvaneRecordingPage::selectDrive(QObject* clicked)
{
    TRecordSession& s = *recordSession;
    const std::pair<QSelvaneSwitch*, bool> drives[] = {
        {internalSwitch, s.internalUsable()}, {usbSwitch, s.usbUsable()}, {sdSwitch, s.sdUsable()}};
    // Drives that are not usable keep their enabled state in this loop.
    if (s.usbUsable() || s.sdUsable()) {
        // The chosen drive cannot be clicked again; the others can.
        for (const auto& drive : drives) {
            const bool chosen = drive.second && drive.first == clicked;
            drive.first->setChecked(chosen);
            if (drive.second)
                drive.first->setEnabled(!chosen);
        }
    } else if (s.internalUsable()) {
        // The only usable drive stays chosen, whatever the click did to it.
        internalSwitch->setChecked(s.internalFree() > s.minimumFreeSpace());
    } else {
        // With no usable drive, all switches are cleared, so the drive ends as None.
        for (const auto& drive : drives)
            drive.first->setChecked(false);
    }

    // The drive is reset to None and then set from the checked switches in this order, with the
    // last checked one winning. With none checked, it stays None.
    const std::string before = s.drive();
    s.setDrive(TRecordSession::None, false);
    if (internalSwitch->isChecked())
        s.setDrive(TRecordSession::DriveInternal, false);
    if (usbSwitch->isChecked())
        s.setDrive(TRecordSession::DriveUsb, false);
    if (sdSwitch->isChecked())
        s.setDrive(TRecordSession::DriveSd, false);
    // The remaining time depends on the chosen drive's free space, so the clocks and status are
    // recomputed after storing.
    s.storeConfig();
    computeRemaining();
    loadRemainingClock();
    refreshStatus();
    // The folder list belongs to the drive: another drive has other folders.
    if (s.drive() != before)
        fillProjects();
}

void QSelvaneRecordingPage::slot_switchSourceClicked()
{
    if (idle())
        selectSource(sender());
}

// Exactly the clicked switch ends checked: clicking the one already chosen leaves it chosen. The
// source is taken from that switch and stored.
void QSelvaneRecordingPage::selectSource(QObject* clicked)
{
    if (!idle())
        return;
    const std::pair<QSelvaneSwitch*, const std::string*> sources[] = {
        {stream1Switch, &TRecordSession::SourceStream1},
        {stream2Switch, &TRecordSession::SourceStream2},
        {voiceCallSwitch, &TRecordSession::SourceVoiceCall}};
    for (const auto& source : sources)
        source.first->setChecked(source.first == clicked);
    for (const auto& source : sources)
        if (source.first->isChecked())
            recordSession->setSource(*source.second);
    recordSession->storeConfig();
}

void QSelvaneRecordingPage::slot_switchFormatClicked()
{
    if (idle())
        selectFormat(sender());
}

// The format switches are locked (the device's configuration decides the
// format); this is what they would do.
void QSelvaneRecordingPage::selectFormat(QObject* clicked)
{
    wavSwitch->setChecked(wavSwitch == clicked);
    wavSwitch->setEnabled(wavSwitch != clicked);
    mp2Switch->setChecked(mp2Switch == clicked);
    mp2Switch->setEnabled(mp2Switch != clicked);
    const std::string& format = mp2Switch->isChecked() && !wavSwitch->isChecked()
                                    ? TRecordSession::FormatMpg2
                                    : TRecordSession::FormatWav;
    recordSession->setFormat(format);
    // The remaining recording time depends on the format, so it is recomputed.
    computeRemaining();
    refreshStatus();
}

void QSelvaneRecordingPage::slot_switchAutoClicked()
{
    // Automatic recording is locked; nothing to do in any state.
    (void)recordSession->state();
}

// ---- File-name prefix ---------------------------------------------------------

void QSelvaneRecordingPage::slot_OnFilenameClicked()
{
    if (!idle())
        return;
    // Parented to the file-name button, and opened only while the recorder is idle.
    auto* keyboard = new QSelvaneVirtual(1, fileNameButton);
    keyboard->label.setText(tr("Filename prefix: "));
    // Cleared so that each opening starts with an empty entry.
    keyboard->lineEdit.clear();
    connect(keyboard, &QSelvanePopup::popupClosed, this,
            &QSelvaneRecordingPage::slot_OnFilenameClicked_closePopup);
    keyboard->showCentredOver(this);
}

void QSelvaneRecordingPage::slot_OnFilenameClicked_closePopup()
{
    const auto* keyboard = qobject_cast<const QSelvaneVirtual*>(sender());
    // Only a result of 0 with a non-empty entry is applied. Any other result, or empty text,
    // leaves the prefix as it was.
    if (!keyboard || keyboard->result != 0 || keyboard->lineEdit.text().isEmpty())
        return;
    applyPrefix(keyboard->lineEdit.text());
}

void QSelvaneRecordingPage::applyPrefix(const QString& text)
{
    // Sanitised once, so the label shows exactly what is stored, as UTF-8, in the session.
    const QString name = TRecordSession::sanitizeName(text);
    fileNameLabel->setText(QLatin1Char(' ') + name);
    recordSession->setPrefix(name.toUtf8().toStdString());
}

// ---- Page requests ------------------------------------------------------------

void QSelvaneRecordingPage::homeButtonClicked()
{
    // Asks for the main page; the receiver of pageActivated does the switching.
    emit pageActivated(QSelvane::PageMain);
}

void QSelvaneRecordingPage::slot_OnFTPClicked()
{
    // Asks for the FTP server page; the locked FTP switch itself never changes.
    emit pageActivated(QSelvane::PageFtpServer);
}
