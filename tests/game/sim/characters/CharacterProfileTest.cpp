// The saved character element: a full round trip, the reader's rules for
// maps, outfits, jobs, assets and the two map layouts, and ids of a damaged
// saved game that name no record, and a filled player whose every saved field
// reads back into a fresh one.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/framework/ScreenGeometry.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"

namespace chartest {
namespace {

// A job with three thresholds, a course, an upgrade, a vehicle, two owned
// things, a research subject.
const std::string kTable =
    kJobNone + Record("job", "JOB_CLERK", {12}, "bldg_diner\t\t\t0\t100,200,300") +
    Record("univ", "COURSE_MATH", {}, "\t40") + Record("upgrade", "UPGRADE_TUB", {}, "25") +
    Record("vehicle", "CAR_RED", {}, "12.5\t3") + Record("item", "ITEM_LAMP", {}) +
    Record("paintwall", "WALL_BLUE", {}) + Record("research", "RESEARCH_A", {}, "\t500");

class CharacterProfileTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        LoadDatabase(kTable);
    }

    // The element a character writes, as text.
    static std::string Saved(Character &c, XMLData &element) {
        element.SetName("npc");
        c.SaveProfileXML(&element);
        return element.Write(0);
    }

    // Reads a character from the text of an element.
    static void Read(Character &c, const std::string &text) {
        XMLData element;
        ASSERT_TRUE(element.LoadFromMemory(text.data(), text.size(), false, "npc"));
        c.InitWithProfileXML(&element);
    }
};

RGB4 Colours(int base) {
    return RGB4(RGB(base, base + 1, base + 2), RGB(base + 3, 0, 0), RGB(0, base + 4, 0), RGB(0, 0, base + 5));
}

void Populate(Character &c) {
    c.id = "npc_anna";
    c.name = "Anna";
    c.traits = {{"energy", 512.5f}, {"happiness", 640.0f}, {"charisma", 7.25f}};
    c.happinessBonus = 3;
    c.money = {{"onhand", 1234.5f}, {"inbank", 99.0f}};
    c.male = true;
    c.head = "MHEAD3";
    c.body = "MBODY2";
    c.arms = 4;
    c.skin = Colours(10);
    c.politics = RGB(0x12, 0x34, 0x56);
    c.shirt = Item("SHIRT_A", Colours(20));
    c.pants = Item("PANTS_A", Colours(30));
    c.shoes = Item("SHOES_A", Colours(40));
    c.shoes.adjustedCost = -15;
    c.outfits = {Outfit(Item("S1", Colours(50)), Item("P1", Colours(60)), Item("H1", Colours(70))),
                 Outfit(Item("S2", Colours(80)), Item(), Item("H2", Colours(90))),
                 Outfit(Item(), Item("P3", Colours(100)), Item())};
    c.vehicle = Item("CAR_RED", Colours(110));
    c.vehicle.adjustedCost = -900;
    c.currentJob = g_database->GetDatum("JOB_CLERK");
    c.jobs.clear();
    c.jobs["JOB_CLERK"] = Progress();
    c.jobs["JOB_CLERK"].thresholds = {100, 200, 300};
    c.jobs["JOB_CLERK"].current = 150;
    c.jobs["JOB_CLERK"].level = 1;
    c.jobs["JOB_CLERK"].turns = 9;
    c.jobs["JOB_NONE"] = Progress();
    c.courses["COURSE_MATH"] = Progress(40);
    c.courses["COURSE_MATH"].current = 20;
    c.courses["COURSE_MATH"].enableTurnCount = false;
    c.rides = {{"RIDE_WHEEL", 2}};
    c.keycount = 7;
    c.itemsByType[DATUM_TYPE_ITEM][3] = Item("ITEM_LAMP", Colours(120));
    c.itemsByType[DATUM_TYPE_ITEM][5] = Item("ITEM_LAMP", Colours(130));
    c.itemsByType[DATUM_TYPE_WALL][6] = Item("WALL_BLUE", Colours(140));
    c.itemTypeByKey = {{3, DATUM_TYPE_ITEM}, {5, DATUM_TYPE_ITEM}, {6, DATUM_TYPE_WALL}};
    c.itemsByID["ITEM_LAMP"] = {c.itemsByType[DATUM_TYPE_ITEM][3], c.itemsByType[DATUM_TYPE_ITEM][5]};
    c.itemsByID["WALL_BLUE"] = {c.itemsByType[DATUM_TYPE_WALL][6]};
    c.notifyItems = {{"JOB_CLERK", true}, {"JOB_X", false}};
    c.home = "bldg_condo";
    c.renting = false;
    c.hasHadFreeRent = true;
    c.rentDay = -2;
    c.overdueRentAmount = 300;
    c.rentPaidThisMonth = false;
    c.upgrades["UPGRADE_TUB"] = Progress(25);
    c.upgrades["UPGRADE_TUB"].current = 25;
    c.upgrades["UPGRADE_TUB"].level = 1;
    c.walls = Colours(150);
    c.ceiling = Colours(160);
    c.decorate = {4, -1, 9};
    c.currentBuildingID = "bldg_diner";
    c.currentX = 520.5f;
    c.currentY = 33.25f;
    c.currentWaypoint = "wp_a";
    c.destinationBuildingID = "bldg_bank";
    c.destinationX = 610.0f;
    c.destinationY = 70.5f;
    c.destinationWaypoint = "wp_c";
    c.route = {"wp_c", "wp_b"};
    c.investments = {{"INVEST_A", 40}};
    c.fluShotDays = 6;
    c.sickness = 2;
    c.hasEaten = true;
    c.isEndDay = true;
    c.hasWoKnobelPrize = true;
    c.score = 15000;
    c.research = Progress(500);
    c.research.current = 250;
    c.research.turns = 3;
    HistoryEntry entry("HISTORY_A", "ASSET_A");
    entry.date = 4;
    entry.timeLeft = 300;
    entry.timeMax = 550;
    entry.type = 450;
    entry.values = {"one", "two"};
    c.history = {entry, HistoryEntry("HISTORY_B", "")};
}

