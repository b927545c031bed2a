#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Text keys with text values, each key at most once, in the order of the
// bytes of the key (compared unsigned, a prefix before its extensions).
//
// A message carries a dozen short pairs, and a tree would allocate one node
// per key for them: here they lie side by side in one array, and short texts
// stay inside their std::string. It reads like a std::map<std::string,
// std::string>, with one difference that matters: any insert or erase moves
// the pairs behind it, so it invalidates every iterator, pointer and
// reference into the container, not only those to the erased pair.
//
// A key must not be changed through an iterator (the order would break);
// values may.
class RpcValueMap
{
public:
    using key_type = std::string;
    using mapped_type = std::string;
    using value_type = std::pair<std::string, std::string>;
    using Items = std::vector<value_type>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using iterator = Items::iterator;
    using const_iterator = Items::const_iterator;
    using reference = value_type&;
    using const_reference = const value_type&;

    RpcValueMap() = default;
    // As a std::map built from the same list: the first pair of a key wins.
    RpcValueMap(std::initializer_list<value_type> pairs);
    template <typename InputIt>
    RpcValueMap(InputIt first, InputIt last)
    {
        insert(first, last);
    }

    iterator begin() noexcept { return m_items.begin(); }
    iterator end() noexcept { return m_items.end(); }
    const_iterator begin() const noexcept { return m_items.begin(); }
    const_iterator end() const noexcept { return m_items.end(); }
    const_iterator cbegin() const noexcept { return m_items.cbegin(); }
    const_iterator cend() const noexcept { return m_items.cend(); }

    bool empty() const noexcept { return m_items.empty(); }
    size_type size() const noexcept { return m_items.size(); }
    void clear() noexcept { m_items.clear(); }
    void reserve(size_type count) { m_items.reserve(count); }
    void swap(RpcValueMap& other) noexcept { m_items.swap(other.m_items); }

    iterator lower_bound(std::string_view key);
    const_iterator lower_bound(std::string_view key) const;
    iterator upper_bound(std::string_view key);
    const_iterator upper_bound(std::string_view key) const;
    iterator find(std::string_view key);
    const_iterator find(std::string_view key) const;
    size_type count(std::string_view key) const { return find(key) == end() ? 0 : 1; }
    bool contains(std::string_view key) const { return find(key) != end(); }

    // Throws std::out_of_range for an absent key, as std::map::at does; use
    // find where the key may be missing.
    std::string& at(std::string_view key);
    const std::string& at(std::string_view key) const;
    std::string& operator[](std::string_view key) { return try_emplace(key).first->second; }

    // Inserts where the key is absent; a present key keeps its value.
    template <typename... Args>
    std::pair<iterator, bool> try_emplace(std::string_view key, Args&&... args)
    {
        const iterator at = lower_bound(key);
        if (at != end() && std::string_view(at->first) == key)
            return {at, false};
        return {insertAt(at, std::string(key), std::string(std::forward<Args>(args)...)), true};
    }
    template <typename K, typename V>
    std::pair<iterator, bool> emplace(K&& key, V&& value)
    {
        return insert(value_type(std::forward<K>(key), std::forward<V>(value)));
    }
    std::pair<iterator, bool> insert(value_type pair);
    // The hint is where the pair would go (as std::map's emplace_hint); a
    // right hint saves the search, a wrong one only costs it.
    iterator insert(const_iterator hint, value_type pair);
    template <typename K, typename V>
    iterator emplace_hint(const_iterator hint, K&& key, V&& value)
    {
        return insert(hint, value_type(std::forward<K>(key), std::forward<V>(value)));
    }
    template <typename InputIt>
    void insert(InputIt first, InputIt last)
    {
        for (; first != last; ++first)
            insert(end(), value_type(first->first, first->second));
    }
    template <typename V>
    std::pair<iterator, bool> insert_or_assign(std::string_view key, V&& value)
    {
        auto [at, inserted] = try_emplace(key);
        at->second = std::forward<V>(value);
        return {at, inserted};
    }

    size_type erase(std::string_view key);
    iterator erase(const_iterator at) { return m_items.erase(at); }
    iterator erase(const_iterator first, const_iterator last) { return m_items.erase(first, last); }

    class Builder;

    friend bool operator==(const RpcValueMap& a, const RpcValueMap& b)
    {
        return a.m_items == b.m_items;
    }
    friend bool operator!=(const RpcValueMap& a, const RpcValueMap& b) { return !(a == b); }
    friend bool operator<(const RpcValueMap& a, const RpcValueMap& b)
    {
        return a.m_items < b.m_items;
    }

private:
    iterator insertAt(const_iterator at, std::string&& key, std::string&& value);
    // Sorts the first count pairs by key, keeping the first of each key, and
    // returns how many are left at the front; the pairs after them are left
    // in an unspecified but valid state. The first sorted pairs are in order
    // already, each key once.
    static size_type orderKeepFirst(Items& items, size_type sorted, size_type count);

    Items m_items;
};

// Fills a container in one go with pairs in any order, as the payload reader
// does: of pairs with the same key the first one added wins, as when
// inserting them one by one. The container is emptied when the builder is
// made and holds the pairs added once it is finished (at the latest when the
// builder goes). The storage it held, texts included, is written over: filling
// it again and again with pairs of the same shape allocates nothing.
class RpcValueMap::Builder
{
public:
    explicit Builder(RpcValueMap& target);
    ~Builder() { finish(); }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    // Room for count pairs in all (never less than there is).
    void reserve(size_type count);
    void add(std::string_view key, std::string_view value);
    void finish();

private:
    static constexpr size_type kFirstSettle = 64;

    void settle();

    RpcValueMap& m_target;
    Items m_items;
    size_type m_used = 0;   // the pairs added so far, at the front of m_items
    size_type m_sorted = 0; // the front ones of those known in order, each key once
    size_type m_settleAt = kFirstSettle;
    bool m_ordered = true;
    bool m_finished = false;
};
