// The framework's keyed collection: an ordered map from an integer or text
// key to an object with a use count. The map always owns its entries; the
// owns flag, fixed at construction, says whether it also owns the objects
// (clearing or destroying an owning map deletes them).
//
// Add takes an object exactly when it returns true. On false (null object,
// key already present, no memory) the caller still holds the object and
// decides its fate; Contains answers beforehand.
//
// Two cursors walk the entries in key order: the public one (GetCursor),
// for callers, and a second one (GetWalk) for the owner's internal loops,
// so neither disturbs the other. Removing the entry a cursor stands on
// moves that cursor past the end; clearing the map moves both there.
//
// A pooled map takes its entries from the block pool (core/BlockPool.h),
// for the maps made and dropped by the thousand.
#pragma once

#include "core/BlockPool.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

template <typename K, typename T, bool pooled = false>
class ObjectMap {
public:
    struct Entry {
        T* object;
        int32_t use_count;
    };
    using Node = std::pair<const K, Entry>;
    using Entries =
        std::map<K, Entry, std::less<K>, std::conditional_t<pooled, block_pool::Allocator<Node>, std::allocator<Node>>>;

    class Cursor {
    public:
        void First() { this->position = this->entries->begin(); }
        bool AtEnd() const { return this->position == this->entries->end(); }
        // The object under the cursor; null past the end.
        T* Current() const { return AtEnd() ? nullptr : this->position->second.object; }
        // The key under the cursor; only meaningful when not at the end.
        const K& CurrentKey() const { return this->position->first; }
        // No effect past the end.
        void Next()
        {
            if (!AtEnd())
                ++this->position;
        }
        // No effect on the first entry; from past the end, to the last one.
        void Prev()
        {
            if (this->position != this->entries->begin())
                --this->position;
        }
        // Walks from the first entry to the one holding the object. False for
        // null (cursor unchanged) or when no entry holds it (cursor ends past
        // the end).
        bool Seek(const T* object)
        {
            if (object == nullptr)
                return false;
            for (First(); !AtEnd(); Next())
                if (Current() == object)
                    return true;
            return false;
        }

    private:
        friend class ObjectMap;
        explicit Cursor(Entries* x_entries) : entries(x_entries), position(x_entries->end()) {}

        Entries* entries; // the map's own
        typename Entries::iterator position;
    };

    explicit ObjectMap(bool x_owns) : owns(x_owns ? 1 : 0) {}
    ObjectMap(const ObjectMap&) = delete;
    ObjectMap& operator=(const ObjectMap&) = delete;
    ~ObjectMap() { Clear(); }

    // True exactly when the map took the object (see the header comment).
    bool Add(const K& key, T* object) noexcept
    {
        if (object == nullptr)
            return false;
        try {
            return this->entries.emplace(key, Entry{object, 1}).second;
        } catch (...) {
            return false;
        }
    }

    // Add for a key that follows every key held (as when copying another
    // map in order); any other key is placed where it belongs.
    bool AddLast(const K& key, T* object) noexcept { return PlaceLast(key, object); }
    // The same, taking the key over.
    bool AddLast(K&& key, T* object) noexcept { return PlaceLast(std::move(key), object); }

    bool Contains(const K& key) const { return this->entries.find(key) != this->entries.end(); }

    // The object under the key, raising its use count; null when absent.
    T* Get(const K& key)
    {
        auto it = this->entries.find(key);
        if (it == this->entries.end())
            return nullptr;
        ++it->second.use_count;
        return it->second.object;
    }

    // The object under the key without counting a use; null when absent.
    T* Peek(const K& key) const
    {
        auto it = this->entries.find(key);
        return it != this->entries.end() ? it->second.object : nullptr;
    }

    // The entry's use count; 0 when absent.
    int32_t GetUseCount(const K& key) const
    {
        auto it = this->entries.find(key);
        return it != this->entries.end() ? it->second.use_count : 0;
    }

    // Takes the entry out and hands its object to the caller; never deletes
    // it, also in an owning map. Null when absent.
    T* Remove(const K& key)
    {
        auto it = this->entries.find(key);
        if (it == this->entries.end())
            return nullptr;
        T* object = it->second.object;
        ForgetPosition(it);
        this->entries.erase(it);
        return object;
    }

    // Empties the map; an owning map deletes the objects (DeleteAll), any
    // other only releases them.
    void Clear() noexcept
    {
        if (this->owns) {
            DeleteAll();
            return;
        }
        for (auto& [key, entry] : TakeEntries())
            --entry.use_count;
    }

    // An owning map's clearing, its destructor's too: deletes the objects in
    // key order. The entries are taken out first, so a destructor that
    // reaches back into this map finds it empty. A map that does not own
    // its objects deletes none of them: it only clears.
    void DeleteAll() noexcept
    {
        if (!this->owns) {
            Clear();
            return;
        }
        for (auto& [key, entry] : TakeEntries())
            delete entry.object;
    }

    // The largest key, none for an empty map; moves no cursor.
    std::optional<K> GetLastKey() const
    {
        if (this->entries.empty())
            return std::nullopt;
        return this->entries.rbegin()->first;
    }

    size_t GetCount() const { return this->entries.size(); }
    bool IsEmpty() const { return this->entries.empty(); }

    Cursor& GetCursor() { return this->cursor; }
    Cursor& GetWalk() { return this->walk; }

    // Direct walks in key order, for owners.
    typename Entries::const_iterator begin() const { return this->entries.begin(); }
    typename Entries::const_iterator end() const { return this->entries.end(); }
    // The entry of the key, or end().
    typename Entries::const_iterator Find(const K& key) const { return this->entries.find(key); }
    // The first entry whose key is greater than the key.
    typename Entries::const_iterator After(const K& key) const { return this->entries.upper_bound(key); }

private:
    template <typename Key>
    bool PlaceLast(Key&& key, T* object) noexcept
    {
        if (object == nullptr)
            return false;
        try {
            size_t before = this->entries.size();
            this->entries.emplace_hint(this->entries.end(), std::forward<Key>(key), Entry{object, 1});
            return this->entries.size() != before;
        } catch (...) {
            return false;
        }
    }

    // The entries, leaving the map empty with both cursors past the end.
    Entries TakeEntries() noexcept
    {
        Entries old = std::move(this->entries);
        this->entries.clear();
        this->cursor.position = this->entries.end();
        this->walk.position = this->entries.end();
        return old;
    }

    void ForgetPosition(typename Entries::iterator it)
    {
        if (this->cursor.position == it)
            this->cursor.position = this->entries.end();
        if (this->walk.position == it)
            this->walk.position = this->entries.end();
    }

    uint8_t owns;
    Entries entries;
    Cursor cursor{&entries};
    Cursor walk{&entries};
};
