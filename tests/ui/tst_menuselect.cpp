// The choice popup (its rows, the one current row, OK and Cancel) and the
// entry column of a menu (entries, their states, taps).
#include "RecordingMenu.h"
#include "PopupHelper.h"
#include "QSelvaneButton.h"
#include "QSelvaneSwitch.h"
#include "ToolkitProbes.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Qt Test cases for a choice popup (rows with a check mark, one current row, OK and Cancel) and
// for the entry column of a menu (entry states, which entry is current, taps). The helpers build
// popups whose row ids run from 1 upward. They also turn every row's check mark into one
// character, so a whole popup's state is compared as one short string. The data-driven cases pair
// each _data function with QFETCH in the test of the same name. Tests that grab pixels or tap
// first show a 1280x720 host and wait for it to be exposed, since grabs and taps need mapped
// windows.
const QColor accent(0, 162, 232);
// A Disabled entry's title must show grey; the Current one's shows accent, above.
const QColor grey(127, 127, 127);

QColor textColour(const QWidget* widget)
{
    // Reads the colour set on the palette rather than drawn pixels, so it works before anything is
    // painted.
    return widget->palette().color(QPalette::WindowText);
}

// A popup with one row per text, ids 1, 2, 3...
QSelvaneMenuSelect* choicePopup(QWidget* owner, const QStringList& texts)
{
    // The popup is parented to owner and goes with it; rows are created without a parent, and
    // addSelectable links them to the popup (row->owner becomes the popup).
    auto* popup = new QSelvaneMenuSelect(owner);
    for (int i = 0; i < texts.size(); ++i) {
        // Ids start at 1, so id equals position plus one, and no row has id 0.
        auto* row = new QSelvaneMenuSelectable(i + 1);
        row->label->setText(texts.at(i));
        popup->addSelectable(row);
    }
    return popup;
}

// Which rows show the check mark, and which switches can be tapped.
QString checks(QSelvaneMenuSelect* popup, int rows)
{
    // Expects rows with ids 1 to rows to exist in the popup.
    QString marks;
    for (int id = 1; id <= rows; ++id) {
        const QSelvaneSwitch* mark = popup->findSelectable(id)->switchButton;
        // x is checked and tappable, X checked and locked, . unchecked and tappable, - unchecked
        // and locked; with row 2 current, three rows read ".X.".
        marks +=
            mark->isChecked() ? (mark->isEnabled() ? 'x' : 'X') : (mark->isEnabled() ? '.' : '-');
    }
    return marks;
}

} // namespace

class TestMenuSelect : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and every data row, failing that run if its popups cannot all
    // be closed.
    void cleanup() { QVERIFY(PopupHelper::closeAllPopups()); }
    void popupBuild();
    void rowsJoinOnePopup();
    void setCurrent_data();
    void setCurrent();
    void tapsMoveTheCheckMark();
    void closing_data();
    void closing();
    void findSelectable();
    void opensWithTheCurrentChoiceInView();
    void longEntryWrapsInsideTheList_data();
    void longEntryWrapsInsideTheList();
    void entryStates();
    void entryColumn();
    void tapEntry_data();
    void tapEntry();
};

