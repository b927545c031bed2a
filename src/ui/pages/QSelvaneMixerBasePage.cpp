/*
 * Shared building and navigation code of the mixer pages. Helpers place buttons, captions and
 * navigation rows on the content frame in the page font, and the navigation slots turn button
 * clicks into pageActivated requests. The headphone-mode helpers read and write the matrix option
 * through TMatrixSettings. A derived page calls buildContents here first and then builds its own
 * controls. It reads and writes routing nodes through showModelNode and applyNodeClick, which
 * share the updating flag: showModelNode sets the flag while it writes a model value into a node,
 * and applyNodeClick drops any click that arrives while the flag is set instead of sending it to
 * the model.
 */
#include "QSelvaneMixerBasePage.h"

#include "QSelvaneButton.h"
#include "QSelvaneColours.h"
#include "QSelvaneImages.h"
#include "QSelvaneMatrixNode.h"
#include "TMatrixSettings.h"

#include <QFrame>
#include <QLabel>

namespace {

// Same row and size as the navigation buttons, 40 pixels after the fourth navigation slot of the
// pages: 994 + 120 + 40 = 1154.
const QRect kHomeButton(1154, 548, 120, 90);
constexpr int NavigationY = 548;
constexpr int NavigationWidth = 120;
constexpr int NavigationHeight = 90;
constexpr int CaptionHeight = 25;
// Widens a caption by 15 pixels on each side, so a 120-wide button gets a 150-wide caption that
// starts 15 pixels to its left.
constexpr int CaptionSpill = 15;

const char* const HomeIcon = ":/images/home.png";
const char* const Aes67Icon = ":/images/output-white.png";
const char* const Aes67GreyIcon = ":/images/output-gray.png";

// Whether the page would be seen when its window is: the window's page stack
// hides every page but the current one.
bool shownInWindow(const QWidget* page, const QWidget* top)
{
    // The window itself has no parent that could hide it, so only its own hidden flag counts. For
    // a child, isVisibleTo checks every ancestor up to top, so a page inside a hidden stack page
    // gives false even when it is not hidden itself.
    return page == top ? !page->isHidden() : page->isVisibleTo(top);
}

} // namespace

QSelvaneMixerBasePage::QSelvaneMixerBasePage(QWidget* parent) : QSelvanePageWidget(parent) {}

void QSelvaneMixerBasePage::buildContents()
{
    homeButton = addButton(kHomeButton, QString::fromLatin1(HomeIcon));
    homeButton->setObjectName(QStringLiteral("homeButton"));
    connect(homeButton, &QAbstractButton::clicked, this, &QSelvaneMixerBasePage::homeButtonClicked);
}

QSelvaneMixerBasePage::~QSelvaneMixerBasePage() = default;

bool QSelvaneMixerBasePage::mixerPageCurrent() const
{
    // When this page is not the one shown, another mixer page in the same window may be, so every
    // mixer page under the window is checked and the first visible one ends the search.
    const QWidget* top = window();
    if (shownInWindow(this, top))
        return true;
    const auto pages = top->findChildren<QSelvaneMixerBasePage*>();
    for (const QSelvaneMixerBasePage* page : pages)
        if (shownInWindow(page, top))
            return true;
    return false;
}

void QSelvaneMixerBasePage::homeButtonClicked()
{
    emit pageActivated(QSelvane::PageMain);
}

void QSelvaneMixerBasePage::mixerInputClicked()
{
    emit pageActivated(QSelvane::PageMixerInput);
}

void QSelvaneMixerBasePage::mixerOutput1Clicked()
{
    emit pageActivated(QSelvane::PageMixerOutput1);
}

void QSelvaneMixerBasePage::mixerOutput2Clicked()
{
    emit pageActivated(QSelvane::PageMixerOutput2);
}

void QSelvaneMixerBasePage::headphoneClicked()
{
    // headphonePage reads the matrix option at click time, so the target follows the mode the
    // model holds at that moment.
    emit pageActivated(headphonePage());
}

QFont QSelvaneMixerBasePage::pageFont(int pixels) const
{
    // Starts from the widget's own font so family and style carry over; only the pixel size
    // changes.
    QFont copy = font();
    copy.setPixelSize(pixels);
    return copy;
}

QSelvaneButton* QSelvaneMixerBasePage::addButton(const QRect& geometry, const QString& icon,
                                                 const QColor& textColour, QWidget* parent)
{
    auto* button = new QSelvaneButton(parent ? parent : contentFrame);
    button->borderWidth = 1;
    button->cornerRadius = 0.0f;
    button->setGeometry(geometry);
    QPalette colours = palette();
    // An empty Window brush leaves the button without fill, and the text colour goes into
    // WindowText; the rest of the page palette carries over unchanged.
    colours.setBrush(QPalette::Window, QBrush());
    colours.setBrush(QPalette::WindowText, textColour);
    button->setPalette(colours);
    button->setFont(pageFont());
    // An empty icon path leaves the button text-only.
    if (!icon.isEmpty())
        button->setIcon(QSelvaneImages::icon(icon));
    return button;
}

