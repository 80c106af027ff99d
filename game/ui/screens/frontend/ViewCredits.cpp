#include "game/ui/screens/frontend/ViewCredits.h"

#include <algorithm>

#include "engine/platform/text/KTrueText.h"
#include "game/framework/EEvent.h"
#include "game/framework/GameData.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiText.h"

namespace {

constexpr int32_t kFontSize = 20;
constexpr float kOutlineThickness = 3.0f;
constexpr float kRowHeight = 30.0f;
// Room between one block's last row and the next role's title.
constexpr float kBlockGap = 10.0f;

// One role block of a page: the title element it goes under, its lines and
// its layout. A "few" block holds up to three lines and drops the empty
// ones; a list block keeps every line.
struct CreditBlock {
    int32_t page;
    const char *role;
    bool list;
    std::vector<std::string> lines;
    int32_t columns;
    int32_t columnWidth;
    int32_t offset;
};

const std::vector<CreditBlock> &CreditTable() {
    static const std::vector<CreditBlock> table = {
        {0,
         "TXT_DESIGN",
         true,
         {"The Orvanta 2 team", "City rules and economy", "Characters and careers", "Challenges and quests"},
         2,
         400,
         40},
        {0, "TXT_ART1", false, {"The project's content tool"}, 1, 600, 40},
        {0,
         "TXT_ART2",
         true,
         {"Interface pictures", "Map and buildings", "Avatars and clothing"},
         3,
         300,
         40},
        {0, "TXT_DEV1", false, {"The Orvanta 2 developers"}, 1, 600, 40},
        {0,
         "TXT_DEV2",
         true,
         {"Engine and platform layer", "Software graphics device", "Sound mixer", "Game framework",
          "City simulation"},
         2,
         450,
         40},
        {0, "TXT_PROD1", false, {"Pellorin"}, 1, 600, 40},
        {0, "TXT_PROD2", false, {"The Orvanta 2 project"}, 1, 600, 40},

        {1, "TXT_ENGINE", false, {"SDL2", "zlib and minizip"}, 2, 300, 40},
        {1, "TXT_UT1", false, {"GoogleTest", "Google Benchmark"}, 2, 300, 40},
        {1, "TXT_DESIGNHELP", false, {"libpng and libjpeg-turbo", "FreeType"}, 2, 300, 40},
        {1, "TXT_ARTHELP", true, {"libogg", "libvorbis", "libtheora", "DejaVu fonts"}, 4, 200, 40},
        {1, "TXT_STRATEGY", false, {"The Orvanta 2 team"}, 1, 600, 40},

        {2, "TXT_QA_DIRECTOR", false, {"Continuous integration"}, 1, 600, 40},
        {2, "TXT_QA_MANAGER1", false, {"AddressSanitizer and UndefinedBehaviorSanitizer"}, 1, 800, 40},
        {2, "TXT_QA_MANAGER2", false, {"Unit tests of every part of the engine and the game"}, 1, 800, 40},
        {2, "TXT_QA_LEAD1", false, {"libFuzzer"}, 1, 600, 40},
        {2, "TXT_QA_LEAD2", false, {"The headless window system"}, 1, 600, 40},
        {2, "TXT_QA_MACLEAD", false, {"Reference images"}, 1, 600, 40},
        {2, "TXT_QA_LABLEAD", false, {"Benchmarks"}, 1, 600, 40},

        {3, "TXT_QA_TESTERS1", false, {"Everyone who played the test builds"}, 1, 600, 40},
        {3,
         "TXT_QA_TESTERS2",
         true,
         {"Start-up", "Settings", "Profiles", "Saving", "City map", "Buildings", "Jobs", "Shops", "Bank",
          "Challenges", "Tutorial", "Sound", "Credits"},
         4,
         200,
         40},
        {3, "TXT_QA_MACTESTERS", true, {"Debian 12", "g++", "clang"}, 3, 200, 40},
        {3, "TXT_QA_LABTECHS", true, {"CMake", "CTest", "GNU Make", "Git"}, 4, 200, 40},

        {4, "TXT_AUDIO", false, {"The project's content tool"}, 1, 600, 40},
        {4, "TXT_AUDIOCOMPOSE", false, {"Music made by the project's content tool"}, 1, 600, 40},
        {4, "TXT_AUDIOMIXER", false, {"The Orvanta 2 sound mixer"}, 1, 600, 40},
        {4, "TXT_AUDIODESIGN", false, {"Ogg Vorbis through libvorbis"}, 1, 600, 40},
        {4, "TXT_AUDIOVO1", false, {"The Orvanta 2 team"}, 1, 600, 40},
        {4,
         "TXT_AUDIOVO2",
         true,
         {"Interface", "Crowds", "Weather", "Traffic", "Doors", "Coins", "Fanfares", "Ambience"},
         4,
         200,
         40},
        {4, "TXT_AUDIOPROD", false, {"SDL2 audio"}, 1, 600, 40},

        {5, "TXT_SPECIAL_PELLORIN", false, {"Everyone at Pellorin"}, 1, 600, 40},
        {5,
         "TXT_SPECIAL_PUNS",
         false,
         {"The authors of the free software", "this game is built on"},
         1,
         800,
         40},
        {5, "TXT_SPECIAL_STRATEGY", false, {"And you, for playing"}, 1, 600, 40},
    };
    return table;
}

// Line i of a few-lines block, empty past its end.
const std::string &LineOrEmpty(const CreditBlock &block, size_t i) {
    static const std::string empty;
    return i < block.lines.size() ? block.lines[i] : empty;
}

} // namespace