void TestMenuSelect::popupBuild()
{
    Host owner(QSize(1280, 720));
    QVERIFY(owner.showExposed());
    QSelvaneMenuSelect* popup = choicePopup(&owner, {"Mono", "Stereo"});
    // The popup has a fixed 600x450 size before it is shown.
    QCOMPARE(popup->size(), QSize(600, 450));
    // The result starts at 1, the same value Cancel produces in closing(), so a popup closed any
    // other way reads as cancelled.
    QCOMPARE(popup->result, 1);
    QCOMPARE(popup->current(), nullptr);
    QCOMPARE(popup->font().pixelSize(), 28);
    QCOMPARE(popup->lineWidth(), 4);
    QCOMPARE(popup->cancelButton->text(), QStringLiteral("Cancel"));
    QCOMPARE(popup->okButton->text(), QStringLiteral("OK"));

    popup->setTitle(QStringLiteral("Channel mode"));
    popup->centreOver(&owner);
    popup->show();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QVERIFY(popup->titleLabel->isVisible());
    // An empty title hides the title label rather than showing a blank line.
    popup->setTitle(QString());
    QVERIFY(!popup->titleLabel->isVisible());

    // Grey panel, white rows and buttons, Cancel left of OK along the bottom.
    const QImage image = popup->grab().toImage();
    const QSelvaneMenuSelectable* first = popup->findSelectable(1);
    // 20 pixels left of and 10 pixels above the first row's bottom-right corner, mapped into popup
    // coordinates, lands on the row's background clear of its text.
    const QPoint belowText = first->mapTo(popup, first->rect().bottomRight()) - QPoint(20, 10);
    QCOMPARE(image.pixelColor(belowText), QColor(50, 50, 50));
    // Pixel (2, 2) lies inside the 4-pixel frame.
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white)); // the panel's frame
    QCOMPARE(popup->cancelButton->height(), 80);
    QVERIFY(popup->cancelButton->x() < popup->okButton->x());
    // Inside the 4-pixel frame and the 10-pixel margin.
    QCOMPARE(popup->okButton->geometry().bottom(), 450 - 4 - 10 - 1);
    const QPoint okInside = popup->okButton->geometry().topLeft() + QPoint(30, 10);
    QCOMPARE(image.pixelColor(okInside), QColor(Qt::white));
    QCOMPARE(textColour(first->label), QColor(Qt::white));
    QCOMPARE(first->switchButton->geometry().left(), 0);
    // The label starts after the 72-pixel switch plus a 15-pixel gap, at x = 87.
    QCOMPARE(first->label->geometry().left(), 72 + 15);
}

void TestMenuSelect::rowsJoinOnePopup()
{
    QWidget owner;
    QSelvaneMenuSelect* popup = choicePopup(&owner, {"Mono", "Stereo"});
    QSelvaneMenuSelect* other = choicePopup(&owner, {"Left"});
    QSelvaneMenuSelectable* row = popup->findSelectable(1);
    QCOMPARE(row->owner, popup);

    // Adding its own row again, a row owned by another popup, or null must all leave this popup's
    // layout unchanged.
    popup->addSelectable(row);
    popup->addSelectable(other->findSelectable(1));
    popup->addSelectable(nullptr);
    QCOMPARE(popup->list->contentLayout->count(), 2);
    // The other popup keeps its row and its layout count.
    QCOMPARE(other->findSelectable(1)->owner, other);
    QCOMPARE(other->list->contentLayout->count(), 1);
}

void TestMenuSelect::setCurrent_data()
{
    // Every target other than a row of this popup is refused as a new current row.
    QTest::addColumn<QString>("target"); // a row id, "null", "foreign" or "unowned"
    QTest::addColumn<int>("current");    // id of current() afterwards
    QTest::addColumn<QString>("marks");  // X checked and locked, . unchecked and free

    // Row 2 is current to begin with.
    QTest::newRow("another row") << "3" << 3 << "..X";
    QTest::newRow("the current row") << "2" << 2 << ".X.";
    // Passing null clears every check mark, yet current() still returns row 2.
    QTest::newRow("null: unchecked, still current") << "null" << 2 << "...";
    // Foreign and unowned rows also clear row 2's mark while current() stays row 2.
    QTest::newRow("a row of another popup") << "foreign" << 2 << "...";
    QTest::newRow("a row of no popup") << "unowned" << 2 << "...";
}

