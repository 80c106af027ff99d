#include "game/views/Scene.h"

#include "game/app/Orvanta2.h"

Scene::Scene(KUIElement *parentElement, const std::string &theSceneId, bool showPeople)
    : KUIElement(parentElement), sceneId(theSceneId), withPeople(showPeople) {
    addClassTag("Scene");
    setSize(g_widescreen ? 1600.0f : 1200.0f, 900.0f);
}

Scene::~Scene() = default;

Scene *Scene::CreateScene(KUIElement *parentElement, const std::string &theSceneId, bool showPeople) {
    return new Scene(parentElement, theSceneId, showPeople);
}

KUIElement *Scene::element(const std::string &) const {
    return nullptr;
}

GuiNPC *Scene::FindGuiNPC(NPC *) const {
    return nullptr;
}
