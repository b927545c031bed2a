/*
 * Builds one menu row according to its kind and keeps its choice list, value text and switch or
 * wheel in step. build places the title in grid row 0, the value in row 1, an optional control
 * spanning both at the right, and a separator in row 2. Choices are looked up by id or by text,
 * and both lookups end in selectChoice. refreshControl copies the choices into the wheel's range
 * and position, and runs when the row is shown or its disabled state changes. Switch and wheel
 * changes made by the user go to the menu through tellMenu. Changes made from code do not.
 */
#include "QSelvaneMenuItem.h"

#include "QPwdLabel.h"
#include "QSelvaneColours.h"
#include "QSelvaneImages.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneMenuWidget.h"
#include "QSelvaneSwitch.h"
#include "QSelvaneWheel.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QShowEvent>

namespace {

constexpr int TitleHeight = 42;
constexpr int TitlePixels = 32;
constexpr int ValueMinimumHeight = 36;
constexpr int ValuePixels = 28;
constexpr int SwitchWidth = 72;
constexpr int SwitchHeight = 50;
constexpr int ControlSize = 72;
constexpr int WheelPixels = 22;

// The widget's own font is copied, so only its size changes.
void setPixelSize(QWidget* widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

// Creates a 72-pixel square image that scales its pixmap to fit. It is used for the Submenu and
// Action arrows.
QLabel* makeIcon(QWidget* parent, const QString& image)
{
    auto* icon = new QLabel(parent);
    icon->setFixedSize(ControlSize, ControlSize);
    icon->setScaledContents(true);
    icon->setPixmap(QSelvaneImages::pixmap(image));
    return icon;
}

} // namespace

QSelvaneMenuItem::QSelvaneMenuItem(int id, int kind, QWidget* parent)
    : QSelvaneMenuItem(id, -1, kind, parent)
{
}

// `page` is null when the parent is not a QSelvaneMenuItems. Such a row is refused by every page's
// addItem, and its changes reach no menu.
QSelvaneMenuItem::QSelvaneMenuItem(int id, int index, int kind, QWidget* parent)
    : QSelvaneMenuBase(id, parent), page(qobject_cast<QSelvaneMenuItems*>(parent)), kind(kind),
      index(index)
{
    build();
}

QSelvaneMenuItem::~QSelvaneMenuItem()
{
    // A control that loses the focus while the row goes (the wheel of a row
    // being turned) must not reach a row that is half destroyed.
    if (wheel)
        wheel->disconnect(this);
    if (switchButton)
        switchButton->disconnect(this);
}

void QSelvaneMenuItem::build()
{
    // The text column takes the spare width, and the control column keeps the control's fixed
    // size.
    gridLayout->setColumnStretch(0, 1);
    gridLayout->setColumnStretch(1, 0);

    titleLabel = new QLabel(this);
    titleLabel->setFixedHeight(TitleHeight);
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleLabel->setTextFormat(Qt::PlainText);
    setPixelSize(titleLabel, TitlePixels);
    QSelvaneColours::setTextColour(titleLabel, Qt::white);
    gridLayout->addWidget(titleLabel, 0, 0);

    // Title rows get no valueLabel. The value setters and wheel and switch handlers then return
    // early because of the null check.
    if (kind != Title) {
        const bool secret = kind == PasswordEdit || kind == MaskedNumberEdit;
        valueLabel = secret ? new QPwdLabel(this) : new QLabel(this);
        valueLabel->setMinimumHeight(ValueMinimumHeight);
        valueLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        valueLabel->setWordWrap(true);
        // Values are often the device's own texts.
        valueLabel->setTextFormat(Qt::PlainText);
        setPixelSize(valueLabel, ValuePixels);
        QSelvaneColours::setTextColour(valueLabel, QSelvaneColours::accent());
        gridLayout->addWidget(valueLabel, 1, 0);
    }

    QWidget* control = nullptr;
    if (kind == Switch) {
        // The switch is checkable, so by the time clicked reaches switchClicked it already holds
        // the new checked state.
        switchButton = new QSelvaneSwitch(this);
        switchButton->setFixedSize(SwitchWidth, SwitchHeight);
        switchButton->setCheckable(true);
        connect(switchButton, &QAbstractButton::clicked, this, &QSelvaneMenuItem::switchClicked);
        control = switchButton;
    } else if (kind == Submenu || kind == Action) {
        iconLabel = makeIcon(this, kind == Submenu ? QStringLiteral(":/images/navright.png")
                                                   : QStringLiteral(":/images/action.png"));
        control = iconLabel;
    } else if (kind == Wheel || kind == LiveWheel) {
        wheel = new QSelvaneWheel(this);
        wheel->setFixedSize(ControlSize, ControlSize);
        setPixelSize(wheel, WheelPixels);
        // valueChanged previews each step of a turn. toggled(true) marks the start of a turn and
        // toggled(false) its end, where wheelToggled commits.
        connect(wheel, &QSelvaneWheel::valueChanged, this, &QSelvaneMenuItem::wheelChanged);
        connect(wheel, &QAbstractButton::toggled, this, &QSelvaneMenuItem::wheelToggled);
        control = wheel;
    }
    if (control)
        gridLayout->addWidget(control, 0, 1, 2, 1);

    auto* separator = new QFrame(this);
    separator->setFrameStyle(QFrame::HLine | QFrame::Plain);
    // The separator goes in row 2, under both the texts and the control.
    gridLayout->addWidget(separator, 2, 0, 1, 2);
}

void QSelvaneMenuItem::setValueColour(const QColor& colour)
{
    // The call is skipped when the label already shows that colour, so repeated calls leave the
    // palette alone.
    if (valueLabel && valueLabel->palette().color(QPalette::WindowText) != colour)
        QSelvaneColours::setTextColour(valueLabel, colour);
}

void QSelvaneMenuItem::tellMenu()
{
    // Nothing is reported for a row without a page, or on a page without a menu.
    if (page && page->menu)
        page->menu->itemChanged(this);
}

void QSelvaneMenuItem::refreshSwitchText()
{
    if (!valueLabel || !switchButton)
        return;
    const bool on = switchButton->isChecked();
    // With two or more choices, off shows choice 0 and on shows choice 1, and the current choice
    // follows. For example, with {0,"Off"} and {1,"On"}, checking the switch gives index 1 and
    // "On". Any further choices are never used. With fewer than two choices, fixed texts are shown
    // and the current choice is left alone.
    if (m_choices.size() >= 2) {
        m_currentChoice = on ? 1 : 0;
        valueLabel->setText(m_choices.at(m_currentChoice).text);
    } else {
        valueLabel->setText(on ? tr("Active") : tr("Disabled"));
    }
}

void QSelvaneMenuItem::refreshControl()
{
    if (kind == Switch) {
        refreshSwitchText();
        return;
    }
    if (!wheel)
        return;
    // A row applied on release goes back to what it committed when the
    // operator turns it and then taps elsewhere; a live row has applied
    // every step already.
    wheel->revertOnFocusOut = kind == Wheel;
    // Without choices the wheel is made uncheckable, so it cannot start a turn. A disabled row
    // gets the same result through !m_disabled.
    if (m_choices.isEmpty()) {
        wheel->setCheckable(false);
    } else {
        wheel->setCheckable(!m_disabled);
        // The range is 0 to size-1; five choices give 0..4.
        wheel->setMaximum(m_choices.size() - 1);
        // The position is found from the shown text, not from m_currentChoice. If the text names
        // no choice, the wheel keeps its last value.
        const QString shown = valueLabel ? valueLabel->text() : QString();
        for (int i = 0; i < m_choices.size(); ++i) {
            if (m_choices.at(i).text == shown) {
                wheel->setValue(i);
                break;
            }
        }
    }
    wheel->update();
}

void QSelvaneMenuItem::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system. Only a show made by the program, such
    // as a page being brought in, resyncs the control.
    if (!event->spontaneous())
        refreshControl();
    QSelvaneMenuBase::showEvent(event);
}

