#pragma once

// The settings page's test rig: the demo device on loopback with the
// process-wide facade connected to it (the page and the device model talk
// through that one), the UI's identity set for the record store, and the
// page shown at 1280 x 720 in the device window's colours and font. Call
// start() in init() and stop() in cleanup():
//
//   QVERIFY2(m_rig.start(), qPrintable(m_rig.error()));
//   m_rig.fake().setParam("network", "", "network", "aoip,eth.0");
//   QVERIFY(m_rig.page()->selectEntryById(1, -1));
//   QSelvaneMenuItem* row = m_rig.row(7);
//   QVERIFY(m_rig.choose(row, 0x100));   // through the row's choice popup
//
// Probe menus: a test registers a menu of its own at any id (a later
// registration wins over the page's), whose page holds the rows it names and
// whose functions write what they were called with into the rig's log.
//
//   m_rig.probe(12, {{30, QSelvaneMenuItem::TextEdit, "Name", "a"}}).deferred = true;
//   m_rig.install();

#include "CCom.h"
#include "DemoDevice.h"
#include "FakeDevice.h"
#include "PopupHelper.h"
#include "QSelvane.h"
#include "QSelvaneMenuEntries.h"
#include "QSelvaneMenuEntry.h"
#include "QSelvaneMenuHeader.h"
#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneMenuSelect.h"
#include "QSelvaneMenuSelectable.h"
#include "QSelvaneMessage.h"
#include "QSelvaneSettingsPage.h"
#include "QSelvaneVirtual.h"
#include "ProcessDeviceRig.h"
#include "SettingsRows.h"
#include "TComAudioConnection.h"
#include "TComDevice.h"

#include <QLabel>
#include <QMap>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <vector>

struct ProbeRow
{
    int id;
    int kind;
    const char* title;
    const char* value;
};

// A probe menu: what its page holds and how its functions answer.
struct ProbeMenu
{
    int id = -1;
    int context = SettingsMenuHandler::AnyContext;
    std::vector<ProbeRow> rows;
    // The rows (anywhere) that open it; its own id by default.
    QList<int> openedBy;
    // Gives the menu a modified check: a row whose value text differs from
    // `model` counts as an edit.
    bool deferred = false;
    QMap<int, QString> model;
    // Rows built locked.
    QList<int> locked;
    bool applies = true;
};

class SettingsRig
{
public:
    ~SettingsRig() { stop(); }

    bool start()
    {
        stop();
        QSelvane::accessLevel = QSelvane::AdministratorLevel;
        if (!m_device.start()) {
            m_error = m_device.error();
            return false;
        }
        zel::CCom::instance()->setIdentity("ui", "brindlemor_ui");
        m_page = std::make_unique<QSelvaneSettingsPage>();
        m_page->setWindowFlags(Qt::FramelessWindowHint);
        m_page->resize(1280, 720);
        QPalette pal = m_page->palette();
        pal.setBrush(QPalette::Window, Qt::black);
        pal.setColor(QPalette::WindowText, Qt::white);
        m_page->setPalette(pal);
        m_page->setAutoFillBackground(true);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(22);
        m_page->setFont(font);
        m_page->show();
        if (!QTest::qWaitForWindowExposed(m_page.get())) {
            m_error = QStringLiteral("the settings page is not shown");
            return false;
        }
        return true;
    }

    void stop()
    {
        PopupHelper::closeAllPopups();
        m_page.reset();
        m_probes.clear();
        m_installed = 0;
        log.clear();
        m_device.stop();
        QSelvane::accessLevel = QSelvane::OperatorLevel;
    }

    QSelvaneSettingsPage* page() const { return m_page.get(); }
    FakeDevice& fake() { return m_device.fake(); }
    ProcessDeviceRig& device() { return m_device; }
    const QString& error() const { return m_error; }

