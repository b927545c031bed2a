// The project selector: rows from the device's "|"-separated list, the file
// a new project gets (never one the list holds, however long it is), the
// choice by the switches and the two buttons, and its look.
#include "PopupHelper.h"
#include "QSelvaneProjectSelector.h"
#include "QSelvaneSwitch.h"

#include <QLabel>
#include <QScrollArea>
#include <QtTest>

// The rows and switches are found as child widgets, so these tests depend on the selector's widget
// tree.
class tst_ProjectSelector : public QObject
{
    Q_OBJECT

private slots:
    // Each test must leave no popup open.
    void cleanup() { QVERIFY(PopupHelper::closeAllPopups()); }

    void rows_data();
    void rows();
    void nextProjectFile_data();
    void nextProjectFile();
    void choosing();
    void newProject();
    void look();

private:
    // The row labels live in the scroll area's inner widget.
    static QStringList rowTexts(QSelvaneProjectSelector& selector)
    {
        QStringList texts;
        for (const QLabel* label :
             selector.findChild<QScrollArea*>()->widget()->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }
    // Each row has one switch, so rows compares the switch count with the row count.
    static QList<QSelvaneSwitch*> switches(QSelvaneProjectSelector& selector)
    {
        return selector.findChildren<QSelvaneSwitch*>();
    }
};

// Each number is zero-padded to three digits and followed by "|": numbered(1, 3) is
// "001.prjt|002.prjt|003.prjt|".
QString numbered(int first, int last)
{
    QString list;
    for (int n = first; n <= last; ++n)
        list += QString::asprintf("%03d.prjt|", n);
    return list;
}

// The first row is always "Default Project", and with index 0 it selects "zel.prjt" even when the
// list is empty. The list's own "zel.prjt" and the empty part get no row. ".prjt" and "12b" are
// shown as they stand, and the new file is one past 12, taken from "12b".
void tst_ProjectSelector::rows_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("newFile");
    QTest::newRow("empty") << QString() << QStringList{"Default Project"}
                           << QStringLiteral("001.prjt");
    // The new file is 008 rather than the unused 002: it is one past the highest number.
    QTest::newRow("numbered") << QStringLiteral("zel.prjt|001.prjt|007.prjt|")
                              << QStringList{"Default Project", "Project: 001", "Project: 007"}
                              << QStringLiteral("008.prjt");
    QTest::newRow("named") << QStringLiteral("notes.prjt||zel.prjt|.prjt|12b|")
                           << QStringList{"Default Project", "Project: notes", "Project: .prjt",
                                          "Project: 12b"}
                           << QStringLiteral("013.prjt");
}

void tst_ProjectSelector::rows()
{
    QFETCH(QString, list);
    QFETCH(QStringList, texts);
    QFETCH(QString, newFile);
    QSelvaneProjectSelector selector;
    selector.setProjectList(list);
    selector.setTitle(QStringLiteral("Select your project"));
    selector.setupUi();
    // The switches start with the first row chosen.
    QCOMPARE(rowTexts(selector), texts);
    QCOMPARE(QString::fromStdString(selector.newProject()), newFile);
    QCOMPARE(selector.selectedIndex(), 0);
    QCOMPARE(selector.selectedProject(), std::string("zel.prjt"));
    QCOMPARE(switches(selector).size(), texts.size());
    QVERIFY(switches(selector).first()->isChecked());
}

void tst_ProjectSelector::nextProjectFile_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("newFile");
    // The highest number lies beyond the 50 parts that get rows.
    QTest::newRow("60 projects") << numbered(1, 60) << QStringLiteral("061.prjt");
    // numbered(100, 178) gives 79 parts. Adding 400 makes 80, with the highest number at the end.
    QTest::newRow("highest last of 80")
        << numbered(100, 178) + QStringLiteral("400.prjt|") << QStringLiteral("401.prjt");
    // Three digits is the least width, so 1001 keeps its four digits.
    QTest::newRow("four digits") << QStringLiteral("1000.prjt|") << QStringLiteral("1001.prjt");
    // A number beyond an int is skipped, and so is the int maximum, whose successor would
    // overflow. Either way the next file follows 001.
    QTest::newRow("beyond int") << QStringLiteral("99999999999.prjt|001.prjt|")
                                << QStringLiteral("002.prjt");
    QTest::newRow("int maximum") << QStringLiteral("2147483647.prjt|001.prjt|")
                                 << QStringLiteral("002.prjt");
    // A negative number is skipped, so the list counts as holding none.
    QTest::newRow("negative") << QStringLiteral("-4.prjt|") << QStringLiteral("001.prjt");
}