void ExpectSameProgress(const std::map<std::string, Progress> &expected,
                        const std::map<std::string, Progress> &read) {
    ASSERT_EQ(expected.size(), read.size());
    for (const auto &[key, progress] : expected) {
        auto found = read.find(key);
        ASSERT_NE(found, read.end()) << key;
        EXPECT_EQ(found->second.current, progress.current) << key;
        EXPECT_EQ(found->second.level, progress.level) << key;
        EXPECT_EQ(found->second.turns, progress.turns) << key;
        EXPECT_EQ(found->second.enableTurnCount, progress.enableTurnCount) << key;
        EXPECT_EQ(found->second.thresholds, progress.thresholds) << key;
    }
}

TEST_F(CharacterProfileTest, PopulatedCharacterReadsBackEqualAndSavesTheSameText) {
    TestCharacter original;
    Populate(original);
    XMLData first;
    const std::string text = Saved(original, first);

    TestCharacter c;
    Read(c, text);

    EXPECT_EQ(c.id, original.id);
    EXPECT_EQ(c.name, original.name);
    EXPECT_EQ(c.traits, original.traits);
    EXPECT_EQ(c.happinessBonus, 3);
    EXPECT_EQ(c.money, original.money);
    EXPECT_TRUE(c.male);
    EXPECT_EQ(c.head, "MHEAD3");
    EXPECT_EQ(c.body, "MBODY2");
    EXPECT_EQ(c.arms, 4);
    EXPECT_EQ(c.skin, original.skin);
    EXPECT_EQ(c.politics, original.politics);
    EXPECT_EQ(c.shirt, original.shirt);
    EXPECT_EQ(c.pants, original.pants);
    EXPECT_EQ(c.shoes, original.shoes);
    ASSERT_EQ(c.outfits.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(c.outfits[i].shirt, original.outfits[i].shirt) << i;
        EXPECT_EQ(c.outfits[i].pants, original.outfits[i].pants) << i;
        EXPECT_EQ(c.outfits[i].shoes, original.outfits[i].shoes) << i;
    }
    EXPECT_EQ(c.vehicle, original.vehicle);
    EXPECT_FLOAT_EQ(c.speed, 12.5f) << "the speed comes from the vehicle's record";
    EXPECT_EQ(c.currentJob, original.currentJob);
    ExpectSameProgress(original.jobs, c.jobs);
    ExpectSameProgress(original.courses, c.courses);
    ExpectSameProgress(original.upgrades, c.upgrades);
    EXPECT_EQ(c.rides, original.rides);
    EXPECT_EQ(c.keycount, 7);
    EXPECT_EQ(c.itemsByType, original.itemsByType);
    EXPECT_EQ(c.itemTypeByKey, original.itemTypeByKey);
    EXPECT_EQ(c.itemsByID, original.itemsByID);
    EXPECT_EQ(c.notifyItems, original.notifyItems);
    EXPECT_EQ(c.home, "bldg_condo");
    EXPECT_FALSE(c.renting);
    EXPECT_TRUE(c.hasHadFreeRent);
    EXPECT_EQ(c.rentDay, -2);
    EXPECT_EQ(c.overdueRentAmount, 300);
    EXPECT_FALSE(c.rentPaidThisMonth);
    EXPECT_EQ(c.walls, original.walls);
    EXPECT_EQ(c.ceiling, original.ceiling);
    EXPECT_EQ(c.decorate, original.decorate);
    EXPECT_EQ(c.currentBuildingID, "bldg_diner");
    EXPECT_EQ(c.currentX, 520.5f);
    EXPECT_EQ(c.currentY, 33.25f);
    EXPECT_EQ(c.currentWaypoint, "wp_a");
    EXPECT_EQ(c.destinationBuildingID, "bldg_bank");
    EXPECT_EQ(c.destinationX, 610.0f);
    EXPECT_EQ(c.destinationY, 70.5f);
    EXPECT_EQ(c.destinationWaypoint, "wp_c");
    EXPECT_EQ(c.route, original.route);
    EXPECT_EQ(c.investments, original.investments);
    EXPECT_EQ(c.fluShotDays, 6);
    EXPECT_EQ(c.sickness, 2);
    EXPECT_TRUE(c.hasEaten);
    EXPECT_TRUE(c.isEndDay);
    EXPECT_TRUE(c.hasWoKnobelPrize);
    EXPECT_EQ(c.score, 15000);
    EXPECT_EQ(c.research.current, 250);
    EXPECT_EQ(c.research.turns, 3);
    EXPECT_EQ(c.research.thresholds, std::vector<int32_t>{500}) << "the table's research threshold";
    ASSERT_EQ(c.history.size(), 2u);
    EXPECT_EQ(c.history[0].stringID, "HISTORY_A");
    EXPECT_EQ(c.history[0].values, original.history[0].values);
    EXPECT_EQ(c.history[0].type, 450);
    EXPECT_EQ(c.history[1].stringID, "HISTORY_B");

    XMLData second;
    EXPECT_EQ(Saved(c, second), text);
}

