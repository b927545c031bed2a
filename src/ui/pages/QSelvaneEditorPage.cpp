// The editor page's widgets and texts, the icon states of its buttons, the
// choice of the selected view, the show sequence, the navigation buttons and
// the page's message popup.
#include "QSelvaneEditorPage.h"

#include "QSelvaneButton.h"
#include "QSelvaneDisplayRange.h"
#include "QSelvaneImages.h"
#include "QSelvaneKnobMinimal.h"
#include "QSelvaneMessage.h"
#include "QSelvaneSwitch.h"
#include "RecordLimitMessage.h"
#include "TRecordSession.h"
#include "waveform/DrawBarGraph.h"

#include <QCoreApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QShowEvent>

namespace {

constexpr int kLabelPixels = 20;
// Window colour of every label; setFileNameText and showNoFile set it again when they change the
// text colour.
const QColor kLabelWindow(50, 50, 50);

using Page = QSelvaneEditorPage;

// The buttons, in the order they are built: geometry, first image, whether
// they keep the button's rounded corners.
struct ButtonRow
{
    const char* name;
    QRect geometry;
    const char* image;
    // False gives the button a 1-pixel border and square corners.
    bool rounded;
};

// Index i pairs each row with buttonFields[i] and buttonSlots[i] in setupUi, so all three must
// keep the same order.
const ButtonRow kButtons[] = {
    {"btn_Add", {30, 40, 90, 90}, ":images/btn_go.png", false},
    {"btn_previous", {30, 190, 90, 90}, ":images/play-prev-white.png", false},
    {"btn_Save", {30, 310, 90, 90}, ":images/save_grey.png", false},
    {"btn_Open", {1170, 40, 90, 90}, ":images/open_folder.png", false},
    {"btn_Next", {1170, 190, 90, 90}, ":images/play-next-white.png", false},
    {"btn_Trash", {1170, 310, 90, 90}, ":images/trash-disable.png", false},
    {"btn_ZoomIn", {20, 548, 90, 90}, nullptr, true},
    {"btn_ZoomOut", {120, 548, 90, 90}, nullptr, true},
    {"btn_Undo", {240, 548, 90, 90}, ":images/btn_undo_grey.png", false},
    {"btn_AddMark", {360, 548, 90, 90}, ":images/btn_mark.png", false},
    {"btn_DelMark", {480, 548, 90, 90}, ":images/btn_del_grey.png", false},
    {"btn_Play", {600, 548, 90, 90}, ":images/play-white.png", false},
    {"btn_Step", {720, 548, 90, 90}, nullptr, true},
    {"btn_Home", {1154, 548, 120, 90}, ":/images/home.png", false},
};

// The labels: geometry, alignment (0: the label's own), first text.
struct LabelRow
{
    const char* name;
    QRect geometry;
    // 0 keeps QLabel's default alignment, since setupUi skips setAlignment for it.
    int alignment;
    const char* text;
};

// The order must match labelFields in setupUi, which assigns the labels by index.
const LabelRow kLabels[] = {
    {"lbl_FileName", {140, 20, 300, 65}, Qt::AlignLeft, ""},
    {"lbl_Left", {615, 10, 20, 65}, Qt::AlignRight, "L"},
    {"lbl_Right", {715, 10, 20, 65}, Qt::AlignLeft, "R"},
    {"lbl_Index", {990, 20, 150, 65}, Qt::AlignRight, "..."},
    {"lbl_Project", {140, 210, 500, 65}, 0, "Project"},
    {"lbl_FilePosition", {600, 190, 500, 65}, 0, "00:00:000"},
    {"lbl_FileLength", {990, 210, 150, 65}, Qt::AlignRight, "00::00:000"},
    {"lbl_ProjectPosition", {585, 410, 300, 65}, 0, "00:00:00:000"},
    {"lbl_ProjectLength", {840, 430, 300, 65}, Qt::AlignRight, "00:00:00:00"},
};

const QRect kKnob(30, 430, 100, 100);
const QRect kSwitchChan(640, 0, 72, 50);
const QRect kFileView(140, 50, 1000, 150);
const QRect kProjectView(140, 270, 1000, 150);

// Edit icons per position kind of the selected view's cursor (0 plain, 1 at
// the start with content, 2 at the start without, 3 at the end, 4 on a mark).
// Kind 0's Add and DelMark depend on the selected view.
struct EditIcons
{
    // Null in kind 0's row: setEditIcons picks Add and DelMark there from fileViewSelected.
    const char* add;
    const char* addMark;
    const char* delMark;
    const char* previous;
    const char* next;
};

const EditIcons kEditIcons[] = {
    {nullptr, ":images/btn_mark.png", nullptr, ":images/play-prev-white.png",
     ":images/play-next-white.png"},
    {":images/btn_go_grey.png", ":images/btn_mark_grey.png", ":images/btn_del_grey.png",
     ":images/play-prev-grey.png", ":images/play-next-white.png"},
    {":images/btn_go_grey.png", ":images/btn_mark_grey.png", ":images/btn_del_grey.png",
     ":images/play-prev-grey.png", ":images/play-next-grey.png"},
    {":images/btn_go_grey.png", ":images/btn_mark_grey.png", ":images/btn_del_grey.png",
     ":images/play-prev-white.png", ":images/play-next-grey.png"},
    {":images/btn_go_grey.png", ":images/btn_mark_grey.png", ":images/btn_del_white.png",
     ":images/play-prev-white.png", ":images/play-next-white.png"},
};

struct ZoomRow
{
    const char* in;
    const char* out;
};

// By ZoomIcons: only in, only out, neither, both.
const ZoomRow kZoomIcons[] = {
    {":images/zoom_plus_white.png", ":images/zoom_minus_grey.png"},
    {":images/zoom_plus_grey.png", ":images/zoom_minus_white.png"},
    {":images/zoom_plus_grey.png", ":images/zoom_minus_grey.png"},
    {":images/zoom_plus_white.png", ":images/zoom_minus_white.png"},
};

// Takes the palette by value and returns the changed copy, so the widget the palette came from
// stays as it was.
QPalette withColours(QPalette pal, const QBrush& window, const QColor& text)
{
    pal.setBrush(QPalette::Window, window);
    pal.setColor(QPalette::WindowText, text);
    return pal;
}

} // namespace