void tst_ProjectSelector::nextProjectFile()
{
    QFETCH(QString, list);
    QFETCH(QString, newFile);
    const std::string next = QSelvaneProjectSelector::nextProjectFile(list);
    QCOMPARE(QString::fromStdString(next), newFile);
    // Whatever the number, the new name must not be one of the list's parts.
    QVERIFY(!list.split(QLatin1Char('|')).contains(QString::fromStdString(next)));
}

void tst_ProjectSelector::choosing()
{
    QSelvaneProjectSelector selector;
    // Sixty projects exceed MaxRows, so the rows stop at 049.
    selector.setProjectList(numbered(1, 60));
    selector.setupUi();
    QCOMPARE(switches(selector).size(), QSelvaneProjectSelector::MaxRows);
    QCOMPARE(rowTexts(selector).last(), QStringLiteral("Project: 049"));

    // Index 0 is the default row, so index 2 is the second listed file, 002.
    QSelvaneSwitch* third = switches(selector).at(2);
    third->click();
    QCOMPARE(selector.selectedIndex(), 2);
    QCOMPARE(selector.selectedProject(), std::string("002.prjt"));
    QVERIFY(third->isChecked());
    QVERIFY(!switches(selector).first()->isChecked());
    // The switches act like radio buttons: clicking the chosen switch again does not uncheck it.
    third->click(); // again: stays chosen
    QVERIFY(third->isChecked());
    QCOMPARE(selector.selectedIndex(), 2);
}

void tst_ProjectSelector::newProject()
{
    // The selector is made on the heap because it is shown and closed as a popup.
    auto* selector = new QSelvaneProjectSelector;
    selector->setProjectList(QStringLiteral("zel.prjt|001.prjt|007.prjt|"));
    selector->setupUi();
    QList<QPair<int, std::string>> closed;
    // The choice is read in the close handler, while the selector still holds it.
    connect(selector, &QSelvanePopup::popupClosed, this, [&closed, selector] {
        closed << qMakePair(selector->selectedIndex(), selector->selectedProject());
    });
    selector->show();
    // Delete is disabled, since nothing but the default row is chosen.
    QVERIFY(!PopupHelper::findButton(selector, QStringLiteral("Delete"))->isEnabled());
    QVERIFY(PopupHelper::clickButton(selector, QStringLiteral("New Project")));
    QCOMPARE(closed.size(), 1);
    // "New Project" closes with index -1 and the next file name. With 001 and 007 listed, that
    // name is 008.
    QCOMPARE(closed.first().first, -1);
    QCOMPARE(closed.first().second, std::string("008.prjt"));
    QCOMPARE(selector->result, 1);
}

// A dark panel with white rows; New and Select white, Delete grey.
void tst_ProjectSelector::look()
{
    QSelvaneProjectSelector selector;
    selector.setProjectList(QStringLiteral("001.prjt|"));
    selector.setupUi();
    // The pixel checks below assume this 600 by 480 size.
    QCOMPARE(selector.size(), QSize(600, 480));
    const QImage image = selector.grab().toImage();
    // The disabled Delete button at (30, 330) shares the panel's colour, so it cannot be told
    // apart from the background.
    QCOMPARE(image.pixelColor(300, 300), QColor(50, 50, 50));
    QCOMPARE(image.pixelColor(330, 330), QColor(Qt::white)); // New Project
    QCOMPARE(image.pixelColor(30, 440), QColor(Qt::white));  // Select
    QCOMPARE(image.pixelColor(30, 330), QColor(50, 50, 50)); // Delete, disabled
    QCOMPARE(PopupHelper::findButton(&selector, QStringLiteral("Select"))->geometry(),
             QRect(25, 385, 550, 60));
}

QTEST_MAIN(tst_ProjectSelector)
#include "tst_projectselector.moc"
