// The virtual keyboard: which keys each layout shows and where, the keys
// that switch layouts, typing, and how it closes.
#include "PopupHelper.h"
#include "QSelvane.h"
#include "QSelvaneButton.h"
#include "QSelvaneEvent.h"
#include "QSelvaneVirtual.h"
#include "QSelvaneWindow.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The texts of the shown keys, by key index; hidden keys as "-".
QStringList shownKeys(const QSelvaneVirtual& keyboard)
{
    // Each slot comes from isVisibleTo(&keyboard), which checks visibility up to the keyboard
    // only. Keys the layout hides therefore read as "-" even when the keyboard itself was never
    // shown, as in layoutShowsExactlyItsKeys.
    QStringList texts;
    for (int i = 0; i < QSelvaneVirtual::KeyCount; ++i) {
        const QSelvaneButton* key = keyboard.key(i);
        texts.append(key->isVisibleTo(&keyboard) ? key->text() : QStringLiteral("-"));
    }
    return texts;
}

// Splits on single blanks, so a key text that itself holds a blank must be written with SPACE_KEY
// and restored afterwards. Two blanks in a row would yield an empty entry.
QStringList keys(const char* spaced)
{
    return QString::fromLatin1(spaced).split(QLatin1Char(' '));
}

// Clicks the key at its centre through QTest, so the key's own press and release handling runs as
// it would for a finger.
void click(QSelvaneVirtual& keyboard, int index)
{
    QSelvaneButton* key = keyboard.key(index);
    QTest::mouseClick(key, Qt::LeftButton, Qt::NoModifier, key->rect().center());
}

// The key whose text is text in the shown layout.
int indexOf(const QSelvaneVirtual& keyboard, const QString& text)
{
    // Returns the first shown key whose text matches, or -1. Keys of other layouts don't count, so
    // upper-case letters and symbols can only be found after the layout key has been clicked.
    for (int i = 0; i < QSelvaneVirtual::KeyCount; ++i) {
        if (keyboard.key(i)->isVisibleTo(&keyboard) && keyboard.key(i)->text() == text)
            return i;
    }
    return -1;
}

void type(QSelvaneVirtual& keyboard, const QString& text)
{
    // Types one character per key click and stops at the first character the shown layout has no
    // key for, recording a failure with that character.
    for (const QChar c : text) {
        int index = indexOf(keyboard, QString(c));
        QVERIFY2(index >= 0, qPrintable(QStringLiteral("no key %1").arg(c)));
        click(keyboard, index);
    }
}

// Where key 30 (space) stands on the full keyboard, on the numeric pad, and
// on the pad once "Abc" has widened it.
const QRect SpaceFull(296, 360, 464, 80);
// The pad's "0" sits in the column of key 24 ("8"), whose x is 200 + 96 * 4 = 584, at the normal
// 80 by 80 size.
const QRect SpaceNumeric(584, 360, 80, 80);
// Narrower and lower than SpaceFull: 344..727 wide and 64 high, against 296..759 and 80.
const QRect SpaceWidened(344, 360, 384, 64);

} // namespace

// "1 / 2" and "2 / 2" hold a blank; split() needs one word per key.
#define SPACE_KEY "\x01"

// Each test gets a fresh, exposed owner window from init(), and cleanup() tears down popups and
// the owner before the next test.
class tst_SelvaneVirtual : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layoutShowsExactlyItsKeys_data();
    void layoutShowsExactlyItsKeys();
    void keyPlaces();
    void numericModeKeyTurnsFull();
    void layoutKeysCycle();
    void typingEditsField();
    void closesWithResult_data();
    void closesWithResult();
    void showFocusesFieldAtEnd();
    void unusedKeysReachDeviceWindow();
    void regularWhateverParentFont_data();
    void regularWhateverParentFont();

private:
    // The keyboard is parented to m_owner, so one that the test doesn't close is destroyed with
    // the owner in cleanup().
    QSelvaneVirtual* open(int full);

    // Recreated for every test; 1280 by 720 leaves room to centre the 960 by 455 keyboard with
    // space around it for the press-outside case.
    std::unique_ptr<QWidget> m_owner;
};

