/*
 * Pairs a linked list, which owns the entries and fixes their order, with a hash index from key to
 * list position. Lookups go through the index and iteration through the list, and each change must
 * update both. Insertion funnels into try_emplace and removal into the erase that takes an
 * iterator, so the two stay in step there.
 */
#pragma once

#include <functional>
#include <initializer_list>
#include <list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

/// A hashed map that iterates in insertion order. An entry stays where it is in memory until it is erased.
template <class K, class V>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;
    using KeyView = std::conditional_t<std::is_same_v<K, std::string>, std::string_view, const K&>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> initial) { insert(initial.begin(), initial.end()); }
    // Inserts anew instead of copying the members, since a copied index would point into the other
    // map's list.
    OrderedMap(const OrderedMap& other) { insert(other.begin(), other.end()); }
    // Moving a list keeps iterators to its elements valid, so the moved index still fits.
    OrderedMap(OrderedMap&&) noexcept = default;
    // The copy is complete before anything is replaced, so a throw while copying leaves this map
    // as it was, and self-assignment works.
    OrderedMap& operator=(const OrderedMap& other) { return *this = OrderedMap(other); }
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    // As with std::list, front and back need a map that is not empty.
    value_type& front() { return entries.front(); }
    value_type& back() { return entries.back(); }
    const value_type& front() const { return entries.front(); }
    const value_type& back() const { return entries.back(); }

    bool empty() const { return entries.empty(); }
    std::size_t size() const { return entries.size(); }
    // With text keys the parameter is a string_view, so a lookup builds no std::string.
    bool contains(KeyView key) const { return index.contains(key); }
    std::size_t count(KeyView key) const { return index.count(key); }

    iterator find(KeyView key) {
        auto found = index.find(key);
        return found == index.end() ? end() : found->second;
    }
    // The cast is sound because the non-const find changes nothing; the same holds for Find and
    // at.
    const_iterator find(KeyView key) const { return const_cast<OrderedMap*>(this)->find(key); }

    /// The value under `key`, or null.
    V* Find(KeyView key) {
        auto found = find(key);
        return found == end() ? nullptr : &found->second;
    }
    const V* Find(KeyView key) const { return const_cast<OrderedMap*>(this)->Find(key); }

    // Returns a copy, so the result does not depend on the entry staying in the map.
    V ValueOr(KeyView key, V fallback = {}) const {
        const V* value = Find(key);
        return value ? *value : fallback;
    }

    V& at(KeyView key) {
        if (V* value = Find(key)) return *value;
        throw std::out_of_range("OrderedMap has no such key");
    }
    const V& at(KeyView key) const { return const_cast<OrderedMap*>(this)->at(key); }
    // A missing key is added with a value-initialised V, so an int starts at 0.
    V& operator[](KeyView key) { return try_emplace(key).first->second; }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(KeyView key, Args&&... args) {
        // An existing entry keeps its value, and the arguments are left untouched.
        if (auto found = find(key); found != end()) return {found, false};
        // The list gets its own copy of the key first. The index must view that copy, not the
        // caller's text, which may be gone after the call.
        auto added = entries.emplace(end(), K(key), V(std::forward<Args>(args)...));
        index.emplace(added->first, added);
        return {added, true};
    }
    std::pair<iterator, bool> emplace(KeyView key, V value) { return try_emplace(key, std::move(value)); }
    std::pair<iterator, bool> insert(value_type entry) { return try_emplace(entry.first, std::move(entry.second)); }

    template <class Iterator>
    void insert(Iterator first, Iterator last) {
        // Of duplicate keys in the range, the first one wins.
        for (; first != last; ++first) try_emplace(first->first, first->second);
    }

    std::pair<iterator, bool> insert_or_assign(KeyView key, V value) {
        auto found = find(key);
        if (found == end()) return try_emplace(key, std::move(value));
        // Replacing a value keeps the entry's place in the order.
        found->second = std::move(value);
        return {found, false};
    }

    iterator erase(const_iterator position) {
        // Must come first: the key is read from the entry that the next line frees.
        index.erase(position->first);
        return entries.erase(position);
    }

    std::size_t erase(KeyView key) {
        auto found = find(key);
        if (found == end()) return 0;
        // The key is not read after this, so it may refer to the erased entry's own key.
        erase(found);
        return 1;
    }

    /// Erases the entries that `predicate(entry)` accepts and returns how many there were.
    std::size_t EraseIf(auto predicate) {
        const std::size_t before = size();
        // erase returns the following entry, so the loop never steps on from a freed one.
        for (auto entry = begin(); entry != end();) entry = predicate(*entry) ? erase(entry) : std::next(entry);
        return before - size();
    }

    void clear() {
        // The index goes first, so it never holds views of freed keys.
        index.clear();
        entries.clear();
    }

    std::vector<K> Keys() const {
        std::vector<K> keys;
        for (const auto& entry : entries) keys.push_back(entry.first);
        return keys;
    }

    std::vector<V> Values() const {
        std::vector<V> values;
        for (const auto& entry : entries) values.push_back(entry.second);
        return values;
    }

    // Order counts: maps with the same entries inserted in different orders are unequal.
    friend bool operator==(const OrderedMap& left, const OrderedMap& right) { return left.entries == right.entries; }

private:
    // A list, because its nodes never move when others come or go; the iterators and key views in
    // the index rely on that.
    std::list<value_type> entries;
    // Text keys are views of the keys in `entries`.
    std::unordered_map<std::remove_cvref_t<KeyView>, iterator> index;
};

}  // namespace Engine