// The limit notice is set on the recorder before initContents builds the page.
QSelvaneEditorPage::QSelvaneEditorPage(QWidget* parent)
    : QSelvanePageWidget(parent), recorder(std::make_unique<TRecordSession>())
{
    recorder->setLimitNotice(&RecordLimitMessage::show);
    saveTimer.setSingleShot(true);
    connect(&saveTimer, &QTimer::timeout, this, &QSelvaneEditorPage::timeoutEvent);
    initContents();
}

void QSelvaneEditorPage::buildContents()
{
    setupUi();
}

QSelvaneEditorPage::~QSelvaneEditorPage()
{
    // The play clock is stopped before members are destroyed.
    stopPlayClock();
}

const QSelvaneEditorPage::ElementList* QSelvaneEditorPage::elementList(EditProjectList list) const
{
    // Anything outside ListTracks..ListSeparators yields null rather than indexing elementLists.
    if (list < ListTracks || list > ListSeparators)
        return nullptr;
    return elementLists[std::size_t(list)].get();
}

void QSelvaneEditorPage::setupUi()
{
    const QPalette buttonPalette =
        withColours(palette(), QBrush(Qt::black, Qt::NoBrush), Qt::black);
    // buttonFields and buttonSlots run parallel to kButtons, 14 entries each.
    QSelvaneButton** buttonFields[] = {
        &btn_Add,     &btn_previous, &btn_Save,    &btn_Open,    &btn_Next, &btn_Trash, &btn_ZoomIn,
        &btn_ZoomOut, &btn_Undo,     &btn_AddMark, &btn_DelMark, &btn_Play, &btn_Step,  &btn_Home};
    void (Page::*buttonSlots[])() = {
        &Page::slot_onClicked_btn_Add,     &Page::slot_onClicked_btn_previous,
        &Page::slot_onClicked_btn_Save,    &Page::slot_onClicked_btn_Open,
        &Page::slot_onClicked_btn_Next,    &Page::slot_onClicked_btn_Trash,
        &Page::slot_onClicked_btn_ZoomIn,  &Page::slot_onClicked_btn_ZoomOut,
        &Page::slot_onClicked_btn_Undo,    &Page::slot_onClicked_btn_AddMark,
        &Page::slot_onClicked_btn_DelMark, &Page::slot_onClicked_btn_Play,
        &Page::slot_onClicked_btn_Step,    &Page::homeButtonClicked};
    // The assert counts kButtons only; a row added there also needs a field and a slot in the two
    // arrays above.
    static_assert(std::size(kButtons) == 14, "one field and one slot per button");
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        const ButtonRow& row = kButtons[i];
        auto* button = new QSelvaneButton(contentFrame);
        button->setObjectName(QLatin1String(row.name));
        button->setGeometry(row.geometry);
        button->setPalette(buttonPalette);
        if (!row.rounded) {
            button->borderWidth = 1;
            button->cornerRadius = 0.0f;
        }
        // Rows without an image are the zoom and step buttons; setZoomIcons and updateStepIcon
        // give them icons at the end of setupUi.
        if (row.image)
            setImage(button, row.image);
        connect(button, &QAbstractButton::clicked, this, buttonSlots[i]);
        *buttonFields[i] = button;
    }

    QFont labelFont = font();
    labelFont.setPixelSize(kLabelPixels);
    const QPalette labelPalette = withColours(palette(), kLabelWindow, Qt::white);
    QLabel** labelFields[] = {
        &lbl_FileName,     &lbl_Left,       &lbl_Right,           &lbl_Index,        &lbl_Project,
        &lbl_FilePosition, &lbl_FileLength, &lbl_ProjectPosition, &lbl_ProjectLength};
    // labelFields has 9 entries, one per row of kLabels, in the same order.
    for (std::size_t i = 0; i < std::size(kLabels); ++i) {
        const LabelRow& row = kLabels[i];
        auto* label = new QLabel(contentFrame);
        label->setObjectName(QLatin1String(row.name));
        label->setGeometry(row.geometry);
        label->setFont(labelFont);
        label->setTextFormat(Qt::PlainText);
        if (row.alignment != 0)
            label->setAlignment(Qt::Alignment(row.alignment));
        label->setPalette(labelPalette);
        label->setText(QLatin1String(row.text));
        *labelFields[i] = label;
    }

    knob = new QSelvaneKnobMinimal(contentFrame);
    knob->setObjectName(QStringLiteral("knob"));
    knob->setGeometry(kKnob);
    knob->setPalette(withColours(palette(), QBrush(Qt::black, Qt::SolidPattern), Qt::white));
    knob->setText(QStringLiteral("FK"));
    // The knob starts with focus so key input reaches it.
    knob->setFocus(Qt::OtherFocusReason);
    connect(knob, &QSelvaneKnob::valueChanged, this, &QSelvaneEditorPage::slot_knobChanged);

    switchChan = new QSelvaneSwitch(contentFrame);
    switchChan->setObjectName(QStringLiteral("switchChan"));
    switchChan->setGeometry(kSwitchChan);
    switchChan->setCheckable(true);
    switchChan->setDisabledLook(true);
    connect(switchChan, &QAbstractButton::clicked, this,
            &QSelvaneEditorPage::slot_switchChanClicked);

    // The views are the page's own children: they report clicks and wheel
    // turns to the page's slots by name.
    fileView = new DrawBarGraph(this);
    fileView->setObjectName(QStringLiteral("fileView"));
    fileView->setGeometry(kFileView);
    fileView->setFileMode();
    // Ids 1 and 2 are what receiveCustomMessage_ChildIsClic receives; only 1 selects the file
    // view, and any other id selects the project view.
    fileView->setViewId(1);
    projectView = new DrawBarGraph(0, this);
    projectView->setObjectName(QStringLiteral("projectView"));
    projectView->setGeometry(kProjectView);
    projectView->setProjectMode();
    projectView->markUnselected();
    projectView->setViewId(2);

    // Initial state: no file name, mono channels, both zoom icons grey, and the step icon matching
    // stepFactor.
    showNoFile();
    showMonoChannels();
    setZoomIcons(ZoomNeither);
    updateStepIcon();
}

