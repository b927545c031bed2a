/*
 * Builds the confirmation panel once from the stored message and lines, then turns a button click
 * into the popup's result and closes it. setMessage and setLine only store texts until setupUi
 * creates the labels. After the build, setMessage still updates the message label, but the line
 * texts are no longer read.
 */
#include "QSelvaneConfirmAction.h"

#include "QSelvaneButton.h"

#include <QLabel>

namespace {

constexpr int PopupWidth = 570;
constexpr int BaseHeight = 210;
constexpr int HeightWithLine2 = 270;
constexpr int HeightWithLine3 = 330;
constexpr int LineStep = 50;
constexpr int TextX = 25;
constexpr int TextWidth = 500;
constexpr int TextHeight = 44;
constexpr int ButtonGap = 60; // from the last text's top to the buttons
constexpr int CancelX = 42;
constexpr int OkX = 302;
constexpr int ButtonWidth = 225;
constexpr int ButtonHeight = 60;

} // namespace

QSelvaneConfirmAction::QSelvaneConfirmAction(QWidget* parent) : QSelvanePopup(parent)
{
    // Starts as cancelled, so a popup closed without a button counts as Cancel.
    QSelvanePopup::result = 1;
}

QSelvaneConfirmAction::~QSelvaneConfirmAction() = default;

void QSelvaneConfirmAction::setMessage(const QString& text)
{
    m_message = text;
    if (m_messageLabel)
        m_messageLabel->setText(m_message);
}

void QSelvaneConfirmAction::setLine(int line, const QString& label, const QString& value)
{
    if (line < 1 || line > 3)
        return;
    // line is 1 to 3 here, so line - 1 indexes the array.
    Line& target = m_lines[std::size_t(line - 1)];
    target.label = label;
    target.value = value;
    target.shown = true;
}

void QSelvaneConfirmAction::setupUi()
{
    // The message label exists only after a build, so a second call returns at once.
    if (m_messageLabel)
        return;
    // Lines 2 and 3 enlarge the panel; line 1 fits into the base height.
    int height = BaseHeight;
    if (m_lines[1].shown)
        height = HeightWithLine2;
    if (m_lines[2].shown)
        height = HeightWithLine3;
    setFixedSize(PopupWidth, height);
    setPopupPanelLook(this);
    QFont messageFont = font();
    messageFont.setPixelSize(32);
    QFont lineFont = font();
    lineFont.setPixelSize(22);

    int y = 25;
    m_messageLabel = new QLabel(this);
    m_messageLabel->setGeometry(TextX, y, TextWidth, TextHeight);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setFont(messageFont);
    m_messageLabel->setText(m_message);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (!line.shown)
            continue;
        y += LineStep;
        auto* label = new QLabel(this);
        label->setGeometry(TextX, y, TextWidth, TextHeight);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setTextFormat(Qt::PlainText);
        label->setFont(lineFont);
        label->setText(line.label + QStringLiteral(": ") + line.value);
        if (i == 0)
            m_line1Label = label;
    }
    // The buttons sit 60 pixels below the last text: with the message only, at y 85 (bottom 145 of
    // 210); with all three lines, at y 235 (bottom 295 of 330).
    m_cancelButton = makeButton(cancelText, CancelX, y + ButtonGap, lineFont);
    m_okButton = makeButton(okText, OkX, y + ButtonGap, lineFont);
    connect(m_cancelButton, &QAbstractButton::clicked, this,
            &QSelvaneConfirmAction::slot_onClicked_btn_Cancel);
    connect(m_okButton, &QAbstractButton::clicked, this,
            &QSelvaneConfirmAction::slot_onClicked_btn_Ok);
}

QSelvaneButton* QSelvaneConfirmAction::makeButton(const QString& text, int x, int y,
                                                  const QFont& font)
{
    auto* button = new QSelvaneButton(this);
    button->borderWidth = 1;
    button->cornerRadius = 5;
    button->setGeometry(x, y, ButtonWidth, ButtonHeight);
    button->setFont(font);
    button->setText(text);
    button->setPalette(popupButtonColours(this));
    return button;
}

void QSelvaneConfirmAction::slot_onClicked_btn_Cancel()
{
    QSelvanePopup::result = 1;
    close();
}

void QSelvaneConfirmAction::slot_onClicked_btn_Ok()
{
    QSelvanePopup::result = 0;
    close();
}
