// The folder page's widgets, built from the tables below, and what the page
// does each time it is shown.
#include "QSelvaneFolderPage.h"

#include "CCom.h"
#include "QSelvaneButton.h"
#include "QSelvaneColours.h"
#include "QSelvaneImages.h"
#include "QSelvaneMessage.h"
#include "RecordLimitMessage.h"
#include "TComRpcHelper.h"
#include "TRecordSession.h"

#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QRect>
#include <QScrollBar>
#include <QTimer>

namespace {

// The page's font sizes in pixels.
constexpr int CaptionPixels = 20;
// Titles use 30 px and captions 20 px; buildLabels picks one of these per row through its pixels
// column.
constexpr int TitlePixels = 30;
// Used for the rows of both lists and for the recording notice.
constexpr int ListPixels = 34;
// Applied to both combos in buildCombos.
constexpr int ComboPixels = 26;

// The device's screen, for a notice whose page has no parent to cover.
constexpr int ScreenWidth = 1280;
// setupUi sizes the recording notice to 1280 by 720 only when the page has no parent widget;
// otherwise it takes the parent's size.
constexpr int ScreenHeight = 720;

// Window colour of every label and of the recording notice, behind white text.
const QColor DarkGrey(50, 50, 50);

// Style sheet set on both lists in buildLists.
const char* const ListStyle = "background-color: #303030;color:#ffffff;";
// Style sheet for the vertical scroll bar that buildLists gives each list, replacing the list's
// own bar.
const char* const ScrollBarStyle =
    "QScrollBar:vertical {border: 2px solid grey;background: black;width: 15px;margin: 22px 0 "
    "22px 0;}"
    "QScrollBar::handle:vertical {background: #00A0E6;min-height: 20px;}"
    "QScrollBar::add-line:vertical {border: 2px solid grey;background: black;height: "
    "20px;subcontrol-position: bottom;\tsubcontrol-origin: margin;}"
    "QScrollBar::sub-line:vertical {border: 2px solid grey;background: black;height: "
    "20px;subcontrol-position: top;\tsubcontrol-origin: margin;}"
    "QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical {border: none;width: "
    "0px;height: 0px;background: black;}"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {background: none;}";

// Shown across the whole page by showEvent while the session state is RecordStart.
const char* const RecordingNoticeText = "Can not use playback module when recording";

// Returns a copy of base with only its pixel size changed, so the family and other attributes stay
// those of the page's font; for example, sizedFont(font(), ListPixels) gives the page font at 34
// px.
QFont sizedFont(const QFont& base, int pixels)
{
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

} // namespace

// ---- Widgets ------------------------------------------------------------------
//
// The page's geometry, texts and images, one row per widget. Buttons and lists
// lie in the content frame, labels, combos, the recording notice and the home
// button on the page, above everything in the frame.

void QSelvaneFolderPage::buildButtons()
{
    using Page = QSelvaneFolderPage;
    // One button per row: field points at the page member that receives the new button, so the
    // table both builds the widget and fills the member.
    struct Row
    {
        QSelvaneButton* Page::*field;
        const char* name;
        QRect geometry;
        const char* image;
        void (Page::*clicked)();
    };
    // All of these go into contentFrame; x runs from 20 on the left side to 1160 on the right, and
    // the bottom row sits at y 548.
    static const Row rows[] = {
        {&Page::takePlayButton,
         "takePlayButton",
         {20, 40, 90, 90},
         ":images/play-grey.png",
         &Page::slot_onClicked_btn_LeftPlayPause},
        {&Page::takeStopButton,
         "takeStopButton",
         {20, 160, 90, 90},
         ":images/stop-grey.png",
         &Page::slot_onClicked_btn_LeftStop},
        {&Page::editWavButton,
         "editWavButton",
         {20, 280, 90, 90},
         ":images/waves-disable.png",
         &Page::slot_onClicked_btn_editWav},
        {&Page::editMetaButton,
         "editMetaButton",
         {20, 400, 90, 90},
         ":images/pencil-disable.png",
         &Page::slot_onClicked_btn_editMeta},
        {&Page::driveToolsButton,
         "driveToolsButton",
         {800, 65, 60, 60},
         ":images/tools_2.png",
         &Page::slot_onClicked_btn_edit_drive},
        {&Page::projectToolsButton,
         "projectToolsButton",
         {800, 155, 60, 60},
         ":images/tools_2.png",
         &Page::slot_onClicked_btn_edit_project},
        {&Page::playlistPlayButton,
         "playlistPlayButton",
         {1160, 40, 90, 90},
         ":images/play-grey.png",
         &Page::slot_onClicked_btn_RightPlayPause},
        {&Page::playlistStopButton,
         "playlistStopButton",
         {1160, 160, 90, 90},
         ":images/stop-grey.png",
         &Page::slot_onClicked_btn_RightStop},
        {&Page::nextButton,
         "nextButton",
         {1160, 280, 90, 90},
         ":images/play-next-grey.png",
         &Page::slot_onClicked_btn_RightNext},
        {&Page::previousButton,
         "previousButton",
         {1160, 400, 90, 90},
         ":images/play-prev-grey.png",
         &Page::slot_onClicked_btn_RightPrevious},
        {&Page::trashButton,
         "trashButton",
         {20, 548, 90, 90},
         ":images/trash-disable.png",
         &Page::slot_onClicked_btn_Trash},
        {&Page::shareButton,
         "shareButton",
         {140, 548, 90, 90},
         ":images/share-disable.png",
         &Page::slot_onClicked_btn_share},
        {&Page::toPlaylistButton,
         "toPlaylistButton",
         {410, 548, 90, 90},
         ":images/push-right-white.png",
         &Page::slot_onClicked_btn_goRight},
        {&Page::toTakesButton,
         "toTakesButton",
         {760, 548, 90, 90},
         ":images/push-left-white.png",
         &Page::slot_onClicked_btn_goLeft},
        {&Page::itemUpButton,
         "itemUpButton",
         {900, 548, 90, 90},
         ":images/goUp-white.png",
         &Page::slot_onClicked_btn_ItemUp},
        {&Page::itemDownButton,
         "itemDownButton",
         {1025, 548, 90, 90},
         ":images/goDw-white.png",
         &Page::slot_onClicked_btn_ItemDown},
    };
    // Built apart from the table because its parent is the page itself, not contentFrame; setupUi
    // can then raise it above the recording notice.
    static const Row home = {&Page::homeButton,
                             "homeButton",
                             {1154, 548, 120, 90},
                             ":/images/home.png",
                             &Page::homeButtonClicked};

    // Only the icon is painted: the Window brush paints nothing.
    QPalette clear = palette();
    clear.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::black, Qt::NoBrush));
    clear.setColor(QPalette::All, QPalette::WindowText, Qt::black);
    // Shared by the table rows and the home row; only the parent differs between the two calls.
    auto build = [this, &clear](const Row& row, QWidget* parent) {
        auto* button = new QSelvaneButton(parent);
        // The object name repeats the field name, so findChild can locate each button.
        button->setObjectName(QLatin1String(row.name));
        button->borderWidth = 1;
        button->cornerRadius = 0.0f;
        button->setGeometry(row.geometry);
        button->setPalette(clear);
        button->setIcon(QSelvaneImages::icon(QLatin1String(row.image)));
        // The row's slot is a pointer to a member function, connected to clicked() with this page
        // as receiver.
        connect(button, &QAbstractButton::clicked, this, row.clicked);
        // Writes the new button into the member named by the row, for example takePlayButton.
        this->*row.field = button;
    };
    for (const Row& row : rows)
        build(row, contentFrame);
    build(home, this);
}