TEST_F(CharacterProfileTest, ElementHoldsTheNineteenPartsInOrder) {
    TestCharacter c;
    XMLData element;
    Saved(c, element);
    std::vector<std::string> names;
    for (XMLData *child = element.FirstChild(); child; child = element.NextChild())
        names.push_back(child->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"traits", "money", "appearance", "clothing", "vehicles",
                                               "jobs", "courses", "rides", "assets", "notifyItems", "home",
                                               "navigation", "investments", "health", "maintenance", "score",
                                               "research", "history"}));
    EXPECT_EQ(element.GetProperty("id"), "");
    EXPECT_TRUE(element.HasProperty("name"));
}

TEST_F(CharacterProfileTest, TraitsAndMoneyAreReplacedWhole) {
    TestCharacter c;
    Read(c, R"(<npc><traits happinessBonus="2"><MAP KEY="energy">5.5</MAP></traits><money/></npc>)");
    EXPECT_EQ(c.traits, (std::map<std::string, float>{{"energy", 5.5f}}));
    EXPECT_EQ(c.happinessBonus, 2);
    EXPECT_TRUE(c.money.empty());
}

// Sums that are no numbers (an edited or damaged file) count as none, so
// they are neither played with nor saved back.
TEST_F(CharacterProfileTest, MoneyThatIsNoNumberCountsAsNone) {
    TestCharacter c;
    Read(c, R"(<npc><money><MAP KEY="onhand">nan</MAP><MAP KEY="inbank">inf</MAP>)"
            R"(<MAP KEY="debt">-inf</MAP><MAP KEY="cash">12.5</MAP></money></npc>)");
    EXPECT_EQ(c.money, (std::map<std::string, float>{{"onhand", 0.0f}, {"inbank", 0.0f}, {"debt", 0.0f}, {"cash", 12.5f}}));
}

