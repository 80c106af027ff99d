// KManagedList<T>: what the engine's six resource caches share. A cache is a
// list of entries plus a 64-bucket name table, guarded by its own lock, that
// shares loaded media by file name with reference counts. Entries are keyed
// by the file name lower-cased (ASCII) and cut to 259 characters.
// The list and table do not own their entries: destroying a cache leaves the
// entries it still holds alone (the sound layer empties the sample cache
// itself at shut-down).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/KAssert.h"
#include "engine/core/KHashTable.h"
#include "engine/core/KList.h"
#include "engine/core/KSysLock.h"

// One cached item: its key, kept in its own buffer, and its reference count,
// at least 1 while the entry is in its cache.
class KManagedEntry : public KObjectHashable {
public:
    static constexpr size_t kNameSize = 260;

    KManagedEntry() { name = nameBuffer; }
    KManagedEntry(const KManagedEntry &) = delete;
    KManagedEntry &operator=(const KManagedEntry &) = delete;

    char nameBuffer[kNameSize] = {};
    int32_t refCount = 0;
};

template <class T> class KManagedList : public KList<T> {
public:
    static constexpr size_t kNameSize = KManagedEntry::kNameSize;

    KManagedList() = default;
    KManagedList(const KManagedList &) = delete;
    KManagedList &operator=(const KManagedList &) = delete;

    KSysLock lock;
    // Folder that relative names are resolved against (empty in this game).
    char baseFolder[kNameSize] = {};
    // The key of the operation under way; only touched with the lock held.
    char keyBuffer[kNameSize] = {};
    KHashTable nameTable;

protected:
    // Fills keyBuffer with the name lower-cased. Call with the lock held.
    void makeKey(const char *fileName) {
        size_t i = 0;
        for (; fileName && fileName[i] && i < kNameSize - 1; ++i) {
            char c = fileName[i];
            keyBuffer[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        keyBuffer[i] = '\0';
    }

    // The entry filed under the name's key, or null. Call with the lock held.
    T *findByName(const char *fileName) {
        makeKey(fileName);
        return static_cast<T *>(nameTable.find(keyBuffer));
    }

    // Files a new entry in the table and at the end of the list.
    void fileEntry(T *entry) {
        nameTable.insert(entry);
        this->append(entry);
    }

    // One reference less. At 0 the entry leaves the list and the table, its
    // name is emptied, and it is returned for the caller to delete once the
    // lock is left; otherwise null. An entry without references (released
    // once too often, so already handed out for deletion) is an invariant
    // broken: null, so that it is not deleted twice. Call with the lock held.
    T *dropReference(T *entry) {
        if (!K_ASSERT(entry->refCount > 0)) return nullptr;
        entry->refCount--;
        if (entry->refCount > 0) return nullptr;
        this->remove(entry);
        nameTable.remove(entry);
        entry->nameBuffer[0] = '\0';
        return entry;
    }

    // Drops one reference of the first entry in list order that `matches`
    // accepts, taking the lock itself; the entry to delete, as dropReference.
    template <class Match> T *releaseFirst(Match matches) {
        lock.lock();
        T *entry = this->head;
        while (entry && !matches(entry))
            entry = KList<T>::nextOf(entry);
        T *gone = entry ? dropReference(entry) : nullptr;
        lock.unlock();
        return gone;
    }

    // The same for the entry filed under the name, when `matches` accepts it.
    template <class Match> T *releaseNamed(const char *fileName, Match matches) {
        lock.lock();
        T *entry = findByName(fileName);
        T *gone = entry && matches(entry) ? dropReference(entry) : nullptr;
        lock.unlock();
        return gone;
    }
    T *releaseNamed(const char *fileName) {
        return releaseNamed(fileName, [](T *) { return true; });
    }
};