void QSelvaneMixerBasePage::showRadioMode(QSelvaneButton* radio, bool headphoneMixer)
{
    radio->setIcon(QIcon(headphoneMixer ? QStringLiteral(":/images/switch_off.png")
                                        : QStringLiteral(":/images/switch_on.png")));
}

bool QSelvaneMixerBasePage::requestRadioMode(QSelvaneButton* radio, bool headphoneMixer)
{
    TMatrixSettings* matrix = TMatrixSettings::instance();
    // The requested mode is shown at once, and repaint paints synchronously rather than waiting
    // for the event loop, so the switch changes before setMatrixOptions with true blocks.
    showRadioMode(radio, headphoneMixer);
    radio->repaint();
    const TMatrixSettings::MatrixOpts options = matrix->matrixOpts();
    // Only the headphone-mixer bit changes; every other option bit goes back as the model holds
    // it.
    const TMatrixSettings::MatrixOpts wanted = headphoneMixer
                                                   ? options | TMatrixSettings::OptHeadphoneMixer
                                                   : options & ~TMatrixSettings::OptHeadphoneMixer;
    if (matrix->setMatrixOptions(wanted, true))
        return true;
    // On refusal the switch shows the model's current bit again, which is not necessarily the
    // opposite of the request.
    showRadioMode(radio, matrix->matrixOpts() & TMatrixSettings::OptHeadphoneMixer);
    return false;
}

QLabel* QSelvaneMixerBasePage::addLabel(const QRect& geometry, const QString& text, int pixels,
                                        Qt::Alignment alignment, const QColor& colour,
                                        QWidget* parent)
{
    auto* label = new QLabel(text, parent ? parent : contentFrame);
    // Plain text, so a caption containing markup characters is shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    label->setFont(pageFont(pixels));
    // An invalid colour, the default QColor(), keeps the inherited text colour.
    if (colour.isValid())
        QSelvaneColours::setTextColour(label, colour);
    return label;
}

QSelvaneMixerBasePage::Navigation QSelvaneMixerBasePage::addNavigation(int x, const QString& icon,
                                                                       const QString& caption,
                                                                       NavLook look)
{
    // Value-initialised, so caption stays null when no caption is added.
    Navigation navigation{};
    navigation.button = addButton(QRect(x, NavigationY, NavigationWidth, NavigationHeight), icon);
    if (look == NavLook::Disabled)
        navigation.button->setEnabled(false);
    if (caption.isEmpty())
        return navigation;
    // Placed from the button's actual geometry, centred under it. A caption
    // such as "STREAMS" is wider than the button at this size, so it may
    // spill into the gap beside the button (the buttons stand 40 pixels
    // apart) rather than lose its last letter.
    const QRect below = navigation.button->geometry();
    // Normal gets an invalid colour, which addLabel reads as "keep the page colour".
    const QColor colour = look == NavLook::Current    ? currentColour()
                          : look == NavLook::Disabled ? greyColour()
                                                      : QColor();
    // Example: a button at x 514 has geometry 514,548,120,90, and bottom() is 637, so the caption
    // lands at 499,638 with size 150×25.
    navigation.caption = addLabel(QRect(below.x() - CaptionSpill, below.bottom() + 1,
                                        below.width() + 2 * CaptionSpill, CaptionHeight),
                                  caption, 26, Qt::AlignCenter, colour);
    return navigation;
}

void QSelvaneMixerBasePage::showAes67Navigation(const Navigation& navigation, bool available)
{
    // Both members are checked for null, so a Navigation without a caption or a button can be
    // passed.
    if (navigation.caption)
        QSelvaneColours::setTextColour(navigation.caption,
                                       available ? QColor(Qt::white) : greyColour());
    if (navigation.button) {
        navigation.button->setIcon(QSelvaneImages::icon(available ? Aes67Icon : Aes67GreyIcon));
        navigation.button->setEnabled(available);
    }
}

QSelvane::Page QSelvaneMixerBasePage::headphonePage()
{
    // The headphone target is derived from the model on every call, never stored.
    const bool mixer =
        (TMatrixSettings::instance()->matrixOpts() & TMatrixSettings::OptHeadphoneMixer) != 0;
    return mixer ? QSelvane::PageHeadphone1 : QSelvane::PageMonitoring;
}

void QSelvaneMixerBasePage::showModelNode(QSelvaneMatrixNode* shown, int input, int output)
{
    if (!shown)
        return;
    // The guard restores the previous flag when it goes out of scope, so a call made inside
    // another guarded section leaves updating set.
    Updating guard(updating);
    shown->setChecked(
        TMatrixSettings::instance()->node(QSelvane::Inputs(input), QSelvane::Outputs(output)).on);
}

QSelvaneMatrixNode* QSelvaneMixerBasePage::applyNodeClick(QObject* sender, bool checked)
{
    auto* clicked = qobject_cast<QSelvaneMatrixNode*>(sender);
    // A sender that is not a matrix node gives null from qobject_cast, and the click is ignored.
    // While updating is set, the model write is skipped so that a value being shown is not sent
    // back.
    if (updating || !clicked)
        return nullptr;
    // The node's own input and output fields address the model, not its position on screen.
    TMatrixSettings::instance()->setNode(QSelvane::Inputs(clicked->input),
                                         QSelvane::Outputs(clicked->output), checked);
    return clicked;
}
