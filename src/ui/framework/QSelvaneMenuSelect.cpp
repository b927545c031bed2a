/*
 * Shows a row's choices as a list in which exactly one row at a time is marked by a checked,
 * disabled switch, with Cancel and OK below. Rows join once through addSelectable, which records
 * this popup as their owner. A tap on a row's child reaches the list's childClicked, which calls
 * the owner's setCurrent. The first program-made show scrolls the current row into view. OK sets
 * result 0 only when a row is current, and Cancel leaves result alone.
 */
#include "QSelvaneMenuSelect.h"

#include "QSelvaneButton.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuSelectable.h"
#include "QSelvaneSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cstring>

namespace {

constexpr int PopupWidth = 600;
constexpr int PopupHeight = 450;
constexpr int FontPixels = 28;
constexpr int ButtonHeight = 80;
// Room kept above and below the current row when the list opens on it.
constexpr int CurrentRowMargin = 50;

QSelvaneMenuSelectable* selectableOf(QObject* object)
{
    // Only the exact class name passes, as with the menu rows.
    if (!object || std::strcmp(object->metaObject()->className(), "QSelvaneMenuSelectable") != 0)
        return nullptr;
    return static_cast<QSelvaneMenuSelectable*>(object);
}

} // namespace

QSelvaneMenuSelect::QMySelvaneSlideWidget::~QMySelvaneSlideWidget() = default;

void QSelvaneMenuSelect::QMySelvaneSlideWidget::childClicked(QWidget* child)
{
    // The tap must come from a direct child of an owned row.
    QSelvaneMenuSelectable* row = child ? selectableOf(child->parentWidget()) : nullptr;
    if (row && row->owner)
        row->owner->setCurrent(row);
}

QSelvaneMenuSelect::QSelvaneMenuSelect(QWidget* parent) : QSelvanePopup(parent)
{
    setFixedSize(PopupWidth, PopupHeight);
    setPopupPanelLook(this);
    QFont big = font();
    big.setPixelSize(FontPixels);
    setFont(big);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(0);

    titleLabel = new QLabel(this);
    titleLabel->hide();
    titleLabel->setWordWrap(true);
    titleLabel->setMargin(5);
    titleLabel->setAlignment(Qt::AlignHCenter);
    titleLabel->setFrameStyle(QFrame::Panel | QFrame::Plain);
    titleLabel->setTextFormat(Qt::PlainText);
    column->addWidget(titleLabel, 0);

    // Stretch 1 gives the list all the height between the title and the buttons.
    list = new QMySelvaneSlideWidget(this);
    column->addWidget(list, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 10, 10, 0);
    buttons->setSpacing(20);
    const QPalette buttonColours = popupButtonColours(this);
    cancelButton = makeButton(tr("Cancel"), buttonColours);
    connect(cancelButton, &QAbstractButton::clicked, this, &QSelvaneMenuSelect::cancelClicked);
    buttons->addWidget(cancelButton);
    okButton = makeButton(tr("OK"), buttonColours);
    connect(okButton, &QAbstractButton::clicked, this, &QSelvaneMenuSelect::okClicked);
    buttons->addWidget(okButton);
    column->addLayout(buttons);
    setLayout(column);
}

QSelvaneMenuSelect::~QSelvaneMenuSelect() = default;

QSelvaneButton* QSelvaneMenuSelect::makeButton(const QString& text, const QPalette& colours)
{
    auto* button = new QSelvaneButton(this);
    button->setFixedHeight(ButtonHeight);
    button->setText(text);
    button->setPalette(colours);
    return button;
}

void QSelvaneMenuSelect::setTitle(const QString& title)
{
    titleLabel->setText(title);
    // An empty title hides the label, and the list takes its room.
    titleLabel->setVisible(!title.isEmpty());
}

void QSelvaneMenuSelect::addSelectable(QSelvaneMenuSelectable* row)
{
    // A row that already has an owner, this popup or another, is refused, so no row is listed
    // twice.
    if (!row || row->owner)
        return;
    list->contentLayout->addWidget(row);
    row->owner = this;
}

void QSelvaneMenuSelect::addChoices(const QSelvaneMenuItem& row)
{
    const QSelvaneMenuItem::ChoiceList& choices = row.choices();
    const int current = row.currentChoice();
    // The 0 is never compared, because the match below also requires current >= 0.
    const int currentId = current >= 0 ? choices.at(current).id : 0;
    for (const struct QSelvaneMenuItem::Choice& choice : choices) {
        auto* selectable = new QSelvaneMenuSelectable(choice.id, nullptr);
        selectable->label->setText(choice.text);
        addSelectable(selectable);
        // The match is by id, not by position, so with duplicate ids the last match ends current.
        // For example, ids 3 and 3 with current index 0 leave the second row current.
        if (current >= 0 && choice.id == currentId)
            setCurrent(selectable);
    }
}

void QSelvaneMenuSelect::setCurrent(QSelvaneMenuSelectable* row)
{
    if (row == m_current)
        return;
    if (m_current) {
        // The previous row is unchecked and re-enabled, so it can be chosen again.
        m_current->switchButton->setChecked(false);
        m_current->switchButton->setEnabled(true);
    }
    if (row && row->owner == this) {
        m_current = row;
        row->switchButton->setChecked(true);
        // The current row's switch is disabled, so it cannot be switched off directly. Choosing
        // another row is the only way to move off it.
        row->switchButton->setEnabled(false);
    }
}

QSelvaneMenuSelectable* QSelvaneMenuSelect::findSelectable(int id) const
{
    for (int i = 0; i < list->contentLayout->count(); ++i) {
        QSelvaneMenuSelectable* row = selectableOf(list->contentLayout->itemAt(i)->widget());
        if (row && row->id == id)
            return row;
    }
    return nullptr;
}

void QSelvaneMenuSelect::showEvent(QShowEvent* event)
{
    QSelvanePopup::showEvent(event);
    // Later shows keep whatever scroll position the list has.
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    // The list opens with the current choice in view, so that the operator
    // sees what is chosen without scrolling through a long list first.
    if (m_current) {
        // The layout is activated first, so the rows have their geometry before the scroll is
        // computed on the first show.
        list->widget()->layout()->activate();
        list->ensureWidgetVisible(m_current, CurrentRowMargin, CurrentRowMargin);
    }
}

void QSelvaneMenuSelect::okClicked()
{
    // With nothing current, result keeps its earlier value, and selectionClosed also rejects a
    // popup without a current row.
    if (m_current)
        result = 0;
    hide();
    close();
}

void QSelvaneMenuSelect::cancelClicked()
{
    // Cancel never changes result.
    hide();
    close();
}
