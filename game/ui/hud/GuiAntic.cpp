#include "game/ui/hud/GuiAntic.h"

#include <cstring>

#include "game/sim/city/BuildingManager.h"
#include "game/framework/Debug.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"

namespace {

// [SECTION] Vehicle paths
// A frame takes the place of the last step that starts at or before it, up
// to the path's last frame; a step marked kKeep leaves the sprite where the
// previous frame put it.
struct PathStep {
    int16_t frame;
    int16_t x;
    int16_t y;
};

constexpr int16_t kKeep = -32768;

constexpr PathStep kPlane[] = {
    {0, 0, 95},    {3, 2, 95},    {4, 3, 95},    {5, 6, 94},    {6, 10, 95},   {7, 14, 95},   {8, 20, 95},
    {9, 26, 95},   {10, 32, 95},  {11, 39, 95},  {12, 46, 95},  {13, 53, 95},  {14, 60, 95},  {15, 67, 94},
    {16, 75, 94},  {17, 82, 94},  {18, 89, 94},  {19, 95, 93},  {20, 103, 92}, {21, 114, 88}, {22, 128, 84},
    {23, 142, 82}, {24, 157, 80}, {25, 173, 79}, {26, 188, 77}, {27, 205, 76}, {28, 221, 74}, {29, 238, 72},
    {30, 255, 70}, {31, 273, 68}, {32, 291, 66}, {33, 309, 65}, {34, 327, 63}, {35, 346, 61}, {36, 364, 59},
    {37, 383, 57}, {38, 403, 55}, {39, 422, 53}, {40, 441, 51}, {41, 461, 49}, {42, 481, 47}, {43, 501, 45},
    {44, 521, 43}, {45, 541, 41}, {46, 561, 39}, {47, 581, 37}, {48, 601, 35}, {49, 621, 33}, {50, 641, 31},
    {51, 661, 29}, {52, 681, 27}, {53, 701, 25}, {54, 720, 23}, {55, 740, 21}, {56, 759, 19}, {57, 779, 17},
    {58, 798, 15}, {59, 817, 13}, {60, 835, 11}, {61, 854, 9},  {62, 872, 7},  {63, 890, 6},  {64, 907, 4},
    {65, 924, 2},  {66, 941, 1},  {67, 958, 0},  {68, 974, 0},
};

constexpr PathStep kCar[] = {
    {0, 554, 41},   {1, 553, 36},  {2, 555, 30},  {3, 557, 25},   {4, 557, 20},   {5, 552, 16},
    {6, 552, 11},   {7, 545, 7},   {8, 537, 4},   {9, 527, 2},    {10, 517, 1},   {11, 506, 0},
    {12, 493, 1},   {13, 476, 5},  {14, 464, 10}, {15, 453, 16},  {16, 439, 25},  {17, 421, 38},
    {18, kKeep, 0}, {19, 360, 76}, {20, 324, 98}, {21, 285, 122}, {22, 243, 148}, {23, 198, 175},
    {24, 150, 204}, {25, 99, 235}, {26, 45, 268}, {27, 0, 302},
};

constexpr PathStep kGarbageTruck[] = {
    {0, 0, 3},      {1, 7, 0},      {2, 15, 4},     {3, 15, 11},    {4, 25, 19},    {5, 34, 27},
    {6, 44, 34},    {7, 60, 39},    {8, 60, 44},    {9, 61, 54},    {10, 72, 63},   {11, 78, 72},
    {12, 83, 81},   {13, 90, 90},   {14, 96, 100},  {15, 103, 109}, {16, 110, 118}, {17, 117, 128},
    {18, 124, 137}, {19, 131, 146}, {20, 138, 153}, {21, 148, 159}, {22, 159, 163}, {23, 166, 164},
    {24, 171, 163}, {25, 172, 161}, {26, 172, 160}, {27, 175, 157}, {28, 181, 155}, {29, 188, 153},
    {30, 212, 150}, {31, 210, 147}, {32, 212, 144}, {33, 241, 142}, {34, 256, 139}, {35, 275, 137},
    {36, 296, 134}, {37, 321, 132}, {38, 348, 129},
};

constexpr PathStep kBus[] = {
    {0, 0, 183},    {1, 0, 165},    {2, 0, 154},    {3, 0, 143},    {4, 5, 134},    {5, 19, 125},
    {6, 33, 117},   {7, 47, 109},   {8, 61, 101},   {9, 74, 94},    {10, 87, 87},   {11, 101, 80},
    {12, 114, 73},  {13, 127, 66},  {14, 140, 59},  {15, 152, 53},  {16, 165, 47},  {17, 178, 40},
    {18, 183, 34},  {19, 202, 28},  {20, 221, 20},  {21, 238, 12},  {22, 241, 7},   {23, 232, 8},
    {24, 228, 6},   {25, 223, 5},   {26, 218, 3},   {27, 214, 2},   {28, 211, 1},   {29, 209, 0},
    {85, 210, 1},   {86, 213, 2},   {87, 218, 4},   {88, 224, 6},   {89, 231, 9},   {90, 238, 12},
    {91, 246, 15},  {92, 253, 18},  {93, 259, 21},  {94, 264, 23},  {95, 260, 24},  {96, 248, 26},
    {97, 237, 26},  {98, 219, 28},  {99, 197, 32},  {100, 181, 39}, {101, 165, 46}, {102, 150, 53},
    {103, 134, 60}, {104, 119, 67}, {105, 103, 75}, {106, 87, 83},  {107, 71, 92},  {108, 55, 102},
    {109, 40, 113}, {110, 24, 125}, {111, 8, 138},  {112, 0, 151},  {113, 0, 165},  {114, 0, 191},
    {115, 0, 206},
};

constexpr PathStep kVan[] = {
    {0, 550, 40},   {1, 551, 34},  {2, 555, 29},  {3, 557, 23},   {4, 555, 18},   {5, 552, 13},
    {6, 548, 9},    {7, 543, 5},   {8, 536, 3},   {9, 528, 1},    {10, 518, 0},   {11, 506, 0},
    {12, 491, 1},   {13, 472, 3},  {14, 468, 7},  {15, 455, 15},  {16, 437, 25},  {17, 421, 37},
    {18, kKeep, 0}, {19, 360, 75}, {20, 322, 98}, {21, 281, 123}, {22, 239, 148}, {23, 194, 175},
    {24, 146, 204}, {25, 96, 234}, {26, 44, 266}, {27, 0, 299},
};

struct VehiclePath {
    const char *anticName;
    const char *spriteName;
    const PathStep *steps;
    size_t stepCount;
    int32_t lastFrame;
    // Where frames beyond the last one go; kKeep leaves the sprite there.
    int16_t afterX;
    int16_t afterY;
};

template <size_t N> constexpr size_t Count(const PathStep (&)[N]) {
    return N;
}

constexpr VehiclePath kPaths[] = {
    {"A_APLANE2", "s1", kPlane, Count(kPlane), 68, kKeep, 0},
    {"A_CAR_HIGHWAY", "anything", kCar, Count(kCar), 27, kKeep, 0},
    {"A_GARBAGETRUCK", "anything", kGarbageTruck, Count(kGarbageTruck), 38, kKeep, 0},
    {"A_TOOBUS", "anything", kBus, Count(kBus), 115, 209, 0},
    {"A_VAN_HIGHWAY", "anything", kVan, Count(kVan), 27, kKeep, 0},
};

const VehiclePath *FindPath(const char *anticName) {
    if (!anticName) return nullptr;
    for (const VehiclePath &path : kPaths)
        if (std::strcmp(path.anticName, anticName) == 0) return &path;
    return nullptr;
}

// The step of the frame; null before the first (a negative frame).
const PathStep *StepOf(const VehiclePath &path, int32_t frame) {
    const PathStep *found = nullptr;
    for (size_t i = 0; i < path.stepCount && path.steps[i].frame <= frame; ++i)
        found = &path.steps[i];
    return found;
}

KUIElement *ConstructAntic(KUIElement *parent, XMLData *node) {
    return new GuiAntic(parent, node);
}

} // namespace