TEST_F(CharacterProfileTest, OutfitsFillAtMostThreeFromTheFirstOutfitChildOn) {
    TestCharacter c;
    // The working outfit carries over: a missing "pants" keeps the one read
    // before it, in "current" and in the outfits alike.
    Read(c, R"(<npc><clothing>
        <current><shirt id="S0"/><pants id="P0"/></current>
        <outfit><shirt id="S1"/></outfit>
        <other><pants id="P2"/></other>
        <outfit><shoes id="H3"/></outfit>
        <outfit><shirt id="S4"/></outfit>
        <outfit><shirt id="S5"/></outfit>
    </clothing></npc>)");
    EXPECT_EQ(c.shirt.id, "S0");
    EXPECT_EQ(c.pants.id, "P0");
    EXPECT_EQ(c.shoes.id, "");
    ASSERT_EQ(c.outfits.size(), 3u);
    EXPECT_EQ(c.outfits[0].shirt.id, "S1");
    EXPECT_EQ(c.outfits[0].pants.id, "P0");
    EXPECT_EQ(c.outfits[1].shirt.id, "S1");
    EXPECT_EQ(c.outfits[1].pants.id, "P2");
    EXPECT_EQ(c.outfits[2].shoes.id, "H3");
    EXPECT_EQ(c.outfits[2].shirt.id, "S1") << "the fourth and fifth outfit are not read";

    TestCharacter one;
    one.outfits[1].shirt = Item("KEEP", RGB4());
    Read(one, R"(<npc><clothing><current/><outfit><shirt id="S1"/></outfit></clothing></npc>)");
    EXPECT_EQ(one.outfits[0].shirt.id, "S1");
    EXPECT_EQ(one.outfits[1].shirt.id, "KEEP");
}

TEST_F(CharacterProfileTest, JobsReadEveryChildAndTheLaterSameIdWins) {
    TestCharacter c;
    Read(c, R"(<npc><jobs current="JOB_CLERK">
        <job id="JOB_CLERK" current="10" level="0" turns="1" enableTurnCount="TRUE"/>
        <anything id="JOB_CLERK" current="210" level="2" turns="4" enableTurnCount="FALSE"/>
    </jobs></npc>)");
    ASSERT_EQ(c.currentJob, g_database->GetDatum("JOB_CLERK"));
    ASSERT_EQ(c.jobs.size(), 1u);
    const Progress &job = c.jobs["JOB_CLERK"];
    EXPECT_EQ(job.current, 210);
    EXPECT_EQ(job.level, 2);
    EXPECT_FALSE(job.enableTurnCount);
    EXPECT_EQ(job.thresholds, (std::vector<int32_t>{100, 200, 300}));
}

TEST_F(CharacterProfileTest, AssetsSkipAnEmptyIdAndKeepTheSavedKeyCount) {
    TestCharacter c;
    Read(c, R"(<npc><assets keycount="2">
        <asset key="1" id="ITEM_LAMP"/>
        <asset key="4" id=""/>
        <asset key="9" id="WALL_BLUE" adjustedCost="-30"/>
    </assets></npc>)");
    EXPECT_EQ(c.keycount, 2);
    EXPECT_EQ(c.itemTypeByKey, (std::map<int32_t, int32_t>{{1, DATUM_TYPE_ITEM}, {9, DATUM_TYPE_WALL}}));
    EXPECT_EQ(c.itemsByType[DATUM_TYPE_WALL][9].adjustedCost, -30);
    EXPECT_EQ(c.itemsByID.size(), 2u);
    EXPECT_EQ(c.itemsByID["ITEM_LAMP"].size(), 1u);
}

