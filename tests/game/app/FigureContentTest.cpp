// People's figures over the staged default content: the clothes a person
// wears show on the body by garment and by colour, so that the player's
// default outfit, a bought garment and the city's people each look their
// own. Each figure stands on the same spot of the main menu's view, its
// scenery hidden, and is compared in the presented frame; a few are kept as
// test-output/figures/<layout>_<name>.png beside the test program for a
// person to look at.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/os/KWindowSystem.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "engine/platform/os/KWindowSystemTypes.h"
#include "engine/ui/KUIEditField.h"
#include "game/sim/characters/NPC.h"
#include "game/sim/characters/Player.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiAvatarBox.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/screens/View.h"
#include "game/ui/screens/frontend/ViewAvatar.h"
#include "game/ui/screens/frontend/ViewNewProfile.h"
#include "game/ui/screens/frontend/ViewProfile.h"
#include "game/framework/Database.h"
#include "tests/game/app/GoldenPicture.h"
#include "tests/game/app/SmokeWalk.h"
#include "tests/game/app/StagedRun.h"
#include "tests/game/app/StagedRunFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using stagedrun::Click;
using stagedrun::PlayMoviesAndSound;
using stagedrun::TopName;

// Where the figures stand, the feet on the point, inside the part of the
// screen that both layouts show.
constexpr int32_t kFeetX = 100, kFeetY = 560;
// A figure's box around its feet: the head reaches about 250 pixels up.
constexpr int32_t kHalfWidth = 64, kAbove = 260, kBelow = 8;
// A garment covers hundreds of pixels of the figure.
constexpr size_t kGarment = 300;

const RGB4 kSkin(RGB(0xe8, 0xc4, 0xa0), RGB(0x5a, 0x3a, 0x22), RGB(0x3a, 0x6a, 0xb0), RGB(0xc0, 0x60, 0x6a));

class FigureContentTest : public apptest::StagedRunTest {
protected:
    // The start-up up to the main menu, with a named player, full screen on
    // a desktop of the layout's size, so that a frame shows the whole screen.
    bool OpenMenu() {
        const int32_t width = g_widescreen ? 1600 : 1200, height = 900;
        if (!FullScreenAt(width, height)) return false;
        Prepare();
        for (int32_t i = 0; i < 1500 && TopName() != "ViewNewProfile"; ++i) {
            PlayMoviesAndSound();
            RunFrames(1);
        }
        auto *naming = dynamic_cast<ViewNewProfile *>(View::GetTopView());
        if (!naming || !naming->nameField) return false;
        RunFrames(10);
        naming->nameField->setText("Ann");
        if (!Click(naming, "BTN_CONFIRM")) return false;
        RunFrames(2);
        return TopName() == "ViewMain" && g_player && g_database;
    }

    // A figure dressed by `dress`, standing over the menu for a few frames:
    // the pixels of its box in the last frame presented, row by row. Every
    // figure stands on the same spot, so that only the figures differ.
    std::vector<uint32_t> Drawn(const std::function<void(GuiAvatar &)> &dress, const std::string &keep = "") {
        View *top = View::GetTopView();
        if (!top || !top->container) return {};
        // The menu's sky moves: with it hidden the figure stands on the
        // plain cleared screen.
        top->container->setVisible(false, false);
        auto *figure = new GuiAvatar(top, nullptr);
        figure->setPosition(static_cast<float>(kFeetX), static_cast<float>(kFeetY));
        dress(*figure);
        RunFrames(3);
        // Gone from the next frame on, whenever the tree deletes it.
        figure->setVisible(false, false);
        delete figure;
        top->container->setVisible(true, false);
        const auto &frames = testsupport::headless().frames;
        if (frames.empty()) return {};
        const auto &frame = frames.back();
        if (!keep.empty()) Keep(frame, keep);
        std::vector<uint32_t> box;
        for (int32_t y = kFeetY - kAbove; y < kFeetY + kBelow && y < frame.height; ++y)
            for (int32_t x = kFeetX - kHalfWidth; x < kFeetX + kHalfWidth && x < frame.width; ++x)
                box.push_back(frame.pixels[static_cast<size_t>(y) * frame.width + x] & 0xFFFFFF);
        return box;
    }