GuiAntic::GuiAntic(KUIElement *parentElement, XMLData *node) : KUIElement(parentElement) {
    addClassTag("GuiAntic");
    if (node) InitWithXML(node);
}

GuiAntic::~GuiAntic() = default;

void GuiAntic::RegisterFactoryRow() {
    GuiFactory::Register("antic", ConstructAntic);
}

void GuiAntic::InitWithXML(XMLData *node) {
    if (!node) return;
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    setPosition(static_cast<float>(IntProperty(node, "offsetX", 0)),
                static_cast<float>(IntProperty(node, "offsetY", 0)));
    minDelay = IntProperty(node, "minDelay", 0);
    maxDelay = IntProperty(node, "maxDelay", 0);
    if (node->HasProperty("buildingID")) buildingID = node->GetProperty("buildingID");
    numberID = IntProperty(node, "numberID", -1);

    // By index: a child widget reading its own node may move this node's
    // shared child cursor.
    for (int i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        if (!child || !(child->HasName("sprite") || child->HasName("spritecolor"))) continue;
        KUIElement *element = GuiFactory::Create(child, this, nullptr);
        if (!element || !element->hasClassTag("GuiSprite")) continue;
        const std::string childName = child->HasProperty("name") ? child->GetProperty("name") : "";
        if (!childName.empty()) sprites[childName] = static_cast<GuiSprite *>(element);
    }
    FitSizeToChildren(this);

    const std::string type = node->HasProperty("type") ? node->GetProperty("type") : "";
    if (type == "LOOPING")
        mode = kModeLooping;
    else if (type == "PLAY_HIDE")
        mode = kModePlayHide;
    else
        mode = kModeRepeating;
    Start();
}

