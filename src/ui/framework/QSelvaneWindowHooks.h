#pragma once

// The device window's reading of the call profile that the settings page has
// loaded for a call page (its remote address and second remote address).
// The settings page gains its menus area by area; until the one that loads
// call profiles is in, the page keeps no profile and nothing is read. Once
// the page has the two members, they are read, with nothing to change here.
//
// Only the device window's sources include this.

#include <QString>

namespace QSelvaneWindowHooks {

namespace detail {

// The first overload is chosen when the page type has the members (int beats
// long), the second when it has not.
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

// False while the page keeps no call profile.
template <typename Page> bool profileAddresses(const Page* page, QString& first, QString& second)
{
    return page && detail::profileAddresses(page, first, second, 0);
}

} // namespace QSelvaneWindowHooks