// Saves written before pets, furniture and the small vehicles had palettes
// hold black for every copy never coloured. Such a set reads as the first of
// the record's palette, wherever a copy is saved (owned things, the vehicle,
// worn and kept clothes); black stays for a record without a palette, and a
// set with any colour stays as saved.
TEST_F(CharacterProfileTest, AnAllBlackSavedSetReadsAsTheFirstOfThePalette) {
    LoadPalettes({"CAR_RED", "ITEM_LAMP", "SHIRT_A"});
    TestCharacter c;
    Read(c, R"(<npc>
        <clothing>
            <current><shirt id="SHIRT_A" rgb0="#000000" rgb1="#000000" rgb2="#000000" rgb3="#000000"/></current>
            <outfit><shirt id="SHIRT_A"/></outfit>
        </clothing>
        <vehicles id="CAR_RED" rgb0="#000000" rgb1="#000000" rgb2="#000000" rgb3="#000000"/>
        <assets keycount="4">
            <asset key="1" id="ITEM_LAMP" rgb0="#000000" rgb1="#000000" rgb2="#000000" rgb3="#000000"/>
            <asset key="2" id="ITEM_LAMP" rgb0="#000000" rgb1="#000000" rgb2="#000000" rgb3="#010000"/>
            <asset key="3" id="WALL_BLUE" rgb0="#000000" rgb1="#000000" rgb2="#000000" rgb3="#000000"/>
        </assets>
    </npc>)");
    EXPECT_EQ(c.shirt.colors, PickColors(0));
    ASSERT_FALSE(c.outfits.empty());
    EXPECT_EQ(c.outfits[0].shirt.colors, PickColors(0)) << "no colours saved at all";
    EXPECT_EQ(c.vehicle.colors, PickColors(0));
    EXPECT_EQ(c.itemsByType[DATUM_TYPE_ITEM][1].colors, PickColors(0));
    EXPECT_EQ(c.itemsByID["ITEM_LAMP"].front().colors, PickColors(0));
    EXPECT_EQ(c.itemsByType[DATUM_TYPE_ITEM][2].colors, RGB4(RGB(), RGB(), RGB(), RGB(1, 0, 0)));
    EXPECT_EQ(c.itemsByType[DATUM_TYPE_WALL][3].colors, RGB4()) << "no palette to take colours from";
}

TEST_F(CharacterProfileTest, HorizontalPositionsFollowTheMapLayout) {
    struct Case {
        bool savedWide;
        bool runWide;
        float x;
    };
    for (const Case &each : {Case{true, false, 350.5f}, Case{false, true, 690.5f}, Case{true, true, 520.5f},
                             Case{false, false, 520.5f}}) {
        g_widescreen = each.savedWide;
        TestCharacter original;
        original.currentX = 520.5f;
        original.currentY = 40.25f;
        original.destinationX = 600.0f;
        original.destinationY = 80.0f;
        XMLData element;
        const std::string text = Saved(original, element);

        g_widescreen = each.runWide;
        TestCharacter c;
        Read(c, text);
        EXPECT_EQ(c.currentX, each.x) << each.savedWide << each.runWide;
        EXPECT_EQ(c.destinationX, each.x + 79.5f) << each.savedWide << each.runWide;
        EXPECT_EQ(c.currentY, 40.25f);
        EXPECT_EQ(c.destinationY, 80.0f);
    }
}

TEST_F(CharacterProfileTest, IdsThatNameNoRecordAreNeverFollowed) {
    TestCharacter c;
    c.speed = 7.0f;
    Read(c, R"(<npc>
        <vehicles id="CAR_GONE"/>
        <jobs current="JOB_GONE"><job id="JOB_GONE"/><job id="COURSE_MATH"/><job id="JOB_CLERK"/></jobs>
        <courses><course id="COURSE_GONE"/><course id="COURSE_MATH" current="3"/></courses>
        <home><upgrades><upgrade id="UPGRADE_GONE"/><upgrade id="UPGRADE_TUB"/></upgrades></home>
        <assets keycount="3"><asset key="1" id="ITEM_GONE"/><asset key="2" id="ITEM_LAMP"/></assets>
    </npc>)");
    EXPECT_EQ(c.vehicle.id, "CAR_GONE");
    EXPECT_EQ(c.speed, 7.0f);
    ASSERT_NE(c.currentJob, nullptr);
    EXPECT_EQ(c.currentJob->id, "JOB_NONE");
    EXPECT_EQ(c.jobs.size(), 1u);
    EXPECT_EQ(c.jobs.count("JOB_CLERK"), 1u);
    ASSERT_EQ(c.courses.size(), 1u);
    EXPECT_EQ(c.courses["COURSE_MATH"].thresholds, std::vector<int32_t>{40});
    ASSERT_EQ(c.upgrades.size(), 1u);
    EXPECT_EQ(c.upgrades["UPGRADE_TUB"].thresholds, std::vector<int32_t>{25});
    EXPECT_EQ(c.itemTypeByKey, (std::map<int32_t, int32_t>{{2, DATUM_TYPE_ITEM}}));
}