ViewCredits::ViewCredits() : View("ViewCredits") {
    init();
}

ViewCredits::~ViewCredits() {
    // The page container goes with the view's container.
    pageContainer = nullptr;
    pageElements.clear();
}

void ViewCredits::init() {
    LoadTemplate("CREDITS");
    pageContainer = nullptr;
    pageIndex = -1;
    ShowPage(true);
    AddListener("EVENT_PAGE_NEXT", this, &ViewCredits::OnPageEvent);
    AddListener("EVENT_PAGE_LAST", this, &ViewCredits::OnPageEvent);
}

void ViewCredits::OnPageEvent(EEvent *event) {
    ShowPage(event && event->GetName() == "EVENT_PAGE_NEXT");
}

void ViewCredits::ShowPage(bool forward) {
    if (forward) {
        ++pageIndex;
        if (pageIndex >= kPageCount) pageIndex = 0;
    } else {
        if (pageIndex <= 0) pageIndex = kPageCount;
        --pageIndex;
    }

    delete pageContainer;
    pageElements.clear();
    pageContainer = new KUIElement(container);
    pageContainer->setSize(container->getWidth(), container->getHeight());

    XMLData *views = g_gameData ? g_gameData->GetChild("views") : nullptr;
    const std::string pageName = "TEMPLATE_PAGE" + std::to_string(pageIndex);
    if (XMLData *node = views ? views->GetChildWithProperty("view", "name", pageName.c_str()) : nullptr)
        CreateAllFromXML(&pageElements, nullptr, node, pageContainer, nullptr, nullptr, nullptr);

    // A role whose title would fall among the rows of the block above it
    // moves down below them, so that blocks of many rows never overlap.
    float freeTop = 0.0f;
    for (const CreditBlock &block : CreditTable()) {
        if (block.page != pageIndex) continue;
        auto found = pageElements.find(block.role);
        KUIElement *role = found == pageElements.end() ? nullptr : found->second;
        if (role && role->getY() < freeTop) role->setPosition(role->getX(), freeTop);
        float bottom = 0.0f;
        if (block.list)
            bottom = LayOutNames(role, block.lines, block.columns, block.columnWidth, block.offset);
        else
            bottom = AddCreditLines(role, LineOrEmpty(block, 0), LineOrEmpty(block, 1), LineOrEmpty(block, 2),
                                    block.columns, block.columnWidth, block.offset);
        if (role) freeTop = std::max(bottom, role->getY() + role->getHeight()) + kBlockGap;
    }

    auto pageText = namedElements.find("TXT_PAGE");
    if (pageText != namedElements.end() && pageText->second && pageText->second->hasClassTag("GuiText"))
        static_cast<GuiText *>(pageText->second)->SetStringValues(pageIndex + 1, kPageCount, 0);
}

float ViewCredits::AddCreditLines(KUIElement *role, const std::string &text0, const std::string &text1,
                                  const std::string &text2, int32_t columns, int32_t columnWidth,
                                  int32_t offset) {
    std::vector<std::string> lines;
    for (const std::string *text : {&text0, &text1, &text2})
        if (!text->empty()) lines.push_back(*text);
    return LayOutNames(role, lines, columns, columnWidth, offset);
}

float ViewCredits::LayOutNames(KUIElement *role, const std::vector<std::string> &lines, int32_t columns,
                               int32_t columnWidth, int32_t offset) {
    if (!pageContainer) return 0.0f;
    // The rows divide by the column count.
    if (columns < 1) columns = 1;
    const float w = static_cast<float>(columnWidth);
    float rowOffset = static_cast<float>(offset);
    float cursor = 0.0f;
    int32_t count = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto *text = new GuiText(pageContainer);
        text->setAlignment(2);
        text->setFont(FontSystem::GetFontWithSize("font_title.ttf", kFontSize), -1.0f);
        text->setTextColor(1.0f, 1.0f, 1.0f, 1.0f);
        text->setOutlineThickness(kOutlineThickness);
        text->setOutlineColor(0.2f, 0.35f, 0.45f, 1.0f);
        text->setCharSpacing(1.0f);
        text->SetText(lines[i]);
        if (role) {
            text->setSize(w, role->getHeight());
            text->setPosition(role->getX() + (role->getWidth() - static_cast<float>(columns) * w) / 2.0f +
                                  cursor,
                              role->getY() + rowOffset);
        }
        count = (count + 1) % columns;
        if (count != 0) {
            cursor += w;
            continue;
        }
        rowOffset += kRowHeight;
        cursor = 0.0f;
        const size_t left = lines.size() - i - 1;
        if (left > 0 && left < static_cast<size_t>(columns)) columns = static_cast<int32_t>(left);
    }
    if (!role) return 0.0f;
    // A row left part-filled still takes its place.
    const float rows = rowOffset + (count != 0 ? kRowHeight : 0.0f);
    return role->getY() + rows - kRowHeight + role->getHeight();
}