void QSelvaneEditorPage::setImage(QSelvaneButton* button, const char* path)
{
    button->setIcon(QIcon(QSelvaneImages::pixmap(QLatin1String(path))));
}

// ---- Texts ----------------------------------------------------------------------

QString QSelvaneEditorPage::timeText(qint64 ms, bool withHours)
{
    // Negative times show as zero. With 3723456 ms, the minutes field is 62 % 60 = 2, the seconds
    // field is 3723 % 60 = 3 and the milliseconds field is 456, giving "02:03:456".
    const qint64 t = qMax<qint64>(0, ms);
    const QLatin1Char zero('0');
    const QString minutesOn = QStringLiteral("%1:%2:%3")
                                  .arg((t / 60000) % 60, 2, 10, zero)
                                  .arg((t / 1000) % 60, 2, 10, zero)
                                  .arg(t % 1000, 3, 10, zero);
    if (!withHours)
        return minutesOn;
    // The hours go on beyond a day, up to what two digits show: a project
    // list with absurd positions must not stretch the label.
    if (t > QSelvaneDisplayRange::MaxMilliseconds)
        return timeText(QSelvaneDisplayRange::MaxMilliseconds, true);
    // The hours field is not wrapped. For 3723456 ms, 3723456 / 3600000 = 1, giving
    // "01:02:03:456".
    return QStringLiteral("%1:").arg(t / 3600000, 2, 10, zero) + minutesOn;
}

