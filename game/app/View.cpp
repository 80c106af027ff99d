#include "game/app/View.h"

#include "game/city/Tutorial.h"

void View::TriggerTutorial(const std::string &id) {
    if (!g_tutorial || g_tutorial->isShown(id)) return;
    if (!g_tutorial->getTip(id).repeatable) g_tutorial->setShown(id, true, false);
}