void QSelvaneMenuItem::switchClicked()
{
    refreshSwitchText();
    // The text is refreshed first, so the menu sees the new value when itemChanged runs.
    tellMenu();
}

void QSelvaneMenuItem::wheelChanged(int value)
{
    // The wheel's range follows the choices only on a refresh; a position
    // that names no choice (the list shrank since) changes nothing.
    if (!valueLabel || value < 0 || value >= m_choices.size())
        return;
    valueLabel->setText(m_choices.at(value).text);
    // A Wheel row only previews the text here, and its current choice waits for the release. A
    // LiveWheel row commits and reports every step.
    if (kind == LiveWheel) {
        m_currentChoice = value;
        tellMenu();
    }
}

void QSelvaneMenuItem::wheelToggled(bool checked)
{
    if (!valueLabel)
        return;
    // A Wheel row's value is red while being turned and returns to the accent colour when the turn
    // ends.
    if (kind == Wheel)
        setValueColour(checked ? QColor(Qt::red) : QSelvaneColours::accent());
    // Only the end of a turn (checked false) commits.
    if (!page || checked)
        return;
    const int chosen = wheel->value();
    if (chosen < 0 || chosen >= m_choices.size())
        return;
    const int old = m_currentChoice;
    m_currentChoice = chosen;
    valueLabel->setText(m_choices.at(chosen).text);
    wheel->setValue(chosen);
    // A Wheel row reports only a changed choice. A LiveWheel row reports the release even when the
    // choice is unchanged.
    if (kind == LiveWheel || m_currentChoice != old)
        tellMenu();
}