void QSelvaneEditorPage::setFilePositionText(qint64 ms)
{
    lbl_FilePosition->setText(timeText(ms, false));
}

void QSelvaneEditorPage::setFileLengthText(qint64 ms)
{
    lbl_FileLength->setText(timeText(ms, false));
}

void QSelvaneEditorPage::setProjectPositionText(qint64 ms)
{
    lbl_ProjectPosition->setText(timeText(ms, true));
}

void QSelvaneEditorPage::setProjectLengthText(qint64 ms)
{
    lbl_ProjectLength->setText(timeText(ms, true));
}

void QSelvaneEditorPage::setIndexText(const QString& text)
{
    lbl_Index->setText(tr("Index ") + text);
}

void QSelvaneEditorPage::setFileNameText(const QString& text)
{
    lbl_FileName->setText(text);
    // Resets the text to white after showNoFile has turned it red.
    lbl_FileName->setPalette(withColours(lbl_FileName->palette(), kLabelWindow, Qt::white));
}

void QSelvaneEditorPage::showNoFile()
{
    lbl_FileName->setText(tr("No file selected !"));
    lbl_FileName->setPalette(withColours(lbl_FileName->palette(), kLabelWindow, Qt::red));
    // The check covers a call made before lbl_Index exists.
    if (lbl_Index)
        lbl_Index->setText(QStringLiteral("..."));
}

void QSelvaneEditorPage::showChannels(bool enabled, bool second)
{
    const QPalette pal =
        withColours(palette(), QBrush(Qt::black, Qt::SolidPattern), enabled ? Qt::white : Qt::gray);
    lbl_Left->setPalette(pal);
    lbl_Right->setPalette(pal);
    switchChan->setPalette(pal);
    switchChan->setEnabled(enabled);
    switchChan->setChecked(enabled && second);
}

// ---- Icons ----------------------------------------------------------------------