TEST_F(CharacterProfileTest, HistoryReusesOneWorkingEntry) {
    TestCharacter c;
    c.history = {HistoryEntry("OLD", "")};
    Read(c, R"(<npc><history>
        <entry date="3" type="c2010000" stringID="A"><VECTOR>v</VECTOR></entry>
        <line date="5" stringID="B"/>
    </history></npc>)");
    ASSERT_EQ(c.history.size(), 2u);
    EXPECT_EQ(c.history[0].type, 450);
    EXPECT_EQ(c.history[1].type, 450) << "a child without a type keeps the one read before";
    EXPECT_EQ(c.history[1].date, 5);
    EXPECT_TRUE(c.history[1].values.empty());
}

TEST_F(CharacterProfileTest, MissingChildrenLeaveTheirFields) {
    TestCharacter c;
    const auto traits = c.traits;
    Read(c, R"(<npc id="npc_b" name="B"/>)");
    EXPECT_EQ(c.id, "npc_b");
    EXPECT_EQ(c.traits, traits);
    ASSERT_NE(c.currentJob, nullptr);
    EXPECT_EQ(c.currentJob->id, "JOB_NONE");
    EXPECT_EQ(c.home, "bldg_apartment");
}

// Every saved field of a player as "name=value" lines, taken from the
// members themselves, so that a field the saved form leaves out shows as
// the line that differs.
class SavedFieldLines {
public:
    std::vector<std::string> lines;

    void Add(const std::string &field, const std::string &value) { lines.push_back(field + "=" + value); }
    void Add(const std::string &field, int32_t value) { Add(field, std::to_string(value)); }
    void Add(const std::string &field, float value) { Add(field, std::to_string(value)); }
    void Add(const std::string &field, bool value) { Add(field, std::string(value ? "true" : "false")); }
    void Add(const std::string &field, const RGB4 &colours) {
        for (int i = 0; i < 4; ++i)
            Add(field + ".rgb" + std::to_string(i), RGB4::ToHexString(colours, i));
    }
    void Add(const std::string &field, const Item &item) {
        Add(field + ".id", item.id);
        Add(field + ".colors", item.colors);
        Add(field + ".adjustedCost", item.adjustedCost);
    }
    void Add(const std::string &field, const Progress &progress) {
        Add(field + ".current", progress.current);
        Add(field + ".level", progress.level);
        Add(field + ".turns", progress.turns);
        Add(field + ".enableTurnCount", progress.enableTurnCount);
    }
    template <class T> void Add(const std::string &field, const std::vector<T> &list) {
        Add(field + ".size", static_cast<int32_t>(list.size()));
        for (size_t i = 0; i < list.size(); ++i)
            Add(field + "[" + std::to_string(i) + "]", list[i]);
    }
    template <class K, class V> void Add(const std::string &field, const std::map<K, V> &map) {
        Add(field + ".size", static_cast<int32_t>(map.size()));
        for (const auto &[key, value] : map) {
            std::ostringstream name;
            name << field << "[" << key << "]";
            Add(name.str(), value);
        }
    }
    void Add(const std::string &field, const Kid &kid) {
        Add(field + ".name", kid.name);
        Add(field + ".male", kid.male);
        Add(field + ".age", kid.age);
        Add(field + ".itemID", kid.itemID);
        Add(field + ".colours", kid.colours);
    }
    void Add(const std::string &field, const HistoryEntry &entry) {
        Add(field + ".date", entry.date);
        Add(field + ".timeLeft", entry.timeLeft);
        Add(field + ".timeMax", entry.timeMax);
        Add(field + ".type", entry.type);
        Add(field + ".stringID", entry.stringID);
        Add(field + ".assetID", entry.assetID);
        Add(field + ".values", entry.values);
    }
    void Add(const std::string &field, const Outfit &outfit) {
        Add(field + ".shirt", outfit.shirt);
        Add(field + ".pants", outfit.pants);
        Add(field + ".shoes", outfit.shoes);
    }
    void Add(const std::string &field, NPC *npc) { Add(field, npc ? npc->GetID() : std::string("(none)")); }
};

