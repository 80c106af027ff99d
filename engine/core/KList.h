// KList<T>: an intrusive, non-owning doubly linked list of KObjectListable
// members. A member belongs to one list at a time; whoever removes a member
// deletes it where it is to be deleted. Walk from `head` along `next`; a
// walker that may delete the member it stands on reads `next` first.
// Adding a member that is linked here already (or none), removing one that
// is not, or inserting next to one that is not, breaks an invariant
// (K_ASSERT); where the check only logs, the list is left as it was (an
// insertion next to a stranger adds the member at the front or the end
// instead), so that its links and count stay whole: the count never passes
// below 0.
#pragma once

#include <cstdint>

#include "engine/core/KAssert.h"
#include "engine/core/KObjectBase.h"

template <class T> class KList : public KObjectListable {
public:
    int32_t count = 0;
    T *head = nullptr;
    T *tail = nullptr;

    void append(T *member) {
        if (!K_ASSERT(member && !linkedHere(member))) return;
        member->next = nullptr;
        member->prev = tail;
        if (tail) tail->next = member;
        tail = member;
        if (!member->prev) head = member;
        count++;
    }

    void prepend(T *member) {
        if (!K_ASSERT(member && !linkedHere(member))) return;
        member->prev = nullptr;
        member->next = head;
        if (head) head->prev = member;
        head = member;
        if (!member->next) tail = member;
        count++;
    }

    // `at` must be in this list.
    void insertBefore(T *member, T *at) {
        if (!K_ASSERT(member && !linkedHere(member))) return;
        if (!K_ASSERT(linkedHere(at)) || at == head) {
            prepend(member);
            return;
        }
        member->prev = at->prev;
        member->next = at;
        at->prev->next = member;
        at->prev = member;
        count++;
    }

    void insertAfter(T *member, T *at) {
        if (!K_ASSERT(member && !linkedHere(member))) return;
        if (!K_ASSERT(linkedHere(at)) || at == tail) {
            append(member);
            return;
        }
        member->next = at->next;
        member->prev = at;
        at->next->prev = member;
        at->next = member;
        count++;
    }

    // Unlinks the member; its own links are left as they were.
    void remove(T *member) {
        if (!K_ASSERT(linkedHere(member))) return;
        if (member->prev) member->prev->next = member->next;
        if (member->next) member->next->prev = member->prev;
        if (member == head) head = static_cast<T *>(member->next);
        if (member == tail) tail = static_cast<T *>(member->prev);
        count--;
    }

    static T *nextOf(T *member) { return static_cast<T *>(member->next); }

private:
    // The member's links agree with this list: its neighbours point back at
    // it, and without a predecessor (successor) it is the head (tail). True
    // of every member; false of one never added, or removed since (a
    // removed member keeps its old links, which no longer point back).
    bool linkedHere(const KObjectListable *member) const {
        if (!member || count <= 0) return false;
        const bool front = member->prev ? member->prev->next == member : member == head;
        const bool back = member->next ? member->next->prev == member : member == tail;
        return front && back;
    }
};
