#pragma once

#include "QSelvaneMessage.h"
#include "QSelvanePopup.h"

#include <QCoreApplication>
#include <QString>

#include <string>

class QSelvaneMenuSelect;
class TComAudioConnection;
class QWidget;

// What the AoIP and voice call pages do alike: the number history popup, the
// hang-up question and placing a call. The pages keep their own texts and
// slots; these keep the steps, and the rules about them, in one place.
namespace CallPageParts {

// Application-modal, centred over the page, shown.
void openOver(QSelvanePopup* popup, QWidget* page);

// Fills popup with the numbers of the device's history list (a row each, its
// position as id) and chooses the row showing current, else the first. Left
// empty when the device lists none or does not answer.
void fillNumberHistory(QSelvaneMenuSelect* popup, const std::string& list, const QString& current);

// Only a call setting up or connected can be hung up.
bool canHangUp(const TComAudioConnection* call);

// Asks the operator whether to hang up; closed calls the page's slot. The
// question is painted before the caller returns to the device's events.
template <class Page, class Slot> void askHangUp(Page* page, const QString& question, Slot closed)
{
    auto* ask = new QSelvaneMessage(question, QSelvaneMessage::CancelAndOk, page);
    QObject::connect(ask, &QSelvanePopup::popupClosed, page, closed);
    openOver(ask, page);
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

// Whether the hang-up question (sender) closed with OK.
bool hangUpConfirmed(QObject* sender);

// What placing a call came to.
struct Placed
{
    int cause = 0;                       // the device's refusal; 0 when it took the call
    TComAudioConnection* call = nullptr; // null when the model does not hold it (any more)
};

// Asks the device for a call of codec connection number codecNumber on the
// network to number and hands it to the device model. A refused call is
// dropped; so is one the model will not take. A receiver of the model's
// connectionAdded may already have dropped the call again: call is then null.
Placed placeCall(int codecNumber, const std::string& network, const QString& number);

} // namespace CallPageParts