void tst_SelvaneVirtual::init()
{
    m_owner = std::make_unique<QWidget>();
    m_owner->resize(1280, 720);
    m_owner->show();
    // Waits until the owner is mapped, so popups centred over it and clicks on its window land on
    // real screen geometry.
    QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
}

void tst_SelvaneVirtual::cleanup()
{
    // unusedKeysReachDeviceWindow points QSelvane::window at a window on its own stack. It is
    // cleared here so no later test sees a pointer to a destroyed object.
    QSelvane::window = nullptr;
    // Popups are closed while their owner still exists, then the owner goes, taking any keyboards
    // parented to it.
    QVERIFY(PopupHelper::closeAllPopups());
    m_owner.reset();
}

QSelvaneVirtual* tst_SelvaneVirtual::open(int full)
{
    auto* keyboard = new QSelvaneVirtual(full, m_owner.get());
    keyboard->showCentredOver(m_owner.get());
    return keyboard;
}

void tst_SelvaneVirtual::layoutShowsExactlyItsKeys_data()
{
    QTest::addColumn<int>("full");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("expected");

    // Indices 0..31 in order. The pad uses the middle columns: "@" is key 4, "8" key 24, "0" key
    // 30 (the space slot) and "Abc" key 29.
    const QStringList numeric =
        keys("- - - - @ 1 2 3 . + - - - - : 4 5 6 * # - - , 7 8 9 - Backspace Cancel Abc 0 OK");
    QTest::newRow("numeric") << 0 << 0 << numeric;
    // Mode 0 keeps the pad whatever layout is selected, although currentLayout() still reports the
    // requested 2.
    QTest::newRow("numeric ignores layout 2") << 0 << 2 << numeric;
    QTest::newRow("lower case") << 1 << 0
                                << keys("q w e r t y u i o p a s d f g h j k l z x c v b n m "
                                        "Caps Backspace Cancel 12!? " SPACE_KEY " OK");
    QTest::newRow("upper case") << 1 << 1
                                << keys("Q W E R T Y U I O P A S D F G H J K L Z X C V B N M "
                                        "Caps Backspace Cancel 12!? " SPACE_KEY " OK");
    QTest::newRow("symbols 1") << 1 << 2
                               << keys("1 2 3 4 5 6 7 8 9 0 @ & % = + - * / ( ) , : ; _ \\ . "
                                       "1" SPACE_KEY "/" SPACE_KEY
                                       "2 Backspace Cancel Abc " SPACE_KEY " OK");
    QTest::newRow("symbols 2") << 1 << 3
                               << keys("1 2 3 4 5 6 7 8 9 0 # $ ~ [ ] { } < > | , ! ? ' \" . "
                                       "2" SPACE_KEY "/" SPACE_KEY
                                       "2 Backspace Cancel Abc " SPACE_KEY " OK");
    // An empty list means "compare with a fresh full keyboard". Any non-zero mode is treated as
    // full, and the unknown layout 9 shows lower case, while currentLayout() reports 9.
    QTest::newRow("other number is lower case") << 7 << 9 << QStringList();
}

void tst_SelvaneVirtual::layoutShowsExactlyItsKeys()
{
    QFETCH(int, full);
    QFETCH(int, layout);
    QFETCH(QStringList, expected);
    // Turns the SPACE_KEY markers back into blanks, so "1" SPACE_KEY "/" SPACE_KEY "2" becomes "1
    // / 2" and a lone marker becomes the space key's " ".
    for (QString& text : expected)
        text.replace(QChar(1), QLatin1Char(' '));

    QSelvaneVirtual keyboard(full);
    keyboard.selectLayout(layout);
    QCOMPARE(keyboard.currentLayout(), layout);
    // Builds the reference only when needed, from a default full keyboard in layout 0.
    if (expected.isEmpty()) {
        QSelvaneVirtual lower(1);
        expected = shownKeys(lower);
    }
    QCOMPARE(shownKeys(keyboard), expected);
}