// Builds the takes list on the left and the playlist on the right, both 275 by 450 at y 77 inside
// contentFrame.
void QSelvaneFolderPage::buildLists()
{
    struct Row
    {
        // Page member that receives the list, as in buildButtons.
        QListWidget* QSelvaneFolderPage::*field;
        const char* name;
        QRect geometry;
        void (QSelvaneFolderPage::*clicked)(QListWidgetItem*);
    };
    static const Row rows[] = {
        {&QSelvaneFolderPage::takesList,
         "takesList",
         {135, 77, 275, 450},
         &QSelvaneFolderPage::slot_onListWidget_Left_itemClicked},
        {&QSelvaneFolderPage::playlistList,
         "playlistList",
         {875, 77, 275, 450},
         &QSelvaneFolderPage::slot_onListWidget_Right_itemClicked},
    };
    // Same palette as the buttons: a Window brush with no style, so only the style sheet colours
    // show.
    QPalette clear = palette();
    clear.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::black, Qt::NoBrush));
    clear.setColor(QPalette::All, QPalette::WindowText, Qt::black);
    for (const Row& row : rows) {
        auto* list = new QListWidget(contentFrame);
        list->setObjectName(QLatin1String(row.name));
        list->setGeometry(row.geometry);
        list->setStyleSheet(QLatin1String(ListStyle));
        list->setPalette(clear);
        list->setFont(sizedFont(font(), ListPixels));
        // The bar is created with the page as its parent; setVerticalScrollBar then puts it in
        // place on the list.
        auto* bar = new QScrollBar(this);
        bar->setStyleSheet(QLatin1String(ScrollBarStyle));
        list->setVerticalScrollBar(bar);
        // Only vertical scrolling is offered; long rows are not scrolled sideways.
        list->horizontalScrollBar()->setDisabled(true);
        // itemClicked fires only for user clicks on an item, not for selection changes made in
        // code.
        connect(list, &QListWidget::itemClicked, this, row.clicked);
        this->*row.field = list;
    }
}