void QSelvaneEditorPage::setEditIcons(int kind)
{
    // For an out-of-range kind only previous and next are reset to white; the other edit icons
    // keep their current state.
    if (kind < 0 || kind >= int(std::size(kEditIcons))) {
        setImage(btn_previous, ":images/play-prev-white.png");
        setImage(btn_Next, ":images/play-next-white.png");
        return;
    }
    const EditIcons& icons = kEditIcons[kind];
    // Kind 0 shows Add white with DelMark grey in the file view, and the reverse in the project
    // view.
    if (kind == 0) {
        setImage(btn_Add, fileViewSelected ? ":images/btn_go.png" : ":images/btn_go_grey.png");
        setImage(btn_DelMark,
                 fileViewSelected ? ":images/btn_del_grey.png" : ":images/btn_del_white.png");
    } else {
        setImage(btn_Add, icons.add);
        setImage(btn_DelMark, icons.delMark);
    }
    setImage(btn_AddMark, icons.addMark);
    setImage(btn_previous, icons.previous);
    setImage(btn_Next, icons.next);
}

void QSelvaneEditorPage::updateFileEditIcons(qint64 ms)
{
    // While the project view is selected, the file cursor has no say and kind 0 is used.
    setEditIcons(fileViewSelected ? fileView->positionKind(ms) : 0);
}

void QSelvaneEditorPage::updateProjectEditIcons(qint64 ms)
{
    // While the file view is selected, the project cursor has no say and kind 0 is used.
    setEditIcons(fileViewSelected ? 0 : projectView->positionKind(ms));
}

void QSelvaneEditorPage::updateSelectedEditIcons()
{
    if (fileViewSelected)
        updateFileEditIcons(fileCursor);
    else
        updateProjectEditIcons(projectCursor);
}

void QSelvaneEditorPage::setZoomIcons(ZoomIcons icons)
{
    // Indexed by the ZoomIcons value, so the enum order must match kZoomIcons.
    setImage(btn_ZoomIn, kZoomIcons[icons].in);
    setImage(btn_ZoomOut, kZoomIcons[icons].out);
}

// The project view is at its highest level when its elements are.
void QSelvaneEditorPage::setZoomIconsOf(const DrawBarGraph* view, bool element)
{
    // The project view passes true and is judged by its elements' level.
    const bool highest = element ? view->isElementAtHighestLevel() : view->isAtHighestLevel();
    if (highest)
        setZoomIcons(ZoomOnlyIn);
    else if (view->isAtLowestLevel())
        setZoomIcons(ZoomOnlyOut);
    else
        setZoomIcons(ZoomBoth);
}

void QSelvaneEditorPage::updateStepIcon()
{
    // Any factor other than 4 or 16 shows the x1 icon.
    if (stepFactor == 4)
        setImage(btn_Step, ":images/btn_x4.png");
    else if (stepFactor == 16)
        setImage(btn_Step, ":images/btn_x16.png");
    else
        setImage(btn_Step, ":images/btn_x1.png");
}

// ---- Selecting a view -------------------------------------------------------------

void QSelvaneEditorPage::selectFileView()
{
    // The flag is set before setEditIcons, which reads it for kind 0.
    fileViewSelected = true;
    fileView->markSelected();
    projectView->markUnselected();
    fileView->update();
    projectView->update();
    setZoomIconsOf(fileView, false);
    // An empty file view uses kind 2, which greys every edit icon, and also greys zoom and play.
    if (fileView->trackCount() != 0) {
        setImage(btn_Play, ":images/play-white.png");
        setEditIcons(fileView->positionKind(fileCursor));
    } else {
        setEditIcons(2);
        setZoomIcons(ZoomNeither);
        setImage(btn_Play, ":images/play-grey.png");
    }
    setImage(btn_Save, ":images/save_grey.png");
    setImage(btn_Trash, ":images/trash-disable.png");
    setImage(btn_Open, ":images/open_folder.png");
    // The channel switch follows the file view's stereo state and its current channel.
    if (!fileView->isStereo())
        showMonoChannels();
    else if (fileView->isFirstChannel())
        showFirstChannel();
    else
        showSecondChannel();
}