// Key pitch is 96 (80 key plus 16 gap), from x 8. Rows lie at y 72, 168, 264 and 360, and 960 - 8
// = 952 is the right edge.
void tst_SelvaneVirtual::keyPlaces()
{
    QSelvaneVirtual full(1);
    QCOMPARE(full.size(), QSize(960, 455));
    QCOMPARE(full.label.geometry(), QRect(8, 15, 368, 42));
    QCOMPARE(full.lineEdit.geometry(), QRect(392, 15, 560, 42));
    QVERIFY(!full.lineEdit.hasFrame());
    QCOMPARE(full.label.font().pixelSize(), 28);
    QCOMPARE(full.lineEdit.font().pixelSize(), 32);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(full.key(i)->geometry(), QRect(8 + 96 * i, 72, 80, 80));
        QCOMPARE(full.key(10 + i)->geometry(), QRect(8 + 96 * i, 168, 80, 80));
    }
    for (int i = 20; i < 26; ++i)
        QCOMPARE(full.key(i)->geometry(), QRect(200 + 96 * (i - 20), 264, 80, 80));
    QCOMPARE(full.key(26)->geometry(), QRect(8, 264, 176, 80));
    // Backspace ends at the right margin: 776 + 176 = 952.
    QCOMPARE(full.key(27)->geometry(), QRect(776, 264, 176, 80));
    QCOMPARE(full.key(28)->geometry(), QRect(8, 360, 176, 80));
    QCOMPARE(full.key(29)->geometry(), QRect(200, 360, 80, 80));
    // Space fills the gap between key 29 and OK: it starts at 280 + 16 = 296 and ends at 776 - 16
    // = 760.
    QCOMPARE(full.key(30)->geometry(), SpaceFull);
    QCOMPARE(full.key(31)->geometry(), QRect(776, 360, 176, 80));

    for (int i = 0; i < QSelvaneVirtual::KeyCount; ++i) {
        QSelvaneButton* key = full.key(i);
        // Each key carries its own index in the "vkb_button" property.
        QCOMPARE(key->property("vkb_button").toInt(), i);
        QCOMPARE(key->borderWidth, 2);
        QCOMPARE(key->cornerRadius, 10.0f);
        QCOMPARE(key->font().pixelSize(), 32);
    }

    // Character keys are white outlines on the panel, function keys grey.
    const QImage image = full.grab().toImage();
    const QColor panel(50, 50, 50);
    const QColor grey(Qt::gray);
    // Points inside a key, above its text.
    const auto inside = [&full](int i) {
        // 40 across is mid-key for an 80-wide key; 6 down stays on the fill, above the text.
        return full.key(i)->geometry().topLeft() + QPoint(40, 6);
    };
    for (int i : {0, 9, 10, 25, 30})
        QCOMPARE(image.pixelColor(inside(i)), panel);
    // The left edge at mid-height lies on the 2-pixel border, which is white on character keys.
    QCOMPARE(image.pixelColor(full.key(0)->geometry().topLeft() + QPoint(0, 40)),
             QColor(Qt::white));
    // Caps, Backspace, Cancel, the layout key and OK have grey fill; space (30) counts as a
    // character key.
    for (int i : {26, 27, 28, 29, 31})
        QCOMPARE(image.pixelColor(inside(i)), grey);

    QSelvaneVirtual numeric(0);
    QCOMPARE(numeric.key(4)->geometry(), QRect(392, 72, 80, 80));
    QCOMPARE(numeric.key(14)->geometry(), QRect(392, 168, 80, 80));
    QCOMPARE(numeric.key(22)->geometry(), QRect(392, 264, 80, 80));
    // "0" stands under "8".
    QCOMPARE(numeric.key(30)->geometry(), SpaceNumeric);
    QCOMPARE(numeric.key(30)->x(), numeric.key(24)->x());
}