// Builds every text label on the page, both the fixed captions and the labels that showInfo,
// updateFreeLabel and updatePlaylistDuration later rewrite.
void QSelvaneFolderPage::buildLabels()
{
    // Right gives right alignment; Left and Wrap are both left-aligned, and Wrap also turns on
    // word wrap.
    enum Align
    {
        Left,
        Right,
        Wrap
    };
    struct Row
    {
        QLabel* QSelvaneFolderPage::*field; // null for a fixed caption
        const char* name;
        QRect geometry;
        const char* text;
        int pixels;
        Align align;
    };
    // Texts are only marked with QT_TR_NOOP here; tr() translates them when each label is built.
    static const Row rows[] = {
        {nullptr, "takesTitle", {140, 20, 180, 22}, QT_TR_NOOP("Takes"), TitlePixels, Left},
        {nullptr, "indexCaption", {140, 50, 60, 25}, QT_TR_NOOP("Index"), CaptionPixels, Left},
        {nullptr, "lengthCaption", {320, 50, 70, 25}, QT_TR_NOOP("Length"), CaptionPixels, Right},
        {nullptr, "diskTitle", {420, 20, 130, 44}, QT_TR_NOOP("Disk"), TitlePixels, Left},
        {&QSelvaneFolderPage::freeLabel,
         "freeLabel",
         {620, 20, 150, 44},
         QT_TR_NOOP("Free:"),
         CaptionPixels,
         Right},
        {&QSelvaneFolderPage::folderLabel,
         "folderLabel",
         {420, 110, 350, 44},
         QT_TR_NOOP("Folder"),
         TitlePixels,
         Left},
        {&QSelvaneFolderPage::nameLabel,
         "nameLabel",
         {420, 200, 350, 70},
         QT_TR_NOOP("Name:"),
         TitlePixels,
         Wrap},
        {&QSelvaneFolderPage::dateLabel,
         "dateLabel",
         {420, 270, 350, 44},
         QT_TR_NOOP("Date:"),
         TitlePixels,
         Left},
        {&QSelvaneFolderPage::timeLabel,
         "timeLabel",
         {420, 315, 350, 44},
         QT_TR_NOOP("Time:"),
         TitlePixels,
         Left},
        {&QSelvaneFolderPage::formatLabel,
         "formatLabel",
         {420, 360, 350, 44},
         QT_TR_NOOP("Format:"),
         TitlePixels,
         Left},
        {&QSelvaneFolderPage::marksLabel,
         "marksLabel",
         {420, 405, 350, 44},
         QT_TR_NOOP("Marks:"),
         TitlePixels,
         Left},
        {&QSelvaneFolderPage::playTimeLabel,
         "playTimeLabel",
         {420, 450, 350, 44},
         QT_TR_NOOP("Play Time:"),
         TitlePixels,
         Left},
        {nullptr, "playlistTitle", {880, 20, 180, 29}, QT_TR_NOOP("PlayList"), TitlePixels, Left},
        {&QSelvaneFolderPage::durationLabel,
         "durationLabel",
         {940, 50, 190, 25},
         QT_TR_NOOP("Duration: 00:00:00"),
         CaptionPixels,
         Right},
    };
    // Dark grey window and white text, applied to every label.
    QPalette dark = palette();
    dark.setBrush(QPalette::All, QPalette::Window, DarkGrey);
    dark.setColor(QPalette::All, QPalette::WindowText, Qt::white);
    for (const Row& row : rows) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(row.name));
        label->setGeometry(row.geometry);
        label->setPalette(dark);
        label->setFont(sizedFont(font(), row.pixels));
        // Names, dates and times are device text.
        label->setTextFormat(Qt::PlainText);
        // Both branches centre the text vertically; only a Right row is aligned to the right edge,
        // for example freeLabel and durationLabel.
        label->setAlignment(row.align == Right ? Qt::AlignRight | Qt::AlignVCenter
                                               : Qt::AlignLeft | Qt::AlignVCenter);
        // Only nameLabel is a Wrap row; its height of 70 leaves room for the line breaks that
        // wrapToWidth inserts.
        label->setWordWrap(row.align == Wrap);
        label->setText(tr(row.text));
        if (row.field)
            this->*row.field = label;
    }
}

