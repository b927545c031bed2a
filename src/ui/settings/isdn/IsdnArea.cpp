// The ISDN menu (11): the "5as" flag, the D-channel protocol, the local
// numbers and sub-addresses of the two B channels and the SPID of "isdn.0",
// edited on the page's own ISDN controller (page.isdnController) and written when
// the operator presses the page.header's check button.
#include "IsdnArea.h"

#include "QSelvaneSettingsPage.h"

#include "QSelvaneMenuItem.h"
#include "QSelvaneMenuItems.h"
#include "QSelvaneSwitch.h"
#include "SettingsRows.h"

#include <QLabel>

#include <string>
#include <utility>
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

QSelvaneMenuItem* editableRow(QSelvaneMenuItems* items, int id)
{
    QSelvaneMenuItem* row = items->findItem(id);
    return row && !row->disabled() ? row : nullptr;
}

bool isChecked(const QSelvaneMenuItem* row)
{
    return row->switchButton && row->switchButton->isChecked();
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

    QSelvaneMenuItem* flag = SettingsRow::addMenuRow(items, Row5as, QSelvaneMenuItem::Switch, tr("5AS"));
    flag->setChecked(isdn.flag5as);
    flag->setDisabled(closed);

    QSelvaneMenuItem* protocol =
        SettingsRow::addMenuRow(items, RowProtocol, QSelvaneMenuItem::Choice, tr("Protocol"));
    for (const ProtocolText& choice : kProtocols)
        protocol->addChoice(choice.id, tr(choice.text));
    SettingsRow::showDeviceChoice(protocol, isdn.protocol, tr("Unknown"));
    protocol->setDisabled(closed);

    for (const TextRow& text : kTextRows) {
        QSelvaneMenuItem* row = SettingsRow::addMenuRow(items, text.id, QSelvaneMenuItem::NumberEdit,
                                           tr(text.title), toQString(isdn.*text.field));
        row->setDisabled(closed || textRowLocked(text.id, isdn.protocol));
    }
    page.pushPage(items);
    return true;
}

bool IsdnArea::isIsdnModified(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    const Isdn& isdn = page.isdnController;
    if (QSelvaneMenuItem* flag = editableRow(items, Row5as)) {
        if (isChecked(flag) != isdn.flag5as)
            return true;
    }
    if (SettingsRow::choiceDiffers(editableRow(items, RowProtocol), isdn.protocol))
        return true;
    for (const TextRow& text : kTextRows) {
        QSelvaneMenuItem* row = editableRow(items, text.id);
        if (row && toStdString(row->valueLabel->text()) != isdn.*text.field)
            return true;
    }
    return false;
}

bool IsdnArea::applyIsdnSettings(QSelvaneMenuItems* items)
{
    if (!items)
        return false;
    Isdn& isdn = page.isdnController;
    const bool oldFlag = isdn.flag5as;
    const int oldProtocol = isdn.protocol;
    std::vector<std::string> keys;
    if (QSelvaneMenuItem* flag = editableRow(items, Row5as)) {
        if (isChecked(flag) != oldFlag) {
            isdn.set5as(isChecked(flag), false);
            keys.push_back(Isdn::Key5as);
        }
    }
    QSelvaneMenuItem* protocol = editableRow(items, RowProtocol);
    if (SettingsRow::choiceDiffers(protocol, oldProtocol)) {
        isdn.setProtocol(protocol->choices().at(protocol->currentChoice()).id, false);
        keys.push_back(Isdn::KeyProtocol);
    }
    // The previous text of each row written, to put back on failure.
    std::vector<std::pair<const TextRow*, std::string>> previous;
    for (const TextRow& text : kTextRows) {
        QSelvaneMenuItem* row = editableRow(items, text.id);
        if (!row)
            continue;
        const std::string value = toStdString(row->valueLabel->text());
        if (value == isdn.*text.field)
            continue;
        previous.emplace_back(&text, isdn.*text.field);
        (isdn.*text.setter)(value, false);
        keys.push_back(*text.key);
    }
    if (keys.empty())
        return true;

    page.showMessage(tr("Applying changes..."), MessageMs);
    if (isdn.writeParams(keys))
        return true;
    // The controller goes back to what it held, so that the rows still
    // count as edits instead of passing for applied.
    isdn.set5as(oldFlag, false);
    isdn.setProtocol(oldProtocol, false);
    for (const auto& text : previous)
        (isdn.*text.first->setter)(text.second, false);
    page.showMessage(tr("Failed to apply changes!"), 0);
    return false;
}
