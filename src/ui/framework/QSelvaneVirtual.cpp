/*
 * A popup on-screen keyboard whose key buttons are placed once at build time and whose texts come
 * from one of five tables. The constructor positions every key, tags it with its index and sends
 * all clicks to buttonClicked, where character keys insert their current text into lineEdit and
 * function keys switch tables, delete, cancel or confirm. A numeric pad (fullKeyboard 0) always
 * uses the numeric table, until the mode key makes it a full keyboard, which also moves and
 * reshapes the space key. OK stores 0 in result before closing; Cancel closes without touching
 * result.
 */
#include "QSelvaneVirtual.h"

#include "QSelvaneButton.h"

#include <QShowEvent>
#include <QVariant>

namespace {

using KeyTexts = const char* const[QSelvaneVirtual::KeyCount];

// Key texts by key index, in the rows of the keys (10, 10, 6 and then the
// function keys 26 to 31); an empty text hides the key.
// clang-format off
KeyTexts NumericLayout = {
    "",  "",  "",  "",  "@", "1", "2", "3", ".", "+",
    "",  "",  "",  "",  ":", "4", "5", "6", "*", "#",
    "",  "",  ",", "7", "8", "9",
    "", "Backspace", "Cancel", "Abc", "0", "OK"};
// Lower and upper case differ only in the letters; key 26 reads "Caps" and toggles between them.
KeyTexts LowerLayout = {
    "q", "w", "e", "r", "t", "y", "u", "i", "o", "p",
    "a", "s", "d", "f", "g", "h", "j", "k", "l", "z",
    "x", "c", "v", "b", "n", "m",
    "Caps", "Backspace", "Cancel", "12!?", " ", "OK"};
KeyTexts UpperLayout = {
    "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P",
    "A", "S", "D", "F", "G", "H", "J", "K", "L", "Z",
    "X", "C", "V", "B", "N", "M",
    "Caps", "Backspace", "Cancel", "12!?", " ", "OK"};
// Both symbol pages share the digit row; key 26 shows the page number and toggles between the
// pages.
KeyTexts Symbols1Layout = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
    "@", "&", "%", "=", "+", "-", "*", "/", "(", ")",
    ",", ":", ";", "_", "\\", ".",
    "1 / 2", "Backspace", "Cancel", "Abc", " ", "OK"};
KeyTexts Symbols2Layout = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
    "#", "$", "~", "[", "]", "{", "}", "<", ">", "|",
    ",", "!", "?", "'", "\"", ".",
    "2 / 2", "Backspace", "Cancel", "Abc", " ", "OK"};
// clang-format on

constexpr int PopupWidth = 960;
// Rows start 96 px apart and keys are 80 high, leaving 16 px gaps; the last row ends at 360 + 80 =
// 440.
constexpr int PopupHeight = 455;
constexpr int KeyHeight = 80;
constexpr int KeyPitch = 96;
constexpr int RowY[4] = {72, 168, 264, 360};

// Where each key stands when the keyboard is built: x, row, width. Key 30 (the
// space key) differs between the full keyboard and the numeric pad.
struct KeyPlace
{
    int x;
    int row;
    int width;
};

// Example: index 12 lands at 8 + 96 × 2 = 200 in row 1, and index 22 at 200 + 96 × 2 = 392 in row
// 2; the third row starts at 200 to leave room for the shift key at 8 to 184.
KeyPlace placeOf(int index, bool full)
{
    if (index <= 9)
        return {8 + KeyPitch * index, 0, 80};
    if (index <= 19)
        return {8 + KeyPitch * (index - 10), 1, 80};
    if (index <= 25)
        return {200 + KeyPitch * (index - 20), 2, 80};
    switch (index) {
    case QSelvaneVirtual::KeyShift:
        return {8, 2, 176};
    case QSelvaneVirtual::KeyBackspace:
        return {776, 2, 176};
    case QSelvaneVirtual::KeyCancel:
        return {8, 3, 176};
    case QSelvaneVirtual::KeyMode:
        return {200, 3, 80};
    case QSelvaneVirtual::KeySpace:
        // Full keyboard: space runs from 296 to 760, between the mode key (200 to 280) and OK
        // (776). Numeric pad: an 80-wide key at 584.
        return full ? KeyPlace{296, 3, 464} : KeyPlace{584, 3, 80};
    default:
        // The remaining index is KeyOk.
        return {776, 3, 176};
    }
}

bool isCharacterKey(int index)
{
    // Indexes 0 to 25 and the space key insert text; in the numeric table the space key's text is
    // "0", so that key types a zero.
    return index <= 25 || index == QSelvaneVirtual::KeySpace;
}

} // namespace