void tst_SelvaneVirtual::numericModeKeyTurnsFull()
{
    QSelvaneVirtual* keyboard = open(0);
    QCOMPARE(keyboard->fullKeyboard(), 0);
    // On the pad, KeyMode is the "Abc" key. It switches to full mode in lower case and turns the
    // "0" key into a space.
    click(*keyboard, QSelvaneVirtual::KeyMode);
    QCOMPARE(keyboard->fullKeyboard(), 1);
    QCOMPARE(keyboard->currentLayout(), 0);
    QCOMPARE(keyboard->key(0)->text(), QStringLiteral("q"));
    QVERIFY(keyboard->key(QSelvaneVirtual::KeyShift)->isVisible());
    QCOMPARE(keyboard->key(QSelvaneVirtual::KeySpace)->text(), QStringLiteral(" "));
    // The space key spans x 344 to 727 and is 64 high.
    QCOMPARE(keyboard->key(QSelvaneVirtual::KeySpace)->geometry(), SpaceWidened);
    // It never goes back to the numeric pad: "12!?" now shows the symbols.
    click(*keyboard, QSelvaneVirtual::KeyMode);
    QCOMPARE(keyboard->currentLayout(), 2);
    QCOMPARE(keyboard->fullKeyboard(), 1);
    QCOMPARE(keyboard->key(QSelvaneVirtual::KeySpace)->geometry(), SpaceWidened);
}

void tst_SelvaneVirtual::layoutKeysCycle()
{
    QSelvaneVirtual* keyboard = open(1);
    // Clicks a key and returns the resulting layout. The sequence shows that Caps toggles 0 and 1
    // or pages 2 and 3, and KeyMode goes to 2 from either letter layout and to 0 from either
    // symbol page.
    const auto layoutAfter = [keyboard](int index) {
        click(*keyboard, index);
        return keyboard->currentLayout();
    };
    QCOMPARE(layoutAfter(QSelvaneVirtual::KeyShift), 1); // Caps
    QCOMPARE(layoutAfter(QSelvaneVirtual::KeyShift), 0); // Caps again
    QCOMPARE(layoutAfter(QSelvaneVirtual::KeyMode), 2);  // 12!?
    QCOMPARE(keyboard->key(QSelvaneVirtual::KeyShift)->text(), QStringLiteral("1 / 2"));
    QCOMPARE(layoutAfter(QSelvaneVirtual::KeyShift), 3); // 1 / 2
    QCOMPARE(keyboard->key(QSelvaneVirtual::KeyShift)->text(), QStringLiteral("2 / 2"));
    QCOMPARE(layoutAfter(QSelvaneVirtual::KeyShift), 2); // 2 / 2
    QCOMPARE(layoutAfter(QSelvaneVirtual::KeyShift), 3);
    QCOMPARE(layoutAfter(QSelvaneVirtual::KeyMode), 0); // Abc from page 2
    QCOMPARE(layoutAfter(QSelvaneVirtual::KeyShift), 1);
    QCOMPARE(layoutAfter(QSelvaneVirtual::KeyMode), 2); // 12!? from upper case
    QCOMPARE(layoutAfter(QSelvaneVirtual::KeyMode), 0); // Abc from page 1
    // A keyboard opened in full mode keeps the full-width space after all this switching, unlike
    // one turned full from the pad.
    QCOMPARE(keyboard->key(QSelvaneVirtual::KeySpace)->geometry(), SpaceFull);
}