void TestMenuSelect::setCurrent()
{
    QFETCH(QString, target);
    QFETCH(int, current);
    QFETCH(QString, marks);

    QWidget owner;
    QSelvaneMenuSelect* popup = choicePopup(&owner, {"Mono", "Stereo", "Dual Mono"});
    QSelvaneMenuSelect* other = choicePopup(&owner, {"Left"});
    // Owned by no popup and living on the stack; it is declared after owner and so is destroyed
    // first.
    QSelvaneMenuSelectable unowned(7);
    popup->setCurrent(popup->findSelectable(2));
    QCOMPARE(checks(popup, 3), QStringLiteral(".X."));

    // Maps the data column's target name to a row pointer; any other text is read as a row id.
    QSelvaneMenuSelectable* row = target == "null"      ? nullptr
                                  : target == "foreign" ? other->findSelectable(1)
                                  : target == "unowned" ? &unowned
                                                        : popup->findSelectable(target.toInt());
    popup->setCurrent(row);
    QVERIFY(popup->current());
    QCOMPARE(popup->current()->id, current);
    QCOMPARE(checks(popup, 3), marks);
    // setCurrent never checks a row that lies outside the popup it was called on.
    QVERIFY(!other->findSelectable(1)->switchButton->isChecked());
    QVERIFY(!unowned.switchButton->isChecked());
}

void TestMenuSelect::tapsMoveTheCheckMark()
{
    Host owner(QSize(1280, 720));
    QVERIFY(owner.showExposed());
    QSelvaneMenuSelect* popup = choicePopup(&owner, {"Mono", "Stereo", "Dual Mono"});
    popup->centreOver(&owner);
    popup->show();
    QVERIFY(QTest::qWaitForWindowExposed(popup));

    // A tap on the text selects the row, just as a tap on its switch does.
    tap(popup->findSelectable(1)->label); // on the text
    QCOMPARE(checks(popup, 3), QStringLiteral("X.."));
    tap(popup->findSelectable(3)->switchButton); // on the check mark
    QCOMPARE(checks(popup, 3), QStringLiteral("..X"));
    // The current row's switch is locked (X), so tapping it again cannot uncheck it.
    tap(popup->findSelectable(3)->switchButton); // the current one stays
    QCOMPARE(checks(popup, 3), QStringLiteral("..X"));
    // A tap on the current row's text also leaves the selection as it is.
    tap(popup->findSelectable(3)->label);
    QCOMPARE(checks(popup, 3), QStringLiteral("..X"));
    QCOMPARE(popup->current()->id, 3);
}

void TestMenuSelect::closing_data()
{
    // With 0, findSelectable finds no row, so setCurrent receives null and nothing is current.
    QTest::addColumn<int>("chosen"); // id made current first; 0 none
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");

    // OK gives 0 and Cancel gives 1.
    QTest::newRow("OK with a choice") << 2 << "OK" << 0;
    // OK with no current row reports the cancel value.
    QTest::newRow("OK without a choice is a cancel") << 0 << "OK" << 1;
    QTest::newRow("Cancel with a choice") << 2 << "Cancel" << 1;
}

void TestMenuSelect::closing()
{
    QFETCH(int, chosen);
    QFETCH(QString, button);
    QFETCH(int, result);

    Host owner(QSize(1280, 720));
    QVERIFY(owner.showExposed());
    // QPointer turns null once the popup is deleted, which the last check waits for.
    QPointer<QSelvaneMenuSelect> popup = choicePopup(&owner, {"Mono", "Stereo"});
    popup->setCurrent(popup->findSelectable(chosen));
    int seenResult = -1;
    int seenCurrent = -1;
    int closes = 0;
    // Result and current are read inside the handler, while the closed popup still exists.
    connect(popup, &QSelvanePopup::popupClosed, this, [&] {
        auto* closed = qobject_cast<QSelvaneMenuSelect*>(sender());
        ++closes;
        seenResult = closed->result;
        seenCurrent = closed->current() ? closed->current()->id : 0;
    });
    popup->show();
    QVERIFY(PopupHelper::clickButton(popup, button));
    // Exactly one popupClosed signal arrives for a single button click.
    QCOMPARE(closes, 1);
    QCOMPARE(seenResult, result);
    QCOMPARE(seenCurrent, chosen);
    // Polls, because the popup may be deleted only after the event loop has run.
    QTRY_VERIFY(popup.isNull());
}