std::vector<std::string> SavedFieldsOf(const Player &p) {
    SavedFieldLines f;
    f.Add("id", p.id);
    f.Add("name", p.name);
    f.Add("traits", p.traits);
    f.Add("happinessBonus", p.happinessBonus);
    f.Add("money", p.money);
    f.Add("male", p.male);
    f.Add("head", p.head);
    f.Add("body", p.body);
    f.Add("arms", p.arms);
    f.Add("skin", p.skin);
    f.Add("politics", RGB4(p.politics, RGB(), RGB(), RGB()));
    f.Add("shirt", p.shirt);
    f.Add("pants", p.pants);
    f.Add("shoes", p.shoes);
    f.Add("outfits", p.outfits);
    f.Add("vehicle", p.vehicle);
    f.Add("speed", p.speed);
    f.Add("currentJob", p.currentJob ? p.currentJob->id : std::string("(none)"));
    f.Add("jobs", p.jobs);
    f.Add("courses", p.courses);
    f.Add("rides", p.rides);
    f.Add("keycount", p.keycount);
    f.Add("itemsByType", p.itemsByType);
    f.Add("itemTypeByKey", p.itemTypeByKey);
    f.Add("itemsByID", p.itemsByID);
    f.Add("notifyItems", p.notifyItems);
    f.Add("home", p.home);
    f.Add("renting", p.renting);
    f.Add("hasHadFreeRent", p.hasHadFreeRent);
    f.Add("rentDay", p.rentDay);
    f.Add("overdueRentAmount", p.overdueRentAmount);
    f.Add("rentPaidThisMonth", p.rentPaidThisMonth);
    f.Add("upgrades", p.upgrades);
    f.Add("walls", p.walls);
    f.Add("ceiling", p.ceiling);
    f.Add("decorate", p.decorate);
    f.Add("currentBuildingID", p.currentBuildingID);
    f.Add("currentX", p.currentX);
    f.Add("currentY", p.currentY);
    f.Add("currentWaypoint", p.currentWaypoint);
    f.Add("destinationBuildingID", p.destinationBuildingID);
    f.Add("destinationX", p.destinationX);
    f.Add("destinationY", p.destinationY);
    f.Add("destinationWaypoint", p.destinationWaypoint);
    f.Add("route", p.route);
    f.Add("investments", p.investments);
    f.Add("fluShotDays", p.fluShotDays);
    f.Add("sickness", p.sickness);
    f.Add("hasEaten", p.hasEaten);
    f.Add("isEndDay", p.isEndDay);
    f.Add("hasWoKnobelPrize", p.hasWoKnobelPrize);
    f.Add("score", p.score);
    f.Add("research", p.research);
    f.Add("history", p.history);

    f.Add("initializedAvatar", p.initializedAvatar);
    f.Add("guidePage", p.guidePage);
    f.Add("married", p.married);
    f.Add("friends", p.friends);
    f.Add("partner", p.partner);
    f.Add("hasPickedUpKids", p.hasPickedUpKids);
    f.Add("kids", p.kids);
    f.Add("lockedItems", p.lockedItems);
    f.Add("daysArtist", p.daysArtist);
    f.Add("daysSinceDating", p.daysSinceDating);
    f.Add("daysSinceMarriage", p.daysSinceMarriage);
    f.Add("daysSinceLastBirth", p.daysSinceLastBirth);
    f.Add("lowWage", p.lowWage);
    f.Add("watchingGame", p.watchingGame);
    f.Add("locations", p.locations);
    f.Add("lastThingEaten", p.lastThingEaten);
    f.Add("distanceTravelledYesterday", p.distanceTravelledYesterday);
    f.Add("distanceTravelledToday", p.distanceTravelledToday);
    f.Add("lastPersonTalkedTo", p.lastPersonTalkedTo);
    f.Add("happinessChangeYesterday", p.happinessChangeYesterday);
    f.Add("happinessAtStartOfDay", p.happinessAtStartOfDay);
    f.Add("moneyEarnedYesterday", p.moneyEarnedYesterday);
    f.Add("moneyEarnedToday", p.moneyEarnedToday);
    f.Add("moneySpentYesterday", p.moneySpentYesterday);
    f.Add("moneySpentToday", p.moneySpentToday);
    f.Add("moneyEarnedTotal", p.moneyEarnedTotal);
    f.Add("moneySpentTotal", p.moneySpentTotal);
    f.Add("portfolioChangeYesterday", p.portfolioChangeYesterday);
    f.Add("portfolioValueAtStartOfDay", p.portfolioValueAtStartOfDay);
    f.Add("scoreAtStartOfDay", p.scoreAtStartOfDay);
    f.Add("negativeUnlockLevel", p.negativeUnlockLevel);
    f.Add("gameEnded", p.gameEnded);
    f.Add("currentDay", g_currentDay);
    f.Add("rideExperiences", p.rideExperiences);
    f.Add("tripExperiences", p.tripExperiences);
    return f.lines;
}

