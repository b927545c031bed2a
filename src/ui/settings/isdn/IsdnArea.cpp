// The ISDN menu (11): the "5as" flag, the D-channel protocol, the local
// numbers and sub-addresses of the two B channels and the SPID of "isdn.0",
// edited on the page's own ISDN controller (isdnController) and written when
// the operator presses the header's check button.
#include "IsdnArea.h"

#include "QSelvaneSettingsPage.h"

#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSwitch.h"
#include "SettingsBinding.h"
#include "SettingsRows.h"

#include <QLabel>

#include <functional>
#include <string>
#include <vector>

namespace {

#define TR(text) QT_TRANSLATE_NOOP("QSelvaneSettingsPage", text)

using Isdn = TComIsdnController;

enum IsdnRow : int
{
    Row5as = 34,
    RowProtocol = 35,
    RowLocalNumber1 = 36,
    RowLocalNumber2 = 37,
    RowSubAddress1 = 38,
    RowSubAddress2 = 39,
    RowSpid = 40
};

const std::string kIsdnNetwork = "isdn.0";

// The text rows, in the order built. NI-1 / NI-2 identifies the terminal by
// its SPID; the other protocols by the numbers and sub-addresses.
struct TextRow
{
    int id;
    const char* title;
    std::string Isdn::*field;
    bool (Isdn::*setter)(const std::string&, bool);
    const std::string* key;
};

const TextRow kTextRows[] = {
    {RowLocalNumber1, TR("Local Number 1"), &Isdn::addrB1, &Isdn::setAddrB1, &Isdn::KeyAddrB1},
    {RowLocalNumber2, TR("Local Number 2"), &Isdn::addrB2, &Isdn::setAddrB2, &Isdn::KeyAddrB2},
    {RowSubAddress1, TR("Sub-Address 1"), &Isdn::subaddrB1, &Isdn::setSubaddrB1,
     &Isdn::KeySubaddrB1},
    {RowSubAddress2, TR("Sub-Address 2"), &Isdn::subaddrB2, &Isdn::setSubaddrB2,
     &Isdn::KeySubaddrB2},
    {RowSpid, TR("SPID"), &Isdn::spid, &Isdn::setSpid, &Isdn::KeySpid},
};

struct ProtocolText
{
    int id;
    const char* text;
};

const ProtocolText kProtocols[] = {
    {Isdn::ProtocolUdss1, TR("Euro ISDN")},
    {Isdn::ProtocolNi2, TR("NI-1 / NI-2")},
    {Isdn::ProtocolNtt, TR("NTT")},
};

#undef TR

bool textRowLocked(int rowId, int protocol)
{
    return (protocol == Isdn::ProtocolNi2) != (rowId == RowSpid);
}

// The rows written in one request, in the order of its keys. A failed
// write puts the controller back, so that the rows still count as edits
// instead of passing for applied.
SettingsBindings isdnBindings(Isdn& isdn)
{
    SettingsBindings bindings = {
        SettingsBinding::flag(Row5as, Isdn::Key5as, isdn, &Isdn::flag5as, &Isdn::set5as),
        SettingsBinding::number(RowProtocol, Isdn::KeyProtocol, SettingsBinding::Value::Choice,
                                SettingsBinding::Check::None, isdn, &Isdn::protocol,
                                &Isdn::setProtocol),
    };
    for (const TextRow& text : kTextRows)
        bindings.push_back(
            SettingsBinding::text(text.id, *text.key, isdn, text.field, text.setter));
    return bindings;
}

// The rows that the chosen protocol uses open, the others locked.
void followProtocol(QSelvaneMenuItem* protocolRow)
{
    int protocol = 0;
    if (!SettingsRow::choiceId(protocolRow, protocol))
        return;
    for (const TextRow& text : kTextRows) {
        if (QSelvaneMenuItem* row = protocolRow->page->findItem(text.id))
            row->setDisabled(textRowLocked(text.id, protocol));
    }
}

} // namespace

void IsdnArea::registerMenus()
{
    SettingsMenuHandler isdn(MenuIsdn);
    isdn.openedBy = {MenuIsdn};
    isdn.build = [this](QSelvaneMenuItem*) { return buildIsdnMenu(); };
    isdn.isModified = [this](QSelvaneMenuItems* items) { return isIsdnModified(items); };
    isdn.apply = [this](QSelvaneMenuItems* items) { return applyIsdnSettings(items); };
    isdn.itemChanged = [](QSelvaneMenuItem* row) {
        if (row->id == RowProtocol)
            followProtocol(row);
    };
    registerMenu(isdn);
}

bool IsdnArea::buildIsdnMenu()
{
    auto* items = new QSelvaneMenuItems(MenuIsdn, &page);
    Isdn& isdn = page.isdnController;
    // A controller that cannot be read stays closed: its rows are locked.
    isdn.open(kIsdnNetwork,
              TComNetworkController::ReadFlagAll | TComNetworkController::ReadFlagChoices, false);
    const bool closed = isdn.state() == TComController::StateClosed;

    QSelvaneMenuItem* flag =
        SettingsRow::addMenuRow(items, Row5as, QSelvaneMenuItem::Switch, tr("5AS"));
    flag->setChecked(isdn.flag5as);
    flag->setDisabled(closed);

    QSelvaneMenuItem* protocol =
        SettingsRow::addMenuRow(items, RowProtocol, QSelvaneMenuItem::Choice, tr("Protocol"));
    for (const ProtocolText& choice : kProtocols)
        protocol->addChoice(choice.id, tr(choice.text));
    SettingsRow::showDeviceChoice(protocol, isdn.protocol, tr("Unknown"));
    protocol->setDisabled(closed);

    for (const TextRow& text : kTextRows) {
        QSelvaneMenuItem* row =
            SettingsRow::addMenuRow(items, text.id, QSelvaneMenuItem::NumberEdit, tr(text.title),
                                    toQString(isdn.*text.field));
        row->setDisabled(closed || textRowLocked(text.id, isdn.protocol));
    }
    page.pushPage(items);
    return true;
}

bool IsdnArea::isIsdnModified(QSelvaneMenuItems* items)
{
    return items && SettingsRow::anyEdit(items, isdnBindings(page.isdnController));
}

bool IsdnArea::applyIsdnSettings(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    Isdn& isdn = page.isdnController;
    return applyToController(
        items, isdnBindings(isdn),
        [&isdn](const std::vector<std::string>& keys) { return isdn.writeParams(keys); });
}
