#include "QSelvane.h"

#include "QSelvaneEvent.h"

#include <QCoreApplication>
#include <QWidget>

namespace QSelvane {

QWidget* window = nullptr;
int accessLevel = OperatorLevel;
int firmwareVersion = UnknownFirmwareVersion;

void postToWindow(QSelvaneEvent* event)
{
    if (!window) {
        delete event;
        return;
    }
    QCoreApplication::postEvent(window, event, Qt::NormalEventPriority);
}

} // namespace QSelvane

QSelvaneEvent::~QSelvaneEvent() = default;

int dottedVersion(const std::string& text)
{
    int result = 0;
    std::size_t pos = 0;
    for (int shift : {16, 8, 0}) {
        // Leading blanks and a plus sign are taken as the C library's
        // conversion takes them.
        while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r')))
            ++pos;
        if (pos < text.size() && text[pos] == '+')
            ++pos;
        unsigned value = 0;
        std::size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Only the low 8 bits count; keep the sum small so it cannot overflow.
            value = (value * 10 + unsigned(text[pos] - '0')) & 0xFFFFu;
            ++pos;
        }
        if (pos == start)
            break;
        result |= int((value & 0xFFu) << shift);
        if (pos >= text.size())
            break;
        ++pos; // the separator, whatever it is
    }
    return result;
}