QSelvaneVirtual::QSelvaneVirtual(int fullKeyboard, QWidget* parent)
    : QSelvanePopup(parent), m_fullKeyboard(fullKeyboard)
{
    setFixedSize(PopupWidth, PopupHeight);
    setPopupPanelLook(this);
    // Every keyboard looks the same, whoever opens it: the main window's
    // bold font must not reach the message keyboard.
    QFont regular = font();
    regular.setWeight(QFont::Normal);
    regular.setItalic(false);
    setFont(regular);

    QFont promptFont = font();
    promptFont.setPixelSize(28);
    QFont keyFont = font();
    keyFont.setPixelSize(32);

    label.setGeometry(8, 15, 368, 42);
    label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label.setTextFormat(Qt::PlainText);
    label.setFont(promptFont);
    lineEdit.setGeometry(392, 15, 560, 42);
    lineEdit.setFrame(false);
    lineEdit.setFont(keyFont);

    QPalette characterPalette = palette();
    // Character keys have white text and no window fill; function keys get a grey fill.
    characterPalette.setBrush(QPalette::Window, QBrush(Qt::white, Qt::NoBrush));
    characterPalette.setColor(QPalette::WindowText, Qt::white);
    QPalette functionPalette = palette();
    functionPalette.setBrush(QPalette::Window, QColor(Qt::gray));
    functionPalette.setColor(QPalette::WindowText, Qt::white);

    for (int i = 0; i < KeyCount; ++i) {
        auto* key = new QSelvaneButton(this);
        key->borderWidth = 2;
        key->cornerRadius = 10;
        key->setFont(keyFont);
        key->setPalette(isCharacterKey(i) ? characterPalette : functionPalette);
        // buttonClicked reads this property back to find which key sent the click.
        key->setProperty("vkb_button", i);
        // Any non-zero fullKeyboard means a full keyboard.
        const KeyPlace place = placeOf(i, m_fullKeyboard != 0);
        key->setGeometry(place.x, RowY[place.row], place.width, KeyHeight);
        connect(key, &QAbstractButton::clicked, this, &QSelvaneVirtual::buttonClicked);
        m_keys[std::size_t(i)] = key;
    }
    // On a desktop the Return key of a physical keyboard confirms, as OK does.
    connect(&lineEdit, &QLineEdit::returnPressed, m_keys[KeyOk], &QAbstractButton::click);
    // On a numeric pad selectLayout ignores the argument and shows the numeric table, yet still
    // records LowerCase as the current layout.
    selectLayout(LowerCase);
}

QSelvaneVirtual::~QSelvaneVirtual() = default;

QSelvaneButton* QSelvaneVirtual::key(int index) const
{
    if (index < 0 || index >= KeyCount)
        return nullptr;
    return m_keys[std::size_t(index)];
}

void QSelvaneVirtual::selectLayout(int layout)
{
    const char* const* texts = LowerLayout;
    // The numeric table wins over any requested layout; a layout value that matches none of the
    // cases falls back to lower case.
    if (m_fullKeyboard == 0)
        texts = NumericLayout;
    else if (layout == UpperCase)
        texts = UpperLayout;
    else if (layout == Symbols1)
        texts = Symbols1Layout;
    else if (layout == Symbols2)
        texts = Symbols2Layout;
    for (int i = 0; i < KeyCount; ++i) {
        const QString text = QString::fromLatin1(texts[i]);
        QSelvaneButton* key = m_keys[std::size_t(i)];
        // An empty text hides the key; the same button shows again under a table that gives it
        // text.
        key->setVisible(!text.isEmpty());
        key->setText(text);
    }
    m_currentLayout = layout;
}

void QSelvaneVirtual::showEvent(QShowEvent* event)
{
    QSelvanePopup::showEvent(event);
    // Show events from the window system are skipped, so focus and the cursor move only when the
    // popup is shown by the program.
    if (event->spontaneous())
        return;
    lineEdit.setFocus();
    lineEdit.deselect();
    // Moves the cursor to the end without selecting, so typing appends to the existing text.
    lineEdit.end(false);
}

void QSelvaneVirtual::switchToFullKeyboard()
{
    m_fullKeyboard = 1;
    // The space key widens to the left over the places the numeric pad left
    // empty; it is 64 high there, not 80.
    QSelvaneButton* space = m_keys[KeySpace];
    // Example: the numeric space key at x 584, 80 × 80, becomes x 344, 384 wide and 64 high,
    // spanning 344 to 728.
    space->setGeometry(space->x() - 240, space->y(), 384, 64);
    selectLayout(LowerCase);
}

void QSelvaneVirtual::buttonClicked()
{
    const QObject* source = sender();
    // sender() is null when the slot is called directly; that and a missing property both return
    // early.
    const QVariant property = source ? source->property("vkb_button") : QVariant();
    if (!property.isValid())
        return;
    const int index = property.toInt();
    if (index < 0 || index >= KeyCount)
        return;
    if (isCharacterKey(index)) {
        // QLineEdit::insert replaces any selected text with the key's current text.
        lineEdit.insert(m_keys[std::size_t(index)]->text());
        return;
    }
    switch (index) {
    case KeyShift:
        // Shift toggles between the two cases or between the two symbol pages; any other layout
        // value leaves the keys as they are.
        if (m_currentLayout == LowerCase)
            selectLayout(UpperCase);
        else if (m_currentLayout == UpperCase)
            selectLayout(LowerCase);
        else if (m_currentLayout == Symbols1)
            selectLayout(Symbols2);
        else if (m_currentLayout == Symbols2)
            selectLayout(Symbols1);
        break;
    case KeyBackspace:
        lineEdit.backspace();
        break;
    case KeyCancel:
        close();
        break;
    case KeyMode:
        // On a numeric pad the mode key only turns it into a full keyboard; after that it toggles
        // between the letters and the first symbol page.
        if (m_fullKeyboard == 0)
            switchToFullKeyboard();
        else if (m_currentLayout == LowerCase || m_currentLayout == UpperCase)
            selectLayout(Symbols1);
        else if (m_currentLayout == Symbols1 || m_currentLayout == Symbols2)
            selectLayout(LowerCase);
        break;
    case KeyOk:
        result = 0;
        close();
        break;
    default:
        break;
    }
}