    // The pixels whose colour differs clearly; a shade of an outline or of
    // the shadow does not count.
    static size_t Differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
        constexpr int32_t kClearly = 48;
        size_t count = a.size() == b.size() ? 0 : a.size() + b.size();
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            for (int32_t shift : {0, 8, 16})
                if (std::abs(static_cast<int32_t>((a[i] >> shift) & 0xFF) - static_cast<int32_t>((b[i] >> shift) & 0xFF)) >
                    kClearly) {
                    ++count;
                    break;
                }
        return count;
    }

    // A frame kept under test-output/figures/ for a person to look at.
    static void Keep(const KWindowSystemHeadless::Frame &frame, const std::string &name) {
        const std::string folder = std::string(testsupport::programFolder()) + "/test-output";
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/figures").c_str(), 0755);
        const std::string layout = g_widescreen ? "wide" : "narrow";
        goldenpicture::WriteRgbPng(folder + "/figures/" + layout + "_" + name + ".png", frame.width, frame.height,
                                   frame.pixels);
    }

    // A figure in a look the avatar creator could make, in three garments
    // of the given colour set.
    static std::function<void(GuiAvatar &)> Wearing(const char *shirt, const char *pants, const char *shoes,
                                                    int32_t pick) {
        return [=](GuiAvatar &figure) {
            const bool male = shirt[0] == 'M';
            figure.SetMale(male);
            figure.SetHead(male ? "MHEAD0" : "FHEAD0");
            figure.SetBody(male ? "MBODY0" : "FBODY0");
            figure.SetColors(kSkin);
            for (const char *id : {pants, shirt, shoes})
                figure.SetClothesByID(id, g_database->GetPaletteColor(id, pick));
        };
    }
};

// Outfits that differ in one garment only, or in the colour set of the same
// garments, give figures that differ; the same outfit gives the same figure.
TEST_P(FigureContentTest, GarmentsShowOnTheBodyByCutAndByColour) {
    ASSERT_TRUE(OpenMenu()) << TopName();
    const auto plain = Drawn(Wearing("MSHIRT_SUBCASUAL", "MPANTS_SUBCASUAL", "MSHOES_SUBCASUAL", 0), "plain");
    ASSERT_FALSE(plain.empty());
    EXPECT_LT(Differing(plain, Drawn(Wearing("MSHIRT_SUBCASUAL", "MPANTS_SUBCASUAL", "MSHOES_SUBCASUAL", 0))), kGarment)
        << "the same outfit drew two ways";
    struct Case {
        const char *what;
        std::vector<uint32_t> a, b;
    };
    const Case cases[] = {
        {"another colour set of the same clothes", plain,
         Drawn(Wearing("MSHIRT_SUBCASUAL", "MPANTS_SUBCASUAL", "MSHOES_SUBCASUAL", 3))},
        {"a jacket in place of a shirt", plain,
         Drawn(Wearing("MSHIRT_FORMAL", "MPANTS_SUBCASUAL", "MSHOES_SUBCASUAL", 0), "jacket")},
        {"casual clothes", plain, Drawn(Wearing("MSHIRT_CASUAL", "MPANTS_CASUAL", "MSHOES_CASUAL", 0), "casual")},
        {"wedding clothes", plain,
         Drawn(Wearing("MSHIRT_WEDDING", "MPANTS_WEDDING", "MSHOES_WEDDING", 0), "wedding")},
        {"a skirt in place of trousers", Drawn(Wearing("FSHIRT_FORMAL", "FPANTS_SUBCASUAL", "FSHOES_FORMAL", 0)),
         Drawn(Wearing("FSHIRT_FORMAL", "FPANTS_FORMAL", "FSHOES_FORMAL", 0), "skirt")},
        {"a dress in place of a blouse", Drawn(Wearing("FSHIRT_SUBCASUAL", "FPANTS_SUBCASUAL", "FSHOES_WEDDING", 0)),
         Drawn(Wearing("FDRESS_EVENING", "FPANTS_SUBCASUAL", "FSHOES_WEDDING", 0), "dress")},
    };
    for (const Case &c : cases)
        EXPECT_GT(Differing(c.a, c.b), kGarment) << c.what;
}

