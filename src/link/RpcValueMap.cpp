/*
 * Keeps the pairs in one vector sorted by key, so every lookup is a binary search through
 * lower_bound and every insert or erase shifts the pairs behind it. Builder fills the vector in
 * bulk instead: it takes the target's storage, overwrites old pairs in place, keeps an ordered
 * front and an unordered tail, and settles the tail by sort and merge, after which finish hands
 * the storage back. Both paths keep the rule that the first pair of a key wins.
 */
#include "RpcValueMap.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <tuple>

namespace {

// std::string_view compares through char_traits<char>, which orders bytes
// unsigned: the same order as std::string's operator<.
bool keyBefore(const RpcValueMap::value_type& item, std::string_view key)
{
    return std::string_view(item.first) < key;
}

bool keyAfter(std::string_view key, const RpcValueMap::value_type& item)
{
    return key < std::string_view(item.first);
}

// Most keys differ in their first byte: that settles it without a call.
int compareKeys(std::string_view a, std::string_view b)
{
    // Casting to unsigned char gives the same order as compare, so a byte of 0x80 sorts after 'z'
    // here as it does there.
    if (!a.empty() && !b.empty() && a[0] != b[0])
        return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]) ? -1 : 1;
    return a.compare(b);
}

bool byKey(const RpcValueMap::value_type& a, const RpcValueMap::value_type& b)
{
    return a.first < b.first;
}

} // namespace

RpcValueMap::RpcValueMap(std::initializer_list<value_type> pairs)
{
    Builder builder(*this);
    builder.reserve(pairs.size());
    for (const value_type& pair : pairs)
        builder.add(pair.first, pair.second);
}

RpcValueMap::iterator RpcValueMap::lower_bound(std::string_view key)
{
    // Correct only because m_items stays sorted with each key once; lower_bound needs that order.
    return std::lower_bound(m_items.begin(), m_items.end(), key, keyBefore);
}

RpcValueMap::const_iterator RpcValueMap::lower_bound(std::string_view key) const
{
    return std::lower_bound(m_items.begin(), m_items.end(), key, keyBefore);
}

RpcValueMap::iterator RpcValueMap::upper_bound(std::string_view key)
{
    return std::upper_bound(m_items.begin(), m_items.end(), key, keyAfter);
}

RpcValueMap::const_iterator RpcValueMap::upper_bound(std::string_view key) const
{
    return std::upper_bound(m_items.begin(), m_items.end(), key, keyAfter);
}

RpcValueMap::iterator RpcValueMap::find(std::string_view key)
{
    const iterator at = lower_bound(key);
    return at != end() && std::string_view(at->first) == key ? at : end();
}

RpcValueMap::const_iterator RpcValueMap::find(std::string_view key) const
{
    const const_iterator at = lower_bound(key);
    return at != end() && std::string_view(at->first) == key ? at : end();
}

std::string& RpcValueMap::at(std::string_view key)
{
    const iterator found = find(key);
    if (found == end())
        throw std::out_of_range("RpcValueMap::at: no such key");
    return found->second;
}

const std::string& RpcValueMap::at(std::string_view key) const
{
    const const_iterator found = find(key);
    if (found == end())
        throw std::out_of_range("RpcValueMap::at: no such key");
    return found->second;
}

std::pair<RpcValueMap::iterator, bool> RpcValueMap::insert(value_type pair)
{
    const iterator at = lower_bound(pair.first);
    // A present key keeps its stored value; the pair passed in is dropped and false is returned.
    if (at != end() && at->first == pair.first)
        return {at, false};
    return {insertAt(at, std::move(pair.first), std::move(pair.second)), true};
}

RpcValueMap::iterator RpcValueMap::insert(const_iterator hint, value_type pair)
{
    // Right when the key lies strictly between the pair before the hint and
    // the one at it.
    const bool afterPrevious = hint == cbegin() || std::prev(hint)->first < pair.first;
    const bool beforeHint = hint == cend() || pair.first < hint->first;
    if (afterPrevious && beforeHint)
        return insertAt(hint, std::move(pair.first), std::move(pair.second));
    return insert(std::move(pair)).first;
}

RpcValueMap::size_type RpcValueMap::erase(std::string_view key)
{
    const const_iterator found = find(key);
    if (found == cend())
        return 0;
    m_items.erase(found);
    return 1;
}

RpcValueMap::size_type RpcValueMap::orderKeepFirst(Items& items, size_type sorted,
                                                   size_type count)
{
    const auto first = items.begin();
    const auto middle = first + difference_type(sorted);
    const auto last = first + difference_type(count);
    // Stable, so that of equal keys the earliest comes first and unique keeps it.
    std::stable_sort(middle, last, byKey);
    // inplace_merge puts pairs of the front before equal ones from the tail; the front was added
    // earlier, so unique keeps the earlier pair.
    std::inplace_merge(first, middle, last, byKey);
    const auto kept = std::unique(first, last, [](const value_type& a, const value_type& b) {
        return a.first == b.first;
    });
    return size_type(kept - first);
}

RpcValueMap::iterator RpcValueMap::insertAt(const_iterator at, std::string&& key,
                                            std::string&& value)
{
    return m_items.emplace(at, std::move(key), std::move(value));
}

RpcValueMap::Builder::Builder(RpcValueMap& target) : m_target(target)
{
    // The target is left empty, and its old pairs become slots that add overwrites.
    m_items.swap(target.m_items);
}

void RpcValueMap::Builder::reserve(size_type count)
{
    if (m_items.capacity() < count)
        m_items.reserve(count);
}

void RpcValueMap::Builder::add(std::string_view key, std::string_view value)
{
    if (m_used > 0) {
        // Only the last added pair is compared first, so keys arriving in order cost no search.
        const int order = compareKeys(m_items[m_used - 1].first, key);
        if (order == 0)
            return;
        if (order > 0 || !m_ordered) {
            // A key the ordered front already holds is dropped at once, so
            // that a few keys repeated over and over never pile up.
            const auto front = m_items.begin() + difference_type(m_sorted);
            // Example: with front a, c and key b there is no match in the front, so b is appended
            // after c and the builder stays unordered until settle; a repeat within the unordered
            // tail is only caught there.
            const auto at = std::lower_bound(m_items.begin(), front, key, keyBefore);
            if (at != front && std::string_view(at->first) == key)
                return;
            m_ordered = false;
        }
    }
    // assign reuses the capacity of the old texts in this slot.
    if (m_used < m_items.size()) {
        value_type& item = m_items[m_used];
        item.first.assign(key.data(), key.size());
        item.second.assign(value.data(), value.size());
    } else {
        m_items.emplace_back(std::piecewise_construct,
                             std::forward_as_tuple(key.data(), key.size()),
                             std::forward_as_tuple(value.data(), value.size()));
    }
    ++m_used;
    if (m_ordered)
        m_sorted = m_used;
    else if (m_used >= m_settleAt)
        settle(); // now and then, so that what is dropped in the end never piles up

}

void RpcValueMap::Builder::settle()
{
    m_used = orderKeepFirst(m_items, m_sorted, m_used);
    m_sorted = m_used;
    m_ordered = true;
    // Example: 100 pairs left after settling move the next settle to 200; the threshold is never
    // below 64.
    m_settleAt = std::max(kFirstSettle, 2 * m_used);
}

void RpcValueMap::Builder::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (!m_ordered)
        settle();
    // Drops the slots past the pairs in use, left from the old contents or from removed repeats.
    m_items.resize(m_used);
    m_target.m_items.swap(m_items);
}
