// Root of the engine's classes and the two link-carrying bases built on it.
//  - KObjectBase: a virtual destructor, so anything can be deleted through it.
//  - KObjectListable: the two links of one intrusive doubly linked list (KList).
//  - KObjectHashable: a listable object filed by name in a KHashTable.
#pragma once

#include <string>

class KObjectBase {
public:
    virtual ~KObjectBase() = default;
};

class KObjectListable : public KObjectBase {
public:
    KObjectListable *next = nullptr;
    KObjectListable *prev = nullptr;
};

class KObjectHashable : public KObjectListable {
public:
    // The key. It points into `ownedName` when set through setHashName, or at
    // text the subclass keeps itself.
    const char *name = nullptr;
    KObjectHashable *hashNext = nullptr;
    int bucket = -1;

    // Copies the text into the object and makes it the key.
    void setHashName(const char *text) {
        ownedName = text ? text : "";
        name = ownedName.c_str();
    }

private:
    std::string ownedName;
};