// The player in the default wardrobe of a new avatar, the same player after
// wearing a bought jacket, and the city's people dressed from their records:
// no two look alike, even where they share the player's head, build and
// skin.
TEST_P(FigureContentTest, ThePlayerAndTheCitysPeopleWearTheirOwnClothes) {
    ASSERT_TRUE(OpenMenu()) << TopName();
    g_player->male = true;
    g_player->head = "MHEAD2";
    g_player->body = "MBODY0";
    g_player->skin = kSkin;
    g_player->DressDefault();
    std::vector<std::vector<uint32_t>> figures;
    figures.push_back(Drawn([](GuiAvatar &figure) { figure.SetFromCharacter(*g_player, true); }, "player"));

    const RGB4 navy = g_database->GetPaletteColor("MSHIRT_FORMAL", 0);
    g_player->AddItemCopy("MSHIRT_FORMAL", false, navy);
    g_player->SetShirt(Item("MSHIRT_FORMAL", navy));
    figures.push_back(Drawn([](GuiAvatar &figure) { figure.SetFromCharacter(*g_player, true); }, "bought"));
    EXPECT_GT(Differing(figures[0], figures[1]), kGarment) << "the bought jacket does not show";

    size_t people = 0;
    for (const auto &[key, npc] : g_npcs) {
        if (!npc || !npc->male) continue;
        const NPC *person = npc;
        figures.push_back(Drawn([person](GuiAvatar &figure) {
            figure.SetFromCharacter(*person, true);
            figure.SetHead(g_player->head);
            figure.SetBody(g_player->body);
            figure.SetColors(g_player->skin);
        }));
        ++people;
    }
    ASSERT_GE(people, 2u);
    for (size_t a = 0; a < figures.size(); ++a)
        for (size_t b = a + 1; b < figures.size(); ++b)
            EXPECT_GT(Differing(figures[a], figures[b]), kGarment) << "figures " << a << " and " << b << " look alike";
}

using drawcheck::Box;
using drawcheck::Inside;
Box OnScreen(KUIElement *element) { return drawcheck::ElementBox(element); }