TEST_F(CharacterProfileTest, EverySavedFieldOfAFilledPlayerReadsBackIntoAFreshOne) {
    NPC *ann = new NPC(nullptr, nullptr);
    NPC *bob = new NPC(nullptr, nullptr);
    Player original;
    Populate(original);
    original.name = ProfileManager::GetRecentPlayerName();
    original.speed = 12.5f;
    original.jobs["JOB_NONE"].level = 2;
    original.jobs["JOB_NONE"].turns = 5;
    original.jobs["JOB_NONE"].enableTurnCount = false;
    original.research.level = 1;
    original.research.enableTurnCount = false;
    original.initializedAvatar = true;
    original.guidePage = 3;
    original.friends = {ann, bob};
    original.partner = bob;
    original.married = true;
    original.hasPickedUpKids = true;
    original.kids = {Kid("Kim", true, Colours(170)), Kid("Lou", false, Colours(180))};
    original.kids[0].age = 4;
    original.lockedItems = {{DATUM_TYPE_ITEM, {"ITEM_A", "ITEM_B"}}, {DATUM_TYPE_WALL, {"WALL_A"}}};
    original.daysArtist = 2;
    original.daysSinceDating = 3;
    original.daysSinceMarriage = 4;
    original.daysSinceLastBirth = 5;
    original.lowWage = false;
    original.watchingGame = 6;
    original.locations = {"bldg_diner", "bldg_bank"};
    original.lastThingEaten = "Pie";
    original.distanceTravelledYesterday = 1.5f;
    original.distanceTravelledToday = 2.25f;
    original.lastPersonTalkedTo = "Ann";
    original.happinessChangeYesterday = -7;
    original.happinessAtStartOfDay = 8;
    original.moneyEarnedYesterday = 10;
    original.moneyEarnedToday = 11;
    original.moneySpentYesterday = 12;
    original.moneySpentToday = 13;
    original.moneyEarnedTotal = 14;
    original.moneySpentTotal = 15;
    original.portfolioChangeYesterday = -16;
    original.portfolioValueAtStartOfDay = 17;
    original.scoreAtStartOfDay = 18;
    original.negativeUnlockLevel = -2;
    original.gameEnded = true;
    original.rideExperiences = {"RIDE_A"};
    original.tripExperiences = {"TRIP_A", "TRIP_B"};
    g_currentDay = 42;
    const std::vector<std::string> filled = SavedFieldsOf(original);

    XMLData root;
    original.save(&root);
    g_currentDay = 0;
    Player fresh;
    const std::vector<std::string> defaults = SavedFieldsOf(fresh);
    fresh.InitWithProfileXML(root.GetChild("player"));

    const std::vector<std::string> read = SavedFieldsOf(fresh);
    EXPECT_EQ(read.size(), filled.size());
    for (size_t i = 0; i < read.size() && i < filled.size(); ++i)
        EXPECT_EQ(read[i], filled[i]);
    // A field left at its default would read back equal unseen: each field
    // of the filled player differs from a fresh player's as a whole.
    auto byField = [](const std::vector<std::string> &lines) {
        std::map<std::string, std::vector<std::string>> fields;
        for (const std::string &line : lines)
            fields[line.substr(0, line.find_first_of(".[="))].push_back(line);
        return fields;
    };
    auto unset = byField(defaults);
    for (const auto &[field, lines] : byField(filled)) {
        if (field == "name") continue;
        EXPECT_NE(lines, unset[field]) << field << " is left at its default";
    }
}

} // namespace
} // namespace chartest