// Drive and project combos at the same x and width as the panel labels, with y 65 and y 155,
// beside the two tools buttons.
void QSelvaneFolderPage::buildCombos()
{
    driveCombo = new QComboBox(this);
    driveCombo->setObjectName(QStringLiteral("driveCombo"));
    driveCombo->setGeometry(420, 65, 350, 44);
    projectCombo = new QComboBox(this);
    projectCombo->setObjectName(QStringLiteral("projectCombo"));
    projectCombo->setGeometry(420, 155, 350, 44);
    for (QComboBox* combo : {driveCombo, projectCombo}) {
        combo->setEditable(false);
        combo->setFont(sizedFont(font(), ComboPixels));
        // setManagementEnabled disables both combos in editor mode, and their current text must
        // stay readable while disabled.
        QSelvaneColours::setReadableWhenDisabled(combo);
    }
    // QOverload picks the int overload of currentIndexChanged, since the signal is overloaded in
    // Qt 5.
    connect(driveCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &QSelvaneFolderPage::slot_onIndexChanged_cboDrive);
    connect(projectCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &QSelvaneFolderPage::slot_onIndexChanged_cboProject);
}

// Order matters: showInfo writes to the labels, so buildLabels must run before it; and the combos
// connect their slots only after the lists exist.
void QSelvaneFolderPage::setupUi()
{
    buildButtons();
    buildLists();
    buildLabels();
    // Puts the bare captions ("Name:", "Time:", and so on) into the information panel.
    showInfo(nullptr);
    buildCombos();

    QPalette notice = palette();
    notice.setBrush(QPalette::All, QPalette::Window, DarkGrey);
    notice.setColor(QPalette::All, QPalette::WindowText, Qt::white);
    notice.setColor(QPalette::All, QPalette::Base, Qt::lightGray);
    recordingNotice = new QLabel(this);
    recordingNotice->setObjectName(QStringLiteral("recordingNotice"));
    // The notice covers the parent's whole area from the page's origin, so it hides every other
    // widget on the page.
    const QSize cover = parentWidget() ? parentWidget()->size() : QSize(ScreenWidth, ScreenHeight);
    recordingNotice->setGeometry(QRect(QPoint(0, 0), cover));
    recordingNotice->setText(QLatin1String(RecordingNoticeText));
    recordingNotice->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    recordingNotice->setPalette(notice);
    recordingNotice->setAutoFillBackground(true);
    recordingNotice->setFont(sizedFont(font(), ListPixels));
    // Stays hidden until showEvent finds the session state at RecordStart.
    recordingNotice->hide();

    // The way out stays reachable over the notice.
    homeButton->raise();
}

// ---- Construction and showing ---------------------------------------------------

QSelvaneFolderPage::QSelvaneFolderPage(QWidget* parent) : QSelvanePageWidget(parent)
{
    // Held true while initContents runs, so fillProjects, selectSessionDrive and both combo slots
    // return early on any combo change made during construction.
    fillingCombos = true;
    // The page owns the session and deletes it in the destructor.
    recordSession = new TRecordSession;
    // Hands the session the function it uses to show a record-limit notice.
    recordSession->setLimitNotice(&RecordLimitMessage::show);
    // The page never chooses the recording source: its writes must not
    // overwrite the recording page's.
    recordSession->omitSourceOnStore();
    // The session state is taken from recorderState() here and again in every showEvent, where
    // state() decides whether the recording notice shows.
    recordSession->setState(recordSession->recorderState(), false);

    // Nothing routes the time stamps here yet; the subscription is harmless
    // and a failure changes nothing on the page.
    TComRpcHelper rpc(zel::CCom::instance());
    (void)rpc.subscribe("time_stamp");

    // Cleared only after the build, so that later combo changes reach the slots.
    initContents();
    fillingCombos = false;
}