void tst_SelvaneVirtual::typingEditsField()
{
    QSelvaneVirtual* keyboard = open(1);
    // Trace: "ab", space, Caps for "C", then "12!?" for page 1 ("&" and "\\"), then Caps to page 2
    // ("|", "'" and the double quote).
    type(*keyboard, QStringLiteral("ab"));
    click(*keyboard, QSelvaneVirtual::KeySpace);
    click(*keyboard, QSelvaneVirtual::KeyShift);
    type(*keyboard, QStringLiteral("C"));
    click(*keyboard, QSelvaneVirtual::KeyMode);
    type(*keyboard, QStringLiteral("&\\"));
    click(*keyboard, QSelvaneVirtual::KeyShift);
    type(*keyboard, QStringLiteral("|'\""));
    QCOMPARE(keyboard->lineEdit.text(), QStringLiteral("ab C&\\|'\""));

    click(*keyboard, QSelvaneVirtual::KeyBackspace);
    QCOMPARE(keyboard->lineEdit.text(), QStringLiteral("ab C&\\|'"));
    // A key replaces the selection.
    keyboard->lineEdit.setSelection(0, 2);
    type(*keyboard, QStringLiteral("#"));
    QCOMPARE(keyboard->lineEdit.text(), QStringLiteral("# C&\\|'"));
    // Backspace on an empty field changes nothing.
    keyboard->lineEdit.clear();
    click(*keyboard, QSelvaneVirtual::KeyBackspace);
    QCOMPARE(keyboard->lineEdit.text(), QString());

    // The numeric pad types digits and its signs.
    QSelvaneVirtual* pad = open(0);
    type(*pad, QStringLiteral("+49.30:*#,@"));
    // On the pad, KeySpace is the "0" key, so it appends a digit rather than a blank.
    click(*pad, QSelvaneVirtual::KeySpace);
    QCOMPARE(pad->lineEdit.text(), QStringLiteral("+49.30:*#,@0"));
}

void tst_SelvaneVirtual::closesWithResult_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("expectedResult");
    // 0 is the accepting result and 1 the dismissing one; an empty key name stands for a press
    // outside the keyboard.
    QTest::newRow("ok") << "OK" << 0;
    QTest::newRow("return key") << "Return" << 0;
    QTest::newRow("cancel") << "Cancel" << 1;
    QTest::newRow("press outside") << "" << 1;
}

void tst_SelvaneVirtual::closesWithResult()
{
    QFETCH(QString, key);
    QFETCH(int, expectedResult);

    // QPointer turns null once the popup has been deleted, which the end of the test polls for.
    QPointer<QSelvaneVirtual> keyboard = open(1);
    keyboard->label.setText(QStringLiteral("Password"));
    keyboard->lineEdit.setEchoMode(QLineEdit::Password);
    type(*keyboard, QStringLiteral("pw"));
    QSignalSpy closed(keyboard.data(), &QSelvanePopup::popupClosed);
    QString textSeen;
    int resultSeen = -1;
    // The lambda captures locals by reference, so receiver bounds the connection to this
    // function's lifetime.
    QObject receiver;
    // Reads the field and result while popupClosed is emitted, showing both are still intact then,
    // even in password echo mode.
    connect(keyboard.data(), &QSelvanePopup::popupClosed, &receiver, [&] {
        textSeen = keyboard->lineEdit.text();
        resultSeen = keyboard->result;
    });
    if (key.isEmpty())
        QTest::mouseClick(m_owner->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    else if (key == QLatin1String("Return"))
        QTest::keyClick(&keyboard->lineEdit, Qt::Key_Return);
    else
        QVERIFY(PopupHelper::clickButton(keyboard, key));
    QCOMPARE(closed.count(), 1);
    QCOMPARE(resultSeen, expectedResult);
    QCOMPARE(textSeen, QStringLiteral("pw"));
    // Deletion may come after the signal has returned, so this is polled rather than checked once.
    QTRY_VERIFY(keyboard.isNull());
}

void tst_SelvaneVirtual::showFocusesFieldAtEnd()
{
    // Created directly and shown with show() instead of open(), to test what showing alone does to
    // the field.
    auto* keyboard = new QSelvaneVirtual(1, m_owner.get());
    keyboard->lineEdit.setText(QStringLiteral("studio"));
    keyboard->lineEdit.selectAll();
    keyboard->lineEdit.setCursorPosition(2);
    keyboard->show();
    QCOMPARE(keyboard->focusWidget(), &keyboard->lineEdit);
    QVERIFY(!keyboard->lineEdit.hasSelectedText());
    // Showing moves the cursor to the end of "studio" (6) and drops the earlier selection and
    // cursor position.
    QCOMPARE(keyboard->lineEdit.cursorPosition(), 6);
    // Typing on a physical keyboard edits the field at once.
    QTest::keyClicks(&keyboard->lineEdit, QStringLiteral("-2"));
    QCOMPARE(keyboard->lineEdit.text(), QStringLiteral("studio-2"));
}

void tst_SelvaneVirtual::unusedKeysReachDeviceWindow()
{
    QSelvaneWindow window;
    QSelvane::window = &window;
    // Forwarded presses are counted in forwarded and the last key code is kept in lastKey; Filter
    // writes both through pointers.
    int forwarded = 0; // presses only: the field takes presses, not releases
    int lastKey = 0;
    class Filter : public QObject
    {
    public:
        int* count;
        int* key;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Events other than QSelvaneEvent pass on, QSelvaneEvent releases are swallowed
            // uncounted, and presses are counted and swallowed.
            if (event->type() != QSelvaneEvent::EventType)
                return false;
            if (static_cast<QSelvaneEvent*>(event)->kind != QSelvaneEvent::KeyPress)
                return true;
            ++*count;
            *key = static_cast<QSelvaneEvent*>(event)->key;
            return true;
        }
    } filter;
    filter.count = &forwarded;
    filter.key = &lastKey;
    window.installEventFilter(&filter);

    QSelvaneVirtual* keyboard = open(1);
    // Text typed into the field stays there ...
    QTest::keyClicks(&keyboard->lineEdit, QStringLiteral("ab"));
    // Flushes events posted to the device window, so forwards that are queued rather than sent are
    // counted before the check.
    QCoreApplication::sendPostedEvents(&window, 0);
    QCOMPARE(forwarded, 0);
    // ... what the field does not use goes to the device window.
    QTest::keyClick(&keyboard->lineEdit, Qt::Key_F5);
    QCoreApplication::sendPostedEvents(&window, 0);
    QCOMPARE(forwarded, 1);
    QCOMPARE(lastKey, int(Qt::Key_F5));
    QCOMPARE(keyboard->lineEdit.text(), QStringLiteral("ab"));
    QVERIFY(keyboard->isVisible());
}

