// Scene: the interior behind a building screen's panels. For now an empty
// element the size of the logical screen with the class tag "Scene"; the
// interiors work builds its pictures, people and route graph from the
// "scenes" data.
#pragma once

#include <string>

#include "engine/ui/KUIElement.h"

class GuiNPC;
class NPC;

class Scene : public KUIElement {
public:
    Scene(KUIElement *parentElement, const std::string &sceneId, bool withPeople);
    ~Scene() override;
    Scene(const Scene &) = delete;
    Scene &operator=(const Scene &) = delete;

    // Makes the interior of the scene id under the parent.
    static Scene *CreateScene(KUIElement *parentElement, const std::string &sceneId, bool withPeople);
    // The scene's element of the name; none yet.
    KUIElement *element(const std::string &name) const;
    // The figure of the person; none yet.
    GuiNPC *FindGuiNPC(NPC *person) const;

    std::string sceneId;
    bool withPeople = false;
};