void QSelvaneMenuItem::setDisabled(bool disabled)
{
    setValueColour(disabled ? QSelvaneColours::disabled() : QSelvaneColours::accent());
    if (disabled == m_disabled)
        return;
    m_disabled = disabled;
    // The wheel is not disabled here; refreshControl makes it uncheckable instead.
    if (switchButton)
        switchButton->setEnabled(!disabled);
    refreshControl();
}

void QSelvaneMenuItem::setChecked(bool checked)
{
    if (!switchButton)
        return;
    // setChecked does not emit clicked, so switchClicked and the menu report do not run.
    switchButton->setChecked(checked);
    refreshSwitchText();
}

void QSelvaneMenuItem::setValue(const QString& text, bool strict)
{
    if (!valueLabel)
        return;
    valueLabel->setText(text);
    // The lookup does not touch the text. A non-strict miss makes choice 0 current while the label
    // keeps the given text; a strict miss leaves no current choice.
    if (kind == Choice)
        setCurrentChoiceText(text, false, strict);
}

void QSelvaneMenuItem::setValue(const QString& text, const QColor& colour, bool strict)
{
    setValue(text, strict);
    // A default-constructed (invalid) colour leaves the value's colour as it is.
    if (colour.isValid())
        setValueColour(colour);
}

void QSelvaneMenuItem::setValue(const QString& text, Qt::GlobalColor colour, bool strict)
{
    setValue(text, QColor(colour), strict);
}

void QSelvaneMenuItem::addChoice(int id, const QString& text)
{
    // Duplicate ids and texts are kept. The lookups return the first match.
    m_choices.append({id, text});
}

void QSelvaneMenuItem::clearChoices()
{
    // The value text and the wheel's range stay until the next refresh.
    m_currentChoice = -1;
    m_choices.clear();
}

int QSelvaneMenuItem::setCurrentChoice(int id, bool showText, bool strict)
{
    int found = -1;
    // The `found < 0` condition ends the loop at the first match.
    for (int i = 0; i < m_choices.size() && found < 0; ++i) {
        if (m_choices.at(i).id == id)
            found = i;
    }
    return selectChoice(found, showText, strict);
}

int QSelvaneMenuItem::setCurrentChoiceText(const QString& text, bool showText, bool strict)
{
    int found = -1;
    for (int i = 0; i < m_choices.size() && found < 0; ++i) {
        if (m_choices.at(i).text == text)
            found = i;
    }
    return selectChoice(found, showText, strict);
}

int QSelvaneMenuItem::selectChoice(int found, bool showText, bool strict)
{
    // An empty list gives -1 whether or not strict is set.
    if (m_choices.isEmpty()) {
        m_currentChoice = -1;
        return -1;
    }
    if (found < 0) {
        if (strict) {
            m_currentChoice = -1;
            return -1;
        }
        // Non-strict fallback: with choices A and B and an unknown id 9, index 0 ("A") becomes
        // current.
        found = 0;
    }
    m_currentChoice = found;
    if (showText && valueLabel) {
        valueLabel->setText(m_choices.at(found).text);
        // Only a visible wheel is resynced now. A hidden one catches up in showEvent.
        if (wheel && isVisible())
            refreshControl();
    }
    return m_currentChoice;
}