// The main window's font is bold; the keyboard it opens for a message must
// look like the login page's and the menus'.
void tst_SelvaneVirtual::regularWhateverParentFont_data()
{
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::newRow("bold") << int(QFont::Bold) << false;
    QTest::newRow("black italic") << int(QFont::Black) << true;
    QTest::newRow("light") << int(QFont::Light) << false;
}

void tst_SelvaneVirtual::regularWhateverParentFont()
{
    QFETCH(int, weight);
    QFETCH(bool, italic);
    // Returns a null image if the label, field, first key or OK key uses anything other than
    // normal weight, upright. Otherwise it returns the keyboard's rendering, so equal images mean
    // the parent's font left no trace.
    const auto drawn = [](QWidget& parent) {
        QSelvaneVirtual keyboard(1, &parent);
        keyboard.label.setText(QStringLiteral("Enter Message"));
        keyboard.lineEdit.setText(QStringLiteral("Studio B"));
        for (QWidget* shown :
             {static_cast<QWidget*>(&keyboard.label), static_cast<QWidget*>(&keyboard.lineEdit),
              static_cast<QWidget*>(keyboard.key(0)),
              static_cast<QWidget*>(keyboard.key(QSelvaneVirtual::KeyOk))}) {
            if (shown->font().weight() != QFont::Normal || shown->font().italic())
                return QImage();
        }
        return keyboard.grab().toImage();
    };
    // The reference rendering comes from a parent with the default font.
    QWidget plain;
    const QImage regular = drawn(plain);
    QVERIFY(!regular.isNull());

    QWidget styled;
    QFont font = styled.font();
    font.setWeight(weight);
    font.setItalic(italic);
    styled.setFont(font);
    const QImage shown = drawn(styled);
    QVERIFY2(!shown.isNull(), "a key or the text field does not use the regular weight");
    QCOMPARE(shown, regular);
}

QTEST_MAIN(tst_SelvaneVirtual)
#include "tst_selvanevirtual.moc"
