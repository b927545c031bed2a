#pragma once

// The device window's calls into the hooks of its call and mixer pages
// (resetView after a login, handleInfo and handleEvent for every routed
// notification) and its reading of the call profile the settings page has
// loaded. Those pages join the program on their own; until a page's class is
// in, its stack slot holds a plain page, which has none of these hooks, and
// the call does nothing. Once the window's member has the page's own type,
// the page's hook runs, with nothing to change here.
//
// Only the device window's sources include this.

#if __has_include("QSelvaneAoIPCallPage.h")
#include "QSelvaneAoIPCallPage.h"
#endif
#if __has_include("QSelvaneVoiceCallPage.h")
#include "QSelvaneVoiceCallPage.h"
#endif
#if __has_include("QSelvaneMixerInputPage.h")
#include "QSelvaneMixerInputPage.h"
#endif
#if __has_include("QSelvaneMixerOutput1Page.h")
#include "QSelvaneMixerOutput1Page.h"
#endif
#if __has_include("QSelvaneMixerOutput2Page.h")
#include "QSelvaneMixerOutput2Page.h"
#endif
#if __has_include("QSelvaneMixerMonitoring1Page.h")
#include "QSelvaneMixerMonitoring1Page.h"
#endif
#if __has_include("QSelvaneMixerMonitoring2Page.h")
#include "QSelvaneMixerMonitoring2Page.h"
#endif

#include <QString>

class RpcParams;

namespace QSelvaneWindowHooks {

namespace detail {

// The first overload is chosen when the page type has the hook (int beats
// long), the second when it has not.
template <typename Page> auto resetView(Page* page, int) -> decltype(page->resetView(), void())
{
    page->resetView();
}
template <typename Page> void resetView(Page*, long) {}

template <typename Page>
auto handleInfo(Page* page, const RpcParams& info, int) -> decltype(page->handleInfo(info), void())
{
    page->handleInfo(info);
}
template <typename Page> void handleInfo(Page*, const RpcParams&, long) {}

template <typename Page>
auto handleEvent(Page* page, const RpcParams& event, int)
    -> decltype(page->handleEvent(event), void())
{
    page->handleEvent(event);
}
template <typename Page> void handleEvent(Page*, const RpcParams&, long) {}

template <typename Page>
auto profileAddresses(const Page* page, QString& first, QString& second, int)
    -> decltype(first = page->profileAddress, second = page->profileAddress2, bool())
{
    first = page->profileAddress;
    second = page->profileAddress2;
    return true;
}
template <typename Page> bool profileAddresses(const Page*, QString&, QString&, long)
{
    return false;
}

} // namespace detail

template <typename Page> void resetView(Page* page)
{
    if (page)
        detail::resetView(page, 0);
}

template <typename Page> void handleInfo(Page* page, const RpcParams& info)
{
    if (page)
        detail::handleInfo(page, info, 0);
}

template <typename Page> void handleEvent(Page* page, const RpcParams& event)
{
    if (page)
        detail::handleEvent(page, event, 0);
}

// The remote address and the second remote address of the call profile the
// settings page last loaded; false while the page keeps none.
template <typename Page> bool profileAddresses(const Page* page, QString& first, QString& second)
{
    return page && detail::profileAddresses(page, first, second, 0);
}

} // namespace QSelvaneWindowHooks