    // The shown page's row; null when none is shown or it lacks the row.
    QSelvaneMenuItem* row(int id) const
    {
        QSelvaneMenuItems* shown = m_page->currentPage();
        return shown ? shown->findItem(id) : nullptr;
    }
    // The shown menu's own modified check, asked directly rather than
    // through the header's mark.
    bool menuModified() const
    {
        QSelvaneMenuItems* shown = m_page->currentPage();
        const SettingsMenuHandler* menu = m_page->menuOf(shown);
        return menu && menu->isModified && menu->isModified(shown);
    }
    // Builds a menu through the page's table, as a tap on a row that
    // carries its id would.
    bool buildMenu(int menuId)
    {
        const SettingsMenuHandler* menu = m_page->findMenu(menuId);
        return menu && menu->build && menu->build(nullptr);
    }
    int shownMenu() const
    {
        QSelvaneMenuItems* shown = m_page->currentPage();
        return shown ? shown->menuId : -1;
    }
    QString valueText(int id) const
    {
        QSelvaneMenuItem* found = row(id);
        return found && found->valueLabel ? found->valueLabel->text() : QStringLiteral("<none>");
    }
    QColor valueColour(int id) const
    {
        QSelvaneMenuItem* found = row(id);
        return found && found->valueLabel ? found->valueLabel->palette().color(QPalette::WindowText)
                                          : QColor();
    }

    // The shown page's rows, top to bottom; none when no page is shown.
    QList<QSelvaneMenuItem*> shownRows() const
    {
        QList<QSelvaneMenuItem*> rows;
        QSelvaneMenuItems* shown = m_page->currentPage();
        if (!shown)
            return rows;
        QVBoxLayout* layout = shown->contentLayout;
        for (int i = 0; i < layout->count(); ++i) {
            if (auto* found = qobject_cast<QSelvaneMenuItem*>(layout->itemAt(i)->widget()))
                rows << found;
        }
        return rows;
    }

    // "24 DHCP = Active (locked)": the row's id, title and value, then `mark`
    // and " (locked)" when the row is locked. The row must have a value.
    static QString rowText(const QSelvaneMenuItem* row, const QString& mark = QString())
    {
        QString text =
            QStringLiteral("%1 %2 = %3")
                .arg(QString::number(row->id), row->titleLabel->text(), row->valueLabel->text()) +
            mark;
        if (row->disabled())
            text += QStringLiteral(" (locked)");
        return text;
    }

    // rowText() of every shown row; a heading (a row without a value) reads
    // as `heading` filled with its title, or is passed over when that is null.
    QStringList rowTexts(const char* heading = "[%1]") const
    {
        QStringList texts;
        for (QSelvaneMenuItem* shown : shownRows()) {
            if (shown->valueLabel)
                texts << rowText(shown);
            else if (heading)
                texts << QString::fromLatin1(heading).arg(shown->titleLabel->text());
        }
        return texts;
    }

    // The texts of the row's choices in their order.
    static QStringList choiceTexts(const QSelvaneMenuItem* target)
    {
        QStringList texts;
        for (const struct QSelvaneMenuItem::Choice& choice : target->choices())
            texts << choice.text;
        return texts;
    }
    // The same for the shown row with that id; none when it is not shown.
    QStringList choiceTexts(int id) const
    {
        QSelvaneMenuItem* found = row(id);
        return found ? choiceTexts(found) : QStringList();
    }
    // "0 Africa": each choice's id (in `base`) and text.
    QStringList numberedChoices(int id, int base = 10) const
    {
        QStringList texts;
        if (QSelvaneMenuItem* found = row(id)) {
            for (const struct QSelvaneMenuItem::Choice& choice : found->choices())
                texts << QStringLiteral("%1 %2").arg(choice.id, 0, base).arg(choice.text);
        }
        return texts;
    }

