#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/framework/EEvents.h"

namespace {

// Stand-ins for the carried objects: only their addresses matter.
int objects[8];
template <class T> T *fake(int i) { return reinterpret_cast<T *>(&objects[i]); }

const RGB4 kColours(RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 255));

Item sampleItem() {
    Item item("CHAIR_RED", kColours);
    item.adjustedCost = -120;
    return item;
}

PawnItemRecord samplePawn() {
    PawnItemRecord record;
    record.id = "LAMP";
    record.colors = kColours;
    record.adjustedCost = -85;
    record.costMin = -50;
    record.discountRate = -2;
    record.itemKey = 7;
    return record;
}

NotificationText sampleText() {
    NotificationText text("TIP_ITEM", "CHAIR_RED");
    text.values = {"Chair", "", "1,200"};
    text.flag = true;
    return text;
}

// One row per class: a maker of a filled-in event, and the comparison of
// every field of two events of that class.
struct EventCase {
    const char *cls;
    std::function<EEvent *()> make;
    std::function<bool(const EEvent &, const EEvent &)> same;
};

template <class T> EventCase row(const char *cls, std::function<T *()> make, std::function<bool(const T &, const T &)> same) {
    return EventCase{cls, [make] { return make(); },
                [same](const EEvent &a, const EEvent &b) {
                    return a.GetName() == b.GetName() && same(static_cast<const T &>(a), static_cast<const T &>(b));
                }};
}

#define ROW(T, MAKE, SAME) row<T>(#T, [] { return MAKE; }, [](const T &a, const T &b) { return SAME; })

