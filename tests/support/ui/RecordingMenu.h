#pragma once

// The menu tests' fixture: a menu widget that records every call of its
// virtual operations and, as the settings page does, pushes a page of rows
// when an entry is selected or a Submenu row is activated. Everything else
// is the framework's own behaviour.

#include "QSelvaneMenuEntries.h"
#include "QSelvaneMenuEntry.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMenuSelectable.h"
#include "QSelvaneMenuWidget.h"
#include "QSelvaneVirtual.h"

#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QTest>
#include <QVector>

#include <utility>

struct RowDef
{
    int id;
    int kind;
    const char* title;
    const char* value;
};

class RecordingMenu : public QSelvaneMenuWidget
{
public:
    enum EntryId : int
    {
        Network = 1,
        Audio = 2,
        Tools = 3,
        Exit = 9
    };

    // A 1280 x 720 top-level in the device window's colours and font, with
    // the entries Network, Audio, Tools and Exit. The pages: Network holds
    // the Submenu "Interfaces" (11) and a Value row (12); Interfaces holds
    // the Submenu "Ethernet" (111); Ethernet a Value row (1111). Any other
    // menu opens an empty page for the test to fill.
    RecordingMenu()
    {
        // Frameless like the device window, so that global positions are
        // those of the content.
        setWindowFlags(Qt::FramelessWindowHint);
        resize(1280, 720);
        QPalette pal = palette();
        pal.setBrush(QPalette::Window, Qt::black);
        pal.setColor(QPalette::WindowText, Qt::white);
        setPalette(pal);
        setAutoFillBackground(true);
        QFont text(QStringLiteral("Arial"));
        text.setPixelSize(22);
        setFont(text);
        for (auto [id, title] : {std::pair{Network, "Network"}, std::pair{Audio, "Audio"},
                                 std::pair{Tools, "Tools"}, std::pair{Exit, "Exit"}}) {
            auto* entry = new QSelvaneMenuEntry(id, entries);
            entry->titleLabel->setText(QString::fromLatin1(title));
            addEntry(entry);
        }
        pages[Network] = {{11, QSelvaneMenuItem::Submenu, "Interfaces", "2 interfaces"},
                          {12, QSelvaneMenuItem::Value, "Name", "brindlemor"}};
        pages[11] = {{111, QSelvaneMenuItem::Submenu, "Ethernet", "up"}};
        pages[111] = {{1111, QSelvaneMenuItem::Value, "Address", "10.0.0.2"}};
    }

    bool showExposed()
    {
        show();
        return QTest::qWaitForWindowExposed(this);
    }

    QSelvaneMenuEntry* entry(int id) const { return entries->findEntry(id); }

    // A row on page, built as the settings page builds them.
    static QSelvaneMenuItem* addRow(QSelvaneMenuItems* page, int id, int kind, const QString& title,
                                    const QString& value = QString())
    {
        auto* row = new QSelvaneMenuItem(id, kind, page);
        row->titleLabel->setText(title);
        row->setValue(value);
        page->addItem(row);
        return row;
    }

    // The calls in order: "selectEntry 1", "itemChanged 12", "choiceMade 7 2"...
    QStringList calls;
    // What the prepare operations saw: whether the popup was already shown.
    bool preparedWhileShown = false;
    QPointer<QSelvaneVirtual> preparedKeyboard;
    QPointer<QSelvaneMenuSelect> preparedSelection;
    QMap<int, QVector<RowDef>> pages;
    // Rows built locked (disabled).
    QList<int> lockedRows;

    void back() override
    {
        calls << QStringLiteral("back");
        QSelvaneMenuWidget::back();
    }
    void apply() override
    {
        calls << QStringLiteral("apply");
        QSelvaneMenuWidget::apply();
    }
    void refresh() override
    {
        calls << QStringLiteral("refresh");
        QSelvaneMenuWidget::refresh();
    }
    void openEntry(QSelvaneMenuEntry* entry) override
    {
        calls << QStringLiteral("openEntry %1 target %2").arg(entry->id).arg(openTarget);
        QSelvaneMenuWidget::openEntry(entry);
    }
    bool selectEntry(QSelvaneMenuEntry* entry) override
    {
        calls << QStringLiteral("selectEntry %1").arg(entry->id);
        if (!QSelvaneMenuWidget::selectEntry(entry))
            return false;
        if (entry->id == Exit)
            emit pageActivated(returnPage);
        else
            pushPage(buildPage(entry->id));
        return true;
    }
    void itemActivated(QSelvaneMenuItem* row) override
    {
        calls << QStringLiteral("itemActivated %1").arg(row->id);
        QSelvaneMenuWidget::itemActivated(row);
        if (row->kind == QSelvaneMenuItem::Submenu)
            pushPage(buildPage(row->id));
    }
    void prepareKeyboard(QSelvaneMenuItem* row, QSelvaneVirtual* keyboard) override
    {
        calls << QStringLiteral("prepareKeyboard %1").arg(row ? row->id : -1);
        preparedWhileShown = keyboard->isVisible();
        preparedKeyboard = keyboard;
    }
    void prepareSelection(QSelvaneMenuItem* row, QSelvaneMenuSelect* popup) override
    {
        calls << QStringLiteral("prepareSelection %1").arg(row ? row->id : -1);
        preparedWhileShown = popup->isVisible();
        preparedSelection = popup;
    }
    void itemChanged(QSelvaneMenuItem* row) override
    {
        calls << QStringLiteral("itemChanged %1").arg(row->id);
    }
    void textEntered(QSelvaneMenuItem* row, QSelvaneVirtual* keyboard) override
    {
        calls << QStringLiteral("textEntered %1 %2").arg(row->id).arg(keyboard->lineEdit.text());
    }
    void choiceMade(QSelvaneMenuItem* row, QSelvaneMenuSelect* popup) override
    {
        calls << QStringLiteral("choiceMade %1 %2").arg(row->id).arg(popup->current()->id);
    }
    bool selectEntryById(int entryId, int target) override
    {
        calls << QStringLiteral("selectEntryById %1 %2").arg(entryId).arg(target);
        return QSelvaneMenuWidget::selectEntryById(entryId, target);
    }
    bool openPath(QList<int> path) override
    {
        calls << QStringLiteral("openPath");
        return QSelvaneMenuWidget::openPath(path);
    }

    QSelvaneMenuItems* buildPage(int menuId)
    {
        auto* page = new QSelvaneMenuItems(menuId, this);
        for (const RowDef& rowDef : pages.value(menuId)) {
            QSelvaneMenuItem* row =
                addRow(page, rowDef.id, rowDef.kind, QString::fromLatin1(rowDef.title),
                       QString::fromLatin1(rowDef.value));
            row->setDisabled(lockedRows.contains(rowDef.id));
        }
        return page;
    }
};

// Where a shown popup was moved to. The offscreen platform shifts a popup
// window by the frame margins it gives to framed windows once it is shown;
// the shift is measured once on a probe.
inline QPoint placedAt(const QWidget* popup)
{
    static const QPoint shift = [] {
        QSelvanePopup probe;
        probe.resize(10, 10);
        probe.move(100, 100);
        probe.show();
        const QPoint moved = probe.pos() - QPoint(100, 100);
        probe.hide();
        return moved;
    }();
    return popup->pos() - shift;
}

// A tap on a widget of a row, entry or header: press and release at its
// centre, passed on to the parents as the window system does.
inline void tap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}