    // A tap on the row's texts, as the operator does.
    static void tap(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
    void tapRow(QSelvaneMenuItem* target) { tap(target->titleLabel); }
    void tapEntry(int id) { tap(m_page->entries->findEntry(id)->titleLabel); }

    // Chooses the choice with that id in the row's choice popup and confirms
    // it; false when no popup opened or it lacks the choice.
    bool choose(QSelvaneMenuItem* target, int choiceId)
    {
        if (!target)
            return false;
        tapRow(target);
        auto* popup = PopupHelper::waitForPopup<QSelvaneMenuSelect>();
        if (!popup)
            return false;
        QSelvaneMenuSelectable* choice = popup->findSelectable(choiceId);
        if (!choice) {
            PopupHelper::closePopup(popup, 1);
            return false;
        }
        popup->setCurrent(choice);
        return PopupHelper::closePopup(popup, 0);
    }

    // Types into the row's keyboard and confirms it.
    bool type(QSelvaneMenuItem* target, const QString& text)
    {
        if (!target)
            return false;
        tapRow(target);
        auto* keyboard = PopupHelper::waitForPopup<QSelvaneVirtual>();
        if (!keyboard)
            return false;
        keyboard->lineEdit.setText(text);
        return PopupHelper::closePopup(keyboard, 0);
    }

    // The text of the open message, or a null text when none opened in time.
    static QString messageText(int timeoutMs = PopupHelper::DefaultTimeoutMs)
    {
        auto* message = PopupHelper::waitForPopup<QSelvaneMessage>(timeoutMs);
        return message ? message->text() : QString();
    }

    // An audio call registered in the device model.
    static TComAudioConnection* addCall(int type, const std::string& network, int id = 60)
    {
        auto* call = new TComAudioConnection(zel::CCom::instance(), type);
        call->id = id;
        call->network = network;
        TComDevice::instance()->addConnection(call);
        return call;
    }

    // ---- Probe menus ----
    ProbeMenu& probe(int id, std::vector<ProbeRow> rows = {})
    {
        m_probes.emplace_back(std::make_unique<ProbeMenu>());
        ProbeMenu& menu = *m_probes.back();
        menu.id = id;
        menu.rows = std::move(rows);
        menu.openedBy = {id};
        return menu;
    }

    // Registers every probe made since the last call.
    void install()
    {
        for (; m_installed < m_probes.size(); ++m_installed)
            m_page->registerMenu(handlerOf(*m_probes[m_installed]));
    }

    // Probe top menus 1..6 and sub-menus as the routing tests open them:
    // 1 holds links 10, 12, 119, 243, 254; 2 the codec rows 99, 100; 4 row
    // 170; 5 row 206 (locked) leading to 221; 6, 12, 119 and 243 a row 500;
    // 10 row 77.
    void installMenuTree()
    {
        using Kind = QSelvaneMenuItem::Kind;
        probe(1, {{10, Kind::Submenu, "AoIP settings", ""},
                  {12, Kind::Submenu, "LAN1 settings", ""},
                  {119, Kind::Submenu, "RAVENNA", ""},
                  {243, Kind::Submenu, "Audio Connections", ""},
                  {254, Kind::Submenu, "Detailed Statistics", ""}});
        probe(2, {{99, Kind::Submenu, "Codec 1", ""}, {100, Kind::Submenu, "Codec 2", ""}});
        probe(3);
        probe(4, {{170, Kind::Submenu, "Call Profiles", ""}});
        probe(5, {{206, Kind::Submenu, "Miscellaneous", ""}}).locked = {206};
        probe(6, {{500, Kind::Submenu, "More", ""}});
        probe(10, {{77, Kind::Submenu, "Account 1", ""}});
        for (int id : {12, 119, 243})
            probe(id, {{500, Kind::Submenu, "More", ""}});
        for (int id : {77, 99, 100, 170, 254, 500})
            probe(id);
        probe(206, {{221, Kind::Submenu, "FTP server", ""}});
        probe(221);
        install();
    }

    // What the probes were called with: "build 12", "apply 12", ...
    QStringList log;

    static QString noticeName(SettingsMenuHandler::Notice notice)
    {
        using Notice = SettingsMenuHandler::Notice;
        switch (notice) {
        case Notice::DefaultNetwork:
            return QStringLiteral("DefaultNetwork");
        case Notice::SecondaryNetwork:
            return QStringLiteral("SecondaryNetwork");
        case Notice::DefaultCodec:
            return QStringLiteral("DefaultCodec");
        case Notice::CodecChange:
            return QStringLiteral("CodecChange");
        case Notice::EthernetConfig:
            return QStringLiteral("EthernetConfig");
        case Notice::AudioChangeset:
            return QStringLiteral("AudioChangeset");
        case Notice::AudioParameter:
            return QStringLiteral("AudioParameter");
        case Notice::CallStatus:
            return QStringLiteral("CallStatus");
        case Notice::CallStatistic:
            return QStringLiteral("CallStatistic");
        }
        return QString();
    }

private:
    SettingsMenuHandler handlerOf(const ProbeMenu& menu)
    {
        SettingsMenuHandler handler(menu.id, menu.context);
        // Top menus open by their entry, others by their rows.
        if (menu.id > QSelvaneSettingsPage::EntryStatus)
            handler.openedBy = menu.openedBy;
        const ProbeMenu* probeMenu = &menu;
        handler.build = [this, probeMenu](QSelvaneMenuItem* row) {
            log << QStringLiteral("build %1%2")
                       .arg(probeMenu->id)
                       .arg(row ? QStringLiteral(" from %1").arg(row->id) : QString());
            auto* items = new QSelvaneMenuItems(
                probeMenu->id, probeMenu->context == -2 ? -1 : probeMenu->context, m_page.get());
            for (const ProbeRow& probeRow : probeMenu->rows) {
                QSelvaneMenuItem* made = SettingsRow::addMenuRow(
                    items, probeRow.id, probeRow.kind, QString::fromLatin1(probeRow.title),
                    QString::fromLatin1(probeRow.value));
                made->setDisabled(probeMenu->locked.contains(probeRow.id));
                if (probeRow.kind == QSelvaneMenuItem::Wheel) {
                    made->addChoice(0, QStringLiteral("Off"));
                    made->addChoice(1, QStringLiteral("On"));
                    made->setCurrentChoiceText(QString::fromLatin1(probeRow.value));
                }
            }
            m_page->pushPage(items);
            return true;
        };
        handler.shownAgain = [this, probeMenu](QSelvaneMenuItems*, const QSelvaneMenuItems* left) {
            log << QStringLiteral("shownAgain %1 after %2")
                       .arg(probeMenu->id)
                       .arg(left ? left->menuId : -1);
        };
        if (menu.deferred) {
            handler.isModified = [probeMenu](QSelvaneMenuItems* page) {
                for (auto it = probeMenu->model.begin(); it != probeMenu->model.end(); ++it) {
                    QSelvaneMenuItem* found = page->findItem(it.key());
                    if (found && found->valueLabel->text() != it.value())
                        return true;
                }
                return false;
            };
        }
        handler.apply = [this, probeMenu](QSelvaneMenuItems*) {
            log << QStringLiteral("apply %1").arg(probeMenu->id);
            if (!probeMenu->applies)
                m_page->showMessage(QStringLiteral("Failed to apply changes!"), 0);
            return probeMenu->applies;
        };
        handler.refresh = [this, probeMenu](QSelvaneMenuItems*) {
            log << QStringLiteral("refresh %1").arg(probeMenu->id);
        };
        handler.itemChanged = [this, probeMenu](QSelvaneMenuItem* row) {
            log << QStringLiteral("itemChanged %1 row %2").arg(probeMenu->id).arg(row->id);
        };
        handler.notified = [this, probeMenu](QSelvaneMenuItems*, SettingsMenuHandler::Notice notice,
                                             TComAudioConnection* connection) {
            log << QStringLiteral("notified %1 %2%3")
                       .arg(probeMenu->id)
                       .arg(noticeName(notice))
                       .arg(connection ? QStringLiteral(" call %1").arg(connection->id)
                                       : QString());
        };
        return handler;
    }

    ProcessDeviceRig m_device;
    std::unique_ptr<QSelvaneSettingsPage> m_page;
    std::vector<std::unique_ptr<ProbeMenu>> m_probes;
    std::size_t m_installed = 0;
    QString m_error;
};