void QSelvaneFolderPage::buildContents()
{
    // Guards the combo slots while setupUi creates and connects the widgets.
    fillingCombos = true;
    setupUi();
    fillingCombos = false;
}

QSelvaneFolderPage::~QSelvaneFolderPage()
{
    // handOverTimer may still be null here, and deleting a null pointer does nothing.
    delete handOverTimer;
    delete recordSession;
}

bool QSelvaneFolderPage::editorModeOn() const
{
    // Reflects whatever the session read at its last loadEditorMode call, made in showEvent and in
    // loadTakes.
    return recordSession->editorMode() == TRecordSession::On;
}

// Also run without an event, to refresh the page in place.
void QSelvaneFolderPage::showEvent(QShowEvent*)
{
    // Re-read on every showing, so that a recording started on another page covers this one.
    recordSession->setState(recordSession->recorderState(), false);
    recordSession->loadEditorMode();
    const bool editor = editorModeOn();
    folderLabel->setText(editor ? tr("Folder: Editor Mode") : tr("Folder"));
    // In editor mode the operator cannot switch drive or project, or open the project tools.
    setManagementEnabled(!editor);

    // While recording, the page shows only the notice and returns; no list is reloaded and no icon
    // is changed.
    if (recordSession->state() == TRecordSession::RecordStart) {
        recordingNotice->show();
        return;
    }
    recordingNotice->hide();

    // Sets the inactive playlist state again on each showing.
    if (!playlistActive)
        deactivatePlaylist();
    // A playback in progress is never interrupted by a refresh.
    if (playlistPlaying || playlistPaused)
        playlistList->setFocus(Qt::OtherFocusReason);
    else if (takePlaying || takePaused)
        takesList->setFocus(Qt::OtherFocusReason);
    else
        fullRefresh();

    // Editor mode gives the playlist, transport and move buttons grey images; this runs last in
    // showEvent.
    if (editor) {
        playlistPlayButton->setIcon(QSelvaneImages::icon(QStringLiteral(":images/play-grey.png")));
        playlistStopButton->setIcon(QSelvaneImages::icon(QStringLiteral(":images/stop-grey.png")));
        toTakesButton->setIcon(QSelvaneImages::icon(QStringLiteral(":images/push-left-grey.png")));
        itemUpButton->setIcon(QSelvaneImages::icon(QStringLiteral(":images/goUp-grey.png")));
        itemDownButton->setIcon(QSelvaneImages::icon(QStringLiteral(":images/goDw-grey.png")));
        previousButton->setIcon(QSelvaneImages::icon(QStringLiteral(":images/play-prev-grey.png")));
        nextButton->setIcon(QSelvaneImages::icon(QStringLiteral(":images/play-next-grey.png")));
    }
}

// Rebuilds the whole page from the device: it clears the selection and both lists, then re-reads
// free space, configuration, drives, projects, takes and the playlist.
void QSelvaneFolderPage::fullRefresh()
{
    // No take stays selected across a refresh, because both lists are rebuilt.
    takeSelected = false;
    showInfo(nullptr);
    refreshTakeButtons();
    playlistList->clear();
    takesList->clear();
    // Free space and configuration are reloaded before the drive names are chosen from usbUsable
    // and sdUsable.
    recordSession->refreshFreeSpace();
    recordSession->loadConfig();
    fillDriveNames();

    // clear() and addItems() change the current index; with the flag set,
    // slot_onIndexChanged_cboDrive ignores those changes.
    fillingCombos = true;
    driveCombo->clear();
    driveCombo->addItems(driveNames);
    fillingCombos = false;

    // Must come after the flag is cleared, because selectSessionDrive returns early while
    // fillingCombos is true.
    selectSessionDrive();
    // Also stores the combo's drive in the session, which fillProjects and loadTakes then read.
    updateFreeLabel();
    fillProjects();
    loadTakes();

    // The playlist side becomes active only when it has rows and one of them is selected;
    // otherwise it is deactivated.
    if (playlistList->count() > 0 && !playlistList->selectedItems().isEmpty()) {
        activatePlaylist();
        playlistList->setFocus(Qt::OtherFocusReason);
    } else {
        deactivatePlaylist();
    }
    refreshPlaylistButtons();
}