std::vector<EventCase> cases() {
    return {
        ROW(EEvent, new EEvent("EVENT_CLOSE"), (static_cast<void>(a), static_cast<void>(b), true)),
        ROW(EEventInt, new EEventInt("EVENT_DIAL", -7), a.GetInt() == b.GetInt()),
        ROW(EEventFloat, new EEventFloat("EVENT_EARNED_SOME_INTEREST", 2.5f), a.GetFloat() == b.GetFloat()),
        ROW(EEventBool, new EEventBool("EVENT_DO_PIE_UNLOCKS", true), a.GetBool() == b.GetBool()),
        ROW(EEventString, new EEventString("EVENT_MALL_STORE", "bldg_pets"), a.GetString() == b.GetString()),
        ROW(EEventElement, new EEventElement("EVENT_ANIMATION_DONE", fake<KUIElement>(0)),
            a.GetElement() == b.GetElement()),
        ROW(EEventRGB, new EEventRGB("EVENT_PALETTE_PICK", RGB(9, 8, 7)), a.GetColor() == b.GetColor()),
        ROW(EEventRGB4, new EEventRGB4("EVENT_MALL_WALL_COLOR_CHANGE", kColours), a.colors == b.colors),
        ROW(EEventIntString, new EEventIntString("EVENT_EDICT_SELECTED", 2, "EDICT_PARKS"),
            a.GetInt() == b.GetInt() && a.GetString() == b.GetString()),
        ROW(EEventTrophy, new EEventTrophy("EVENT_TROPHY_SET", "TROPHY_FELINE_FRIEND", 3),
            a.GetInt() == b.GetInt() && a.GetString() == b.GetString()),
        ROW(EEventIntItem, new EEventIntItem("EVENT_DECORATE_ADD_ITEM", 4, sampleItem()),
            a.GetInt() == b.GetInt() && a.GetItem() == b.GetItem()),
        ROW(EEventElementString, new EEventElementString("EVENT_JOB_SELECTED", fake<KUIElement>(1), "JOB_CLERK"),
            a.GetElement() == b.GetElement() && a.GetString() == b.GetString()),
        ROW(EEventStringFloat, new EEventStringFloat("EVENT_COURSE_PROGRESS", "COURSE_ART", 0.25f),
            a.GetString() == b.GetString() && a.value == b.value),
        ROW(EEventStringItem, new EEventStringItem("EVENT_ACCEPT_COLOR_FOR_ITEM", "bldg_cars", sampleItem()),
            a.GetString() == b.GetString() && a.GetItem() == b.GetItem()),
        ROW(EEventStringRGB4, new EEventStringRGB4("EVENT_COLOR_PICK", "skin", kColours),
            a.GetString() == b.GetString() && a.GetColors() == b.GetColors()),
        ROW(EEventBasicAnimation, new EEventBasicAnimation("EVENT_ANIMATION_ROW_DONE", fake<BasicAnimation>(2)),
            a.animation == b.animation),
        ROW(EEventChallenge, new EEventChallenge("EVENT_CHALLENGE_COMPLETE", fake<Challenge>(3)),
            a.challenge == b.challenge),
        ROW(EEventCharacter, new EEventCharacter("EVENT_SHOW_CHAT", fake<Character>(4)), a.character == b.character),
        ROW(EEventDatum, new EEventDatum("EVENT_INVEST_ADJUST_BY_DATUM", fake<Datum>(5)), a.datum == b.datum),
        ROW(EEventDetail, new EEventDetail("EVENT_CHALLENGE_DETAIL_COMPLETE", fake<ChallengeDetail>(6)),
            a.detail == b.detail),
        ROW(EEventGuiBuilding, new EEventGuiBuilding("EVENT_GO_TO_BUILDING", fake<GuiBuilding>(7)),
            a.building == b.building),
        ROW(EEventQuest, new EEventQuest("EVENT_QUEST_WEDGE_CLICK", fake<Quest>(0)), a.quest == b.quest),
        ROW(EEventCharacterDetails,
            new EEventCharacterDetails("EVENT_CHARACTER_TRAIT_CHANGED", fake<Character>(4), "charisma", 301),
            a.character == b.character && a.detail == b.detail && a.amount == b.amount),
        ROW(EEventDatumTypes, new EEventDatumTypes("EVENT_MALL_STORE_TYPE", {12, 13}), a.GetTypes() == b.GetTypes()),
        ROW(EEventSortGroup, new EEventSortGroup("EVENT_SORTGROUP", "price", 1),
            a.text == b.text && a.value == b.value),
        ROW(EEventAlert, new EEventAlert("EVENT_ALERT_ADDED", AlertRecord::WithoutExpiry(900, "x", "y", "z")),
            a.GetAlert() == b.GetAlert() && a.GetAlert().expiration == -1),
        ROW(EEventPawnItem, new EEventPawnItem("EVENT_PAWN_SOLD_ITEM", samplePawn()),
            a.GetPawnItem() == b.GetPawnItem() && a.GetPawnItem().itemKey == b.GetPawnItem().itemKey),
        ROW(EEventNotification,
            new EEventNotification("EVENT_SET_ONLY_NOTIFICATION",
                                   NotificationEntry("NOTIFY_RELAX", {"3"}, "FOOD_PIZZA", true)),
            a.GetText() == b.GetText()),
        ROW(EEventTip, new EEventTip("EVENT_TOOLTIP_SHOW", fake<GuiTip>(1), sampleText()),
            a.target == b.target && a.GetText() == b.GetText()),
        ROW(EEventStringAndVariables, new EEventStringAndVariables("EVENT_SHOW_NEWSPAPER", "NEWS_X", "a", "b"),
            a.GetString() == b.GetString() && a.GetValues() == b.GetValues()),
        ROW(EEventItem, new EEventItem("EVENT_MALL_FLOOR_BOUGHT", sampleItem()), a.GetItem() == b.GetItem()),
        ROW(EEventWardrobePresetUI, new EEventWardrobePresetUI("EVENT_WARDROBE_PRESET", 2, 1),
            a.value0 == b.value0 && a.value1 == b.value1),
        ROW(EEventPopup,
            new EEventPopup("EVENT_POPUP", "STANDARD", "GAME_ENDING_WARNING_TITLE", "GAME_ENDING_WARNING_BODY",
                            std::vector<std::string>{"25"}, "sounds/ding.ogg"),
            a.GetPopupId() == b.GetPopupId() && a.GetTitle() == b.GetTitle() && a.GetBody() == b.GetBody() &&
                a.GetValues() == b.GetValues() && a.GetSound() == b.GetSound()),
        ROW(EEventPopupCharacter,
            new EEventPopupCharacter("EVENT_POPUP_CHARACTER", "CHOICE_YESNO", "T", "B",
                                     std::vector<std::string>{"Ana"}, "", fake<Character>(4)),
            a.GetPopupId() == b.GetPopupId() && a.GetTitle() == b.GetTitle() && a.GetBody() == b.GetBody() &&
                a.GetValues() == b.GetValues() && a.GetSound() == b.GetSound() &&
                a.GetCharacter() == b.GetCharacter()),
        ROW(EEventPopupNewJobs, new EEventPopupNewJobs("EVENT_POPUP_NEW_JOBS", "NEW_JOBS", {"JOB_A", "JOB_B"}),
            a.GetPopupId() == b.GetPopupId() && a.GetValues() == b.GetValues() &&
                a.jobs == b.jobs),
    };
}