void TestMenuSelect::findSelectable()
{
    QWidget owner;
    QSelvaneMenuSelect* popup = choicePopup(&owner, {"Mono", "Stereo"});
    // A second row with id 2, added after "Stereo".
    auto* twin = new QSelvaneMenuSelectable(2);
    popup->addSelectable(twin);
    // Puts a widget that is not a row at the top of the list; lookup must skip it.
    popup->list->contentLayout->insertWidget(0, new QLabel(QStringLiteral("heading")));
    // With two rows sharing id 2, the one added first is returned.
    QCOMPARE(popup->findSelectable(2)->label->text(), QStringLiteral("Stereo"));
    // Ids that no row carries give null, negative ones included.
    QCOMPARE(popup->findSelectable(9), nullptr);
    QCOMPARE(popup->findSelectable(-1), nullptr);
}

void TestMenuSelect::opensWithTheCurrentChoiceInView()
{
    Host owner(QSize(1280, 720));
    QVERIFY(owner.showExposed());
    QStringList texts;
    // Twenty rows do not fit in the list, so showing the popup has to scroll to reach row 18.
    for (int i = 1; i <= 20; ++i)
        texts << QStringLiteral("Choice %1").arg(i);
    QSelvaneMenuSelect* popup = choicePopup(&owner, texts);
    QSelvaneMenuSelectable* last = popup->findSelectable(18);
    popup->setCurrent(last);
    popup->show();
    QVERIFY(QTest::qWaitForWindowExposed(popup));

    QWidget* viewport = popup->list->viewport();
    // The row's rectangle in viewport coordinates, for comparing against what is visible.
    const QRect shown = QRect(last->mapTo(viewport, QPoint(0, 0)), last->size());
    QVERIFY(popup->list->verticalScrollBar()->value() > 0);
    QVERIFY2(viewport->rect().contains(shown), "the current choice is out of view");
}

// A choice too long for the list (a dialled address has no space) wraps,
// at any character when it must: the list never slides sideways, every
// switch stays whole, and callers still read the text as it was given.
void TestMenuSelect::longEntryWrapsInsideTheList_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("current"); // id, 0 for none
    QTest::addColumn<int>("longId");

    // 4 + 60 + 9 = 73 characters with no space, so wrapping has to break inside the word.
    const QString address =
        QStringLiteral("sip:") + QString(60, QLatin1Char('x')) + QStringLiteral("@10.0.0.9");
    QTest::newRow("address without space, current")
        << QStringList{"Mono", address, "Stereo"} << 2 << 2;
    QTest::newRow("long word among words, current last")
        << QStringList{"A", "B", "Codec " + QString(70, QLatin1Char('y')) + " stream"} << 3 << 3;
    QTest::newRow("long entry first, none current")
        << QStringList{QString(100, QLatin1Char('z')), "Mono"} << 0 << 1;
}