// The avatar creator, opened from the menu: its strips lie on the screen,
// and every entry that stands whole in a strip's window shows a whole head
// or a whole body, from the hair to the shoes.
TEST_P(FigureContentTest, TheCreatorShowsWholeHeadsAndBodies) {
    ASSERT_TRUE(OpenMenu()) << TopName();
    ASSERT_TRUE(Click(View::GetTopView(), "BTN_AVATAR"));
    for (int32_t i = 0; i < 60 && TopName() != "ViewAvatar"; ++i)
        RunFrames(1);
    auto *creator = dynamic_cast<ViewAvatar *>(View::GetTopView());
    ASSERT_NE(creator, nullptr) << TopName();
    RunFrames(30);
    const auto &frames = testsupport::headless().frames;
    ASSERT_FALSE(frames.empty());
    Keep(frames.back(), "creator");

    const Box screen{0, 0, g_widescreen ? 1600.0f : 1200.0f, 900.0f};
    struct Strip {
        GuiAvatarBox *box;
        std::vector<GuiAvatar::AvatarPart> parts;
    };
    const Strip strips[] = {
        {creator->headStrips[creator->sex], {GuiAvatar::HEAD}},
        {creator->bodyStrips[creator->sex],
         {GuiAvatar::BODY, GuiAvatar::SHIRT, GuiAvatar::PANTS, GuiAvatar::SHOELEFT, GuiAvatar::SHOERIGHT}},
    };
    for (const Strip &strip : strips) {
        ASSERT_NE(strip.box, nullptr);
        ASSERT_NE(strip.box->GetClipContainer(), nullptr);
        const Box shown = OnScreen(strip.box->GetClipContainer());
        EXPECT_TRUE(Inside(shown, screen)) << "a strip reaches past the screen to " << shown.x1;
        size_t whole = 0;
        for (KUIElement *entry : strip.box->GetEntries()) {
            auto *button = dynamic_cast<GuiButton *>(entry);
            auto *figure = button ? dynamic_cast<GuiAvatar *>(button->GetElement("AVATAR")) : nullptr;
            ASSERT_NE(figure, nullptr);
            const Box slot = OnScreen(entry);
            // At rest an entry is shown whole, slot and all, or not at all.
            if (slot.x1 <= shown.x0 || slot.x0 >= shown.x1) continue;
            EXPECT_TRUE(Inside(slot, shown)) << "an entry at " << slot.x0 << "," << slot.y0 << "-" << slot.x1 << ","
                                             << slot.y1 << " is cut by the strip's window";
            ++whole;
            for (GuiAvatar::AvatarPart part : strip.parts) {
                const Box drawn = OnScreen(figure->GetPart(part));
                EXPECT_GT(drawn.x1 - drawn.x0, 8.0f) << GuiAvatar::PartName(part) << " shows nothing";
                EXPECT_TRUE(Inside(drawn, shown)) << GuiAvatar::PartName(part) << " of " << figure->GetHeadID()
                                                   << figure->GetBodyID() << " is cut by the strip";
            }
        }
        EXPECT_GE(whole, 3u);
    }
    // The arrows stand beside the strips' windows, over no entry.
    for (const char *arrow : {"BTN_HEADS_LEFT", "BTN_HEADS_RIGHT", "BTN_BODIES_LEFT", "BTN_BODIES_RIGHT"}) {
        auto found = creator->namedElements.find(arrow);
        ASSERT_TRUE(found != creator->namedElements.end() && found->second) << arrow;
        const Box button = OnScreen(found->second);
        EXPECT_TRUE(Inside(button, screen)) << arrow;
        for (const Strip &strip : strips) {
            const Box shown = OnScreen(strip.box->GetClipContainer());
            const bool apart = button.x1 <= shown.x0 || button.x0 >= shown.x1 || button.y1 <= shown.y0 ||
                               button.y0 >= shown.y1;
            EXPECT_TRUE(apart) << arrow << " stands over a strip's window";
        }
    }
}

