// ICityManager: the base of the thirteen city managers, and the list of live
// managers that the day advance walks.
//
// A manager registers in the save registry (ISaveable) and then at the end of
// g_cityManagers; its destructor takes it out of both. Each manager saves one
// "manager" element whose "type" names it.
//
// Their saved fields are described once (SavedFields.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/framework/ISaveable.h"
#include "game/framework/SavedFields.h"

class XMLData;

class ICityManager : public ISaveable {
public:
    // Registers for saving, then appends itself to g_cityManagers.
    ICityManager();
    // Removes its first entry from g_cityManagers, keeping the others' order.
    ~ICityManager() override;
    ICityManager(const ICityManager &) = delete;
    ICityManager &operator=(const ICityManager &) = delete;

    // The manager's daily step; the base does nothing.
    virtual void advanceDay() {}

    // Appends an empty "manager" element with the type text to the parent
    // and returns it; every manager's save starts with it.
    static XMLData *AddManagerElement(XMLData *parent, const char *type);
};

// Every live manager in construction order.
extern std::vector<ICityManager *> g_cityManagers;