bool GuiAntic::IsBuildingLocked() const {
    return !buildingID.empty() && g_buildingManager && g_buildingManager->isLocked(buildingID);
}

bool GuiAntic::IsPlayableToday() const {
    if (numberID == -1) return true;
    if (!g_buildingManager) return false;
    for (int32_t number : g_buildingManager->getDailyRandoms())
        if (number == numberID) return true;
    return false;
}

void GuiAntic::Start() {
    if (IsBuildingLocked() || !IsPlayableToday()) {
        StopAll();
        return;
    }
    if (mode == kModeLooping) {
        for (auto &entry : sprites) {
            entry.second->SetLoop(true);
            entry.second->Play();
        }
    } else if (mode == kModePlayHide) {
        for (auto &entry : sprites) {
            entry.second->setVisible(false, false);
            entry.second->SetResetWhenDone(true);
        }
        countdown = TessalyExtensions::RandomInt(static_cast<float>(minDelay), static_cast<float>(maxDelay));
    } else {
        mode = kModeRepeating;
        countdown = TessalyExtensions::RandomInt(static_cast<float>(minDelay), static_cast<float>(maxDelay));
    }
    setVisible(true, false);
}

void GuiAntic::StopAll() {
    for (auto &entry : sprites)
        entry.second->Stop();
    setVisible(false, false);
}

void GuiAntic::Update() {
    if (!active) return;
    if (mode != kModeLooping) {
        if (countdown > 0) {
            --countdown;
        } else if (countdown == 0) {
            for (auto &entry : sprites) {
                entry.second->setVisible(true, false);
                entry.second->Rewind();
                entry.second->Play();
            }
            countdown = -1;
        } else {
            bool allDone = true;
            for (auto &entry : sprites)
                allDone = allDone && entry.second->IsDone();
            if (allDone)
                countdown =
                    TessalyExtensions::RandomInt(static_cast<float>(minDelay), static_cast<float>(maxDelay));
        }
    }
    UpdatePath();
}

void GuiAntic::UpdatePath() {
    const VehiclePath *path = FindPath(getName());
    if (!path) return;
    auto found = sprites.find(path->spriteName);
    if (found == sprites.end()) {
        // The views' data always has it; incomplete data must not crash.
        if (!pathSpriteMissingNoted)
            DebugError(false, "GuiAntic::UpdatePath()  Antic '%s' has no path sprite '%s'", path->anticName,
                       path->spriteName);
        pathSpriteMissingNoted = true;
        return;
    }
    GuiSprite *sprite = found->second;
    const int32_t frame = sprite->GetNextFrame();
    int16_t toX = path->afterX;
    int16_t toY = path->afterY;
    if (frame <= path->lastFrame) {
        const PathStep *step = StepOf(*path, frame);
        if (!step) return;
        toX = step->x;
        toY = step->y;
    }
    if (toX == kKeep) return;
    sprite->setPosition(static_cast<float>(toX), static_cast<float>(toY));
}
