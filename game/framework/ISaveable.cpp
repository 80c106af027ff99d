#include "game/framework/ISaveable.h"

#include <algorithm>
#include <string>

#include "game/framework/Debug.h"
#include "game/framework/Profile.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/XMLData.h"

namespace {

// Never freed: objects destroyed during the process's exit still find it.
std::vector<ISaveable *> &registry() {
    static auto *list = new std::vector<ISaveable *>();
    return *list;
}

} // namespace

ISaveable::ISaveable() {
    registry().push_back(this);
}

ISaveable::ISaveable(const ISaveable &) {
    registry().push_back(this);
}

ISaveable::~ISaveable() {
    std::vector<ISaveable *> &list = registry();
    auto entry = std::find(list.begin(), list.end(), this);
    if (entry != list.end()) list.erase(entry);
}

void ISaveable::SaveAll(Profile *profile, SaveRequest *request) {
    if (!profile || !request) {
        DebugError(false, "ISaveable::SaveAll()  No profile or no save request");
        return;
    }
    XMLData root;
    root.SetName(request->GetName().c_str());
    // By index: an object that registers another while saving must not
    // leave this walk on a moved vector.
    std::vector<ISaveable *> &list = registry();
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->save(&root);
    profile->SetData(&root, request);
}

const std::vector<ISaveable *> &ISaveable::GetRegistered() {
    return registry();
}

void ISaveable::ResetRegistry() {
    registry().clear();
}
