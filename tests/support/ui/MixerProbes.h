#pragma once

// Probes shared by the mixer and audio page tests: a matrix without routes on
// the fake device, the writes the device received, the mixer pages opened as
// after a login, and the buttons of a page by position.

#include "PageRig.h"
#include "QSelvaneButton.h"
#include "QSelvanePageWidget.h"

#include <QFrame>
#include <QStringList>

#include <string>
#include <vector>

namespace MixerProbes {

using Values = FakeDevice::Values;

inline void load(FakeDevice& device, const Values& values)
{
    for (const auto& [key, value] : values)
        device.setParam("audio", "", key, value);
}

// Every matrix word of a device without routes: inputs at 0 dB named inN,
// empty masks and full mixes, balance in the middle, selection mode.
inline Values emptyMatrix()
{
    Values words = {{"matrix_mgn", "80808080"},
                    {"matrix_opt", "00000000"},
                    {"matrix_rec1", "00000000"},
                    {"matrix_rec2", "00000000"},
                    {"input_options", "00000000"}};
    for (int n = 1; n <= 24; ++n)
        words["matrix_in" + std::to_string(n)] = "0020,in" + std::to_string(n);
    for (int n = 13; n <= 24; ++n)
        words["matrix_ou" + std::to_string(n)] = "00000000";
    for (int n = 1; n <= 3; ++n) {
        words["matrix_hp" + std::to_string(n)] = std::string(60, '0');
        words["matrix_ba" + std::to_string(n)] = "0006";
    }
    return words;
}

// A full mix text: 30 bytes, the given ones set.
inline std::string mix(std::initializer_list<std::pair<int, int>> bytes)
{
    std::string text(60, '0');
    static const char digits[] = "0123456789ABCDEF";
    for (const auto& [input, byte] : bytes) {
        text[size_t(2 * input)] = digits[(byte >> 4) & 0xF];
        text[size_t(2 * input + 1)] = digits[byte & 0xF];
    }
    return text;
}

// The set requests the device received: PARAM without names to read.
inline std::vector<Values> writes(const FakeDevice& device)
{
    std::vector<Values> found;
    for (const FakeDevice::Request& request : device.requests()) {
        if (request.verb != "PARAM" || !request.params.gets.empty() ||
            !request.params.lists.empty())
            continue;
        Values values(request.params.values.begin(), request.params.values.end());
        values.erase("target");
        found.push_back(values);
    }
    return found;
}

inline QString describe(const std::vector<Values>& sent)
{
    QStringList items;
    for (const Values& values : sent)
        for (const auto& [key, value] : values)
            items << QString::fromStdString(key + "=" + value);
    return items.join(QLatin1Char(' '));
}

// The page built and shown in the rig, then the login's steps as the
// device window runs them: resetView, the device's initialisation (which
// ends with DeviceInitialized), the matrix and audio models started. The
// requests of all this are forgotten.
template <class Page>
Page* openPage(PageRig& rig, Page* page, bool docked, const std::string& options)
{
    PageRig::setDeviceEquipment(rig.device(), docked, options);
    if (!rig.show(page))
        return nullptr;
    page->resetView();
    if (!rig.initializeDevice() || !rig.startMatrix() || !rig.startAudio())
        return nullptr;
    rig.device().clearRequests();
    return page;
}

// The button of a page's content frame at point (the navigation row's
// centres are at y 593), by its geometry, so that a page the window's stack
// has not laid out yet is found too.
inline QSelvaneButton* buttonAt(QSelvanePageWidget* page, QPoint point)
{
    for (QObject* child : page->contentFrame->children())
        if (auto* button = qobject_cast<QSelvaneButton*>(child))
            if (button->geometry().contains(point))
                return button;
    return nullptr;
}

// The centre of navigation button i of a row whose first button is at x0.
inline QPoint navPoint(int x0, int i)
{
    return QPoint(x0 + 160 * i + 60, 593);
}

} // namespace MixerProbes