void TestMenuSelect::longEntryWrapsInsideTheList()
{
    QFETCH(QStringList, texts);
    QFETCH(int, current);
    QFETCH(int, longId);
    Host owner(QSize(1280, 720));
    QVERIFY(owner.showExposed());
    QSelvaneMenuSelect* popup = choicePopup(&owner, texts);
    if (current)
        popup->setCurrent(popup->findSelectable(current));
    popup->show();
    QVERIFY(QTest::qWaitForWindowExposed(popup));

    QWidget* viewport = popup->list->viewport();
    // The list is not scrolled sideways, and its content is no wider than its viewport.
    QCOMPARE(popup->list->horizontalScrollBar()->value(), 0);
    QVERIFY(popup->list->widget()->width() <= viewport->width());
    const auto within = [viewport](const QWidget* widget) {
        const QRect at(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
        // Only horizontal fit is checked; rows may still lie above or below the visible part.
        return at.left() >= 0 && at.right() < viewport->width();
    };
    for (int id = 1; id <= texts.size(); ++id) {
        const QSelvaneMenuSelectable* row = popup->findSelectable(id);
        QVERIFY2(within(row->switchButton), qPrintable(QStringLiteral("switch %1 cut").arg(id)));
        // The switch keeps its 72x50 size, however long the text next to it.
        QCOMPARE(row->switchButton->size(), QSize(72, 50));
        QVERIFY2(within(row->label), qPrintable(QStringLiteral("choice %1 cut").arg(id)));
        // Wrapping inserts nothing into the text callers read back.
        QCOMPARE(row->label->text(), texts.at(id - 1));
    }

    // The long choice takes the lines it needs, and its text is drawn on
    // more than one of them.
    QLabel* label = popup->findSelectable(longId)->label;
    const int line = label->fontMetrics().lineSpacing();
    // Waits until layout has given the label at least the height its text needs at its width.
    QTRY_VERIFY(label->height() >= label->heightForWidth(label->width()));
    // The label is at least two lines tall.
    QVERIFY(label->height() >= 2 * line);
    const QImage drawn = label->grab().toImage();
    int top = -1;
    int bottom = -1;
    // For each pixel row, stops at the first white pixel; top ends as the first row holding text
    // and bottom as the last.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixelColor(x, y) == QColor(Qt::white)) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
    QVERIFY(top >= 0);
    // A spread larger than one line spacing means the text is drawn across at least two lines, not
    // just padded.
    QVERIFY2(bottom - top > line, "the choice is drawn on one line");
}

void TestMenuSelect::entryStates()
{
    Host host;
    // An entry with id 4 made with host as its parent; column ends up pointing to that parent.
    QSelvaneMenuEntry entry(4, &host);
    entry.titleLabel->setText(QStringLiteral("Tools"));
    entry.setGeometry(0, 0, 300, 90);
    QVERIFY(host.showExposed());
    QCOMPARE(entry.column, &host);
    QCOMPARE(entry.state(), int(QSelvaneMenuEntry::Normal));
    QCOMPARE(entry.iconLabel->size(), QSize(80, 80));
    QCOMPARE(entry.iconLabel->x(), 0);
    QCOMPARE(entry.iconLabel->margin(), 5);
    QCOMPARE(entry.titleLabel->font().pixelSize(), 32);
    // Titles are right-aligned and vertically centred.
    QCOMPARE(entry.titleLabel->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(textColour(entry.titleLabel), QColor(Qt::white));

    entry.setState(QSelvaneMenuEntry::Current);
    QCOMPARE(textColour(entry.titleLabel), accent);
    entry.setState(QSelvaneMenuEntry::Disabled);
    QCOMPARE(textColour(entry.titleLabel), grey);
    // 7 is not one of the named states, and it shows white like Normal.
    entry.setState(7);
    QCOMPARE(textColour(entry.titleLabel), QColor(Qt::white));

    // Setting the state it has repaints nothing.
    QVERIFY(flushPaints(&entry));
    PaintCounter paints(entry.titleLabel);
    entry.setState(7);
    QVERIFY(flushPaints(&entry));
    QCOMPARE(paints.count, 0);
}

void TestMenuSelect::entryColumn()
{
    RecordingMenu menu;
    QSelvaneMenuEntries* column = menu.entries;
    QCOMPARE(column->menu, &menu);
    // The count before, including the entries the menu builds itself.
    const int before = column->contentLayout->count();

    // An entry made for another column stays out; one without a column joins.
    QWidget elsewhere;
    // Made with another widget as its parent, so the column refuses it.
    auto* foreign = new QSelvaneMenuEntry(20, &elsewhere);
    column->addEntry(foreign);
    column->addEntry(nullptr);
    QCOMPARE(column->contentLayout->count(), before);
    QCOMPARE(column->findEntry(20), nullptr);
    // An entry with no parent is adopted, and its column is set to this column.
    auto* loose = new QSelvaneMenuEntry(21);
    column->addEntry(loose);
    QCOMPARE(loose->column, column);
    QCOMPARE(column->findEntry(21), loose);
    QCOMPARE(column->findEntry(99), nullptr);

    // Current: one at a time; a disabled one or another column's is refused
    // and the previous one, though still named, shows Normal.
    QSelvaneMenuEntry* network = menu.entry(RecordingMenu::Network);
    QSelvaneMenuEntry* audio = menu.entry(RecordingMenu::Audio);
    column->setCurrentEntry(network);
    QCOMPARE(column->currentEntry(), network);
    QCOMPARE(network->state(), int(QSelvaneMenuEntry::Current));
    column->setCurrentEntry(audio);
    QCOMPARE(network->state(), int(QSelvaneMenuEntry::Normal));
    QCOMPARE(audio->state(), int(QSelvaneMenuEntry::Current));
    // Disabling Tools first makes it a refused target.
    menu.entry(RecordingMenu::Tools)->setState(QSelvaneMenuEntry::Disabled);
    column->setCurrentEntry(menu.entry(RecordingMenu::Tools));
    // The refused call leaves audio as current, but audio now shows Normal.
    QCOMPARE(column->currentEntry(), audio);
    QCOMPARE(audio->state(), int(QSelvaneMenuEntry::Normal));
    QCOMPARE(menu.entry(RecordingMenu::Tools)->state(), int(QSelvaneMenuEntry::Disabled));
    // A foreign entry is refused in the same way and stays Normal.
    column->setCurrentEntry(foreign);
    QCOMPARE(column->currentEntry(), audio);
    QCOMPARE(foreign->state(), int(QSelvaneMenuEntry::Normal));
}

void TestMenuSelect::tapEntry_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("where"); // title or icon
    QTest::addColumn<bool>("selected");

    // Network is current and Tools disabled.
    QTest::newRow("another entry, on its title") << int(RecordingMenu::Audio) << "title" << true;
    QTest::newRow("another entry, on its icon") << int(RecordingMenu::Audio) << "icon" << true;
    QTest::newRow("the current entry") << int(RecordingMenu::Network) << "title" << false;
    QTest::newRow("a disabled entry") << int(RecordingMenu::Tools) << "title" << false;
}

void TestMenuSelect::tapEntry()
{
    QFETCH(int, entry);
    QFETCH(QString, where);
    QFETCH(bool, selected);

    RecordingMenu menu;
    // Disabled before Network is selected, so this row's tap has to be refused.
    menu.entry(RecordingMenu::Tools)->setState(QSelvaneMenuEntry::Disabled);
    // Makes Network current before any call is recorded that matters.
    QVERIFY(menu.selectEntryById(RecordingMenu::Network, -1));
    QVERIFY(menu.showExposed());
    // Clears setup calls, so only calls caused by the tap are compared.
    menu.calls.clear();

    QSelvaneMenuEntry* tapped = menu.entry(entry);
    tap(where == "icon" ? tapped->iconLabel : tapped->titleLabel);
    // A tap that selects records exactly one selectEntry call with the tapped id; a refused tap
    // records none.
    QCOMPARE(menu.calls,
             selected ? QStringList{QStringLiteral("selectEntry %1").arg(entry)} : QStringList{});
    QCOMPARE(menu.currentEntryId, selected ? entry : int(RecordingMenu::Network));
    // The column's current entry has to agree with the menu's recorded id.
    QCOMPARE(menu.entries->currentEntry()->id, menu.currentEntryId);
}

QTEST_MAIN(TestMenuSelect)
#include "tst_menuselect.moc"