// The profiles screen, opened from the menu for a player with an avatar:
// the face in the player's row has its eyes where a figure has them and
// stands inside its row, and the full figure stands inside the panel, clear
// of the name and the job title.
TEST_P(FigureContentTest, TheProfilesScreenShowsTheFaceAndTheFigureInTheirPlaces) {
    ASSERT_TRUE(OpenMenu()) << TopName();
    // The look the creator leaves (the creator itself is walked elsewhere).
    g_player->head = "FHEAD0";
    g_player->body = "FBODY0";
    g_player->skin = kSkin;
    g_player->initializedAvatar = true;
    g_player->DressDefault();
    ASSERT_TRUE(Click(View::GetTopView(), "BTN_PROFILES"));
    for (int32_t i = 0; i < 60 && TopName() != "ViewProfile"; ++i)
        RunFrames(1);
    auto *screen = dynamic_cast<ViewProfile *>(View::GetTopView());
    ASSERT_NE(screen, nullptr) << TopName();
    RunFrames(30);
    const auto &frames = testsupport::headless().frames;
    ASSERT_FALSE(frames.empty());
    Keep(frames.back(), "profiles");

    auto named = [screen](const char *name) -> KUIElement * {
        auto found = screen->namedElements.find(name);
        return found == screen->namedElements.end() ? nullptr : found->second;
    };
    auto *figure = dynamic_cast<GuiAvatar *>(named("AVATAR"));
    KUIElement *panel = named("PROFILE_PANEL");
    ASSERT_TRUE(figure && panel);
    ASSERT_EQ(screen->profileButtons.count("Ann"), 1u);
    GuiButton *row = screen->profileButtons["Ann"];
    auto *face = dynamic_cast<GuiAvatar *>(row->GetElement("AVATAR"));
    ASSERT_TRUE(face && row->GetElement("background"));

    // Where the eyes' middle stands from the head's, in head heights.
    auto eyesOnHead = [](GuiAvatar *avatar) {
        const Box head = OnScreen(avatar->GetPart(GuiAvatar::HEAD));
        const Box eyes = OnScreen(avatar->GetPart(GuiAvatar::EYES));
        const float height = head.y1 - head.y0;
        return std::pair<float, float>{((eyes.x0 + eyes.x1) - (head.x0 + head.x1)) * 0.5f / height,
                                       ((eyes.y0 + eyes.y1) - (head.y0 + head.y1)) * 0.5f / height};
    };
    const auto onFigure = eyesOnHead(figure), onFace = eyesOnHead(face);
    EXPECT_NEAR(onFace.first, onFigure.first, 0.05f) << "the face's eyes stand aside";
    EXPECT_NEAR(onFace.second, onFigure.second, 0.05f) << "the face's eyes stand above or below";
    const Box head = OnScreen(face->GetPart(GuiAvatar::HEAD));
    EXPECT_TRUE(Inside(head, OnScreen(row->GetElement("background"))))
        << "the face " << head.Text() << " leaves its row";

    const Box inPanel = OnScreen(panel);
    for (GuiAvatar::AvatarPart part : {GuiAvatar::HEAD, GuiAvatar::EYES, GuiAvatar::BODY, GuiAvatar::SHIRT,
                                       GuiAvatar::PANTS, GuiAvatar::SHOELEFT, GuiAvatar::SHOERIGHT,
                                       GuiAvatar::SHADOW}) {
        const Box drawn = OnScreen(figure->GetPart(part));
        EXPECT_TRUE(Inside(drawn, inPanel)) << GuiAvatar::PartName(part) << " " << drawn.Text() << " leaves the panel "
                                            << inPanel.Text();
        for (const char *text : {"TXT_NAME", "TXT_JOB_TITLE"}) {
            ASSERT_NE(named(text), nullptr) << text;
            EXPECT_FALSE(drawn.Meets(OnScreen(named(text)))) << GuiAvatar::PartName(part) << " over " << text;
        }
    }

    // The screen is titled from the strings, across the panel's top, clear
    // of the list, the player's name and the figure.
    auto *title = dynamic_cast<GuiText *>(named("TXT_TITLE"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->visible);
    EXPECT_EQ(std::string(title->getText() ? title->getText() : ""), FontSystem::GetString("PROFILE_TITLE"));
    EXPECT_NE(FontSystem::GetString("PROFILE_TITLE"), "");
    const Box titleBox = OnScreen(title);
    EXPECT_TRUE(Inside(titleBox, inPanel)) << titleBox.Text() << " leaves the panel " << inPanel.Text();
    for (const char *other : {"profile_scrollbox", "TXT_NAME"}) {
        ASSERT_NE(named(other), nullptr) << other;
        EXPECT_FALSE(titleBox.Meets(OnScreen(named(other)))) << "the title over " << other;
    }
    EXPECT_FALSE(titleBox.Meets(OnScreen(figure->GetPart(GuiAvatar::HEAD)))) << "the title over the figure";
}

INSTANTIATE_TEST_SUITE_P(Layouts, FigureContentTest, ::testing::Values(false, true), smoke::LayoutName);

} // namespace