TEST(EEventsTest, EveryClassClonesToADistinctEqualObjectThatOutlivesItsSource) {
    for (const EventCase &c : cases()) {
        SCOPED_TRACE(c.cls);
        EEvent *source = c.make();
        std::unique_ptr<EEvent> clone(source->Clone());
        ASSERT_NE(clone.get(), source);
        EEvent &cloned = *clone;
        EXPECT_EQ(typeid(cloned), typeid(*source));
        EXPECT_TRUE(c.same(*clone, *source));
        delete source;
        std::unique_ptr<EEvent> reference(c.make());
        EXPECT_TRUE(c.same(*clone, *reference));
    }
}

TEST(EEventsTest, ConstructionForms) {
    EEventStringAndVariables skipping("EVENT_SHOW_NEWSPAPER", "NEWS", "A", "", "C", "");
    EXPECT_EQ(skipping.GetValues(), (std::vector<std::string>{"A", "C"}));
    EEventStringAndVariables listed("EVENT_SHOW_NEWSPAPER", "NEWS", std::vector<std::string>{"A", "", "C"});
    EXPECT_EQ(listed.GetValues().size(), 3u);

    EEventPopupNewJobs jobs("EVENT_POPUP_NEW_JOBS", "NEW_JOBS", {"JOB_A", "JOB_B"});
    EXPECT_EQ(jobs.GetValues(), jobs.GetJobs());
    EXPECT_EQ(jobs.GetTitle() + jobs.GetBody() + jobs.GetSound(), "");

    EEventPopup plain("EVENT_POPUP", "STANDARD", "TITLE", "BODY", "");
    EXPECT_TRUE(plain.GetValues().empty());
    EXPECT_EQ(plain.GetString(), "STANDARD");

    EEventTrophy trophy("EVENT_TROPHY_ADD", "TROPHY_CHALLENGER", 3);
    EXPECT_EQ(trophy.value, 3);
    EXPECT_EQ(trophy.text, "TROPHY_CHALLENGER");

    EEventInt number("EVENT_TAB_SELECTED", 1);
    number.SetInt(5);
    EXPECT_EQ(number.GetInt(), 5);

    RGB4 out;
    EEventRGB4("EVENT_MALL_WALL_COLOR_BOUGHT", kColours).GetColors(out);
    EXPECT_EQ(out, kColours);
}

TEST(EEventsTest, Records) {
    AlertRecord usual(301, "a", "b", "c");
    EXPECT_EQ(usual.expiration, 1);
    EXPECT_FALSE(usual.clearExisting);
    EXPECT_EQ(AlertRecord::WithoutExpiry(301, "a", "b", "c").expiration, -1);
    EXPECT_NE(usual, AlertRecord(301, "a", "b", "d"));
    EXPECT_NE(usual, AlertRecord::WithoutExpiry(301, "a", "b", "c"));
    EXPECT_EQ(usual, AlertRecord(301, "a", "b", "c"));

    PawnItemRecord pawn;
    EXPECT_EQ(pawn.id, "");
    EXPECT_EQ(pawn.colors, RGB4());
    EXPECT_EQ(pawn.adjustedCost, 0);
    EXPECT_EQ(pawn.costMin, 0);
    EXPECT_EQ(pawn.discountRate, 1);
    EXPECT_EQ(pawn.itemKey, -1);
    PawnItemRecord otherKey = pawn;
    otherKey.itemKey = 4;
    EXPECT_EQ(pawn, otherKey);
    otherKey.adjustedCost = -1;
    EXPECT_NE(pawn, otherKey);

    NotificationText tip("TIP_HOME", "");
    EXPECT_TRUE(tip.values.empty());
    EXPECT_FALSE(tip.flag);
    NotificationEntry entry("", "NOTIFY_RELAX", true);
    NotificationEntry same("NOTIFY_RELAX", {}, "", true);
    EXPECT_EQ(entry, same);
    NotificationEntry withPicture("NOTIFY_BOUGHT", {"Chair"}, "CHAIR_RED", false);
    EXPECT_EQ(withPicture.titleId, "CHAIR_RED");
    EXPECT_EQ(withPicture.bodyId, "NOTIFY_BOUGHT");
}

} // namespace
