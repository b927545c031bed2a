#include "TComController.h"

#include "RpcVocabulary.h"

TComController::TComController(zel::CCom* com, int controllerType)
    : QObject(nullptr), m_rpc(com), m_controllerType(controllerType)
{
}

TComController::~TComController() = default;

void TComController::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit controllerStateChanged(this);
}

void TComController::reset()
{
    setState(StateClosed);
}

bool TComController::handleInfo(const RpcParams&)
{
    return false;
}

bool TComController::handleEvent(const RpcParams&)
{
    return false;
}

int TComController::causeCodeToState(int code)
{
    switch (code) {
    case 0:
        return 0;
    case 10: // "010-sim missing"
        return 4;
    case 11:  // "011-sim locked"
    case 124: // "124-puk required"
        return 5;
    case 15: // "015-not allowed"
        return 3;
    case 122: // "122-pin required"
        return 6;
    case 123: // "123-not registered"
        return 2;
    default:
        return 1;
    }
}

int TComController::causeToState(const std::string& cause)
{
    // Any text that is not a device error text, the empty one included,
    // maps to 200 and means "no error".
    const int code = deviceErrorCode(cause);
    return code == 200 ? 0 : causeCodeToState(code);
}