void QSelvaneEditorPage::selectProjectView()
{
    // The flag is set first for the same reason as in selectFileView.
    fileViewSelected = false;
    fileView->markUnselected();
    projectView->markSelected();
    fileView->update();
    projectView->update();
    setZoomIconsOf(projectView, true);
    if (projectView->elementCount() != 0) {
        setImage(btn_Play, ":images/play-white.png");
        setImage(btn_Trash, ":images/trash.png");
        setEditIcons(projectView->positionKind(projectCursor));
    } else {
        setEditIcons(2);
        setZoomIcons(ZoomNeither);
        setImage(btn_Play, ":images/play-grey.png");
    }
    updateSaveButton();
    setImage(btn_Add, ":images/btn_go_grey.png");
    setImage(btn_Open, ":images/open_folder_grey.png");
    // The channel switch only applies to the file view.
    switchChan->setEnabled(false);
}

void QSelvaneEditorPage::receiveCustomMessage_ChildIsClic(int viewId)
{
    // A click on either view stops playback first.
    if (devicePlaying)
        haltPlayback();
    // Only a change of view reselects; clicking the view that is already selected just keeps it.
    if (viewId == 1) {
        if (!fileViewSelected)
            selectFileView();
    } else if (fileViewSelected) {
        selectProjectView();
    }
    // Focus goes back to the knob, since the click on the view may have taken it.
    knob->setFocus(Qt::OtherFocusReason);
}

// ---- Showing and leaving -----------------------------------------------------------

// A show by the window system (the desktop window restored) is no visit to
// the page: it would offer the projects again.
void QSelvaneEditorPage::showEvent(QShowEvent* event)
{
    QSelvanePageWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // Paired with disableKeyStepping in homeButtonClicked.
    knob->enableKeyStepping();
    knob->setFocus(Qt::OtherFocusReason);
    updateSelectedEditIcons();
    setViewFolders();
    openSource(false);
    // Recomputed after openSource, using the cursors as they stand then.
    updateSelectedEditIcons();
    updatePlayIcon();
}

void QSelvaneEditorPage::setViewFolders()
{
    // Both views are given the same playback folder.
    const Folder where = refreshFolder();
    const std::string folder =
        TComDevice::instance()->getPlaybackFullPath(where.drive.c_str(), where.project.c_str(), "");
    fileView->setFolder(folder);
    projectView->setFolder(folder);
}

void QSelvaneEditorPage::homeButtonClicked()
{
    if (devicePlaying)
        haltPlayback();
    knob->disableKeyStepping();
    // Stores Off on the way home, where slot_onClicked_btn_Open stores On on the way to the folder
    // page.
    TRecordSession::storeEditorMode(TRecordSession::Off);
    emit pageActivated(QSelvane::PageMain);
}

void QSelvaneEditorPage::slot_onClicked_btn_Open()
{
    // Open only acts while the file view is selected, matching the grey Open icon shown in the
    // project view.
    if (!fileViewSelected)
        return;
    TRecordSession::storeEditorMode(TRecordSession::On);
    emit pageActivated(QSelvane::PageFolder);
}

void QSelvaneEditorPage::slot_onClicked_DBGCliked() {}

void QSelvaneEditorPage::slot_onClicked_btn_Undo() {}

// ---- Messages ---------------------------------------------------------------------

void QSelvaneEditorPage::showMessage(const QString& text, int milliseconds)
{
    // While a message popup is open, it is reused: only its text and duration change, and no
    // second popup opens.
    if (message) {
        message->duration = milliseconds;
        message->setText(text);
        return;
    }
    message = new QSelvaneMessage(text, QSelvaneMessage::NoButton, this);
    connect(message, &QSelvanePopup::popupClosed, this, &QSelvaneEditorPage::messagePopupClosed);
    message->duration = milliseconds;
    message->showCentredOver(this);
    // Painted before the caller's next request, which blocks.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

void QSelvaneEditorPage::messagePopupClosed()
{
    // Only the closing of the current popup clears the pointer, so a late signal from an older
    // popup leaves a newer one tracked.
    if (sender() == message)
        message = nullptr;
}
