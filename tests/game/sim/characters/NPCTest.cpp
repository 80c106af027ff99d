// NPC: the template reader and its defaults, the registry over a city's
// creation and tear-down, the saved node, the daily advance with
// campaigning, placement and the criminal choice.
#include <string>
#include <vector>

#include "game/sim/characters/NPC.h"
#include "game/framework/EEvents.h"
#include "tests/game/sim/city/CityTestSupport.h"

namespace {

using citytest::ParseXML;
using citytest::Record;

// Buildings named after their waypoints, and two clothes and a job.
const std::string kTable =
    citytest::kJobNone + Record("building", "BLDG_APARTMENT", {}, "0\t0\t\ta") +
    Record("building", "BLDG_HOUSE", {}, "0\t0\t\tb") + Record("building", "BLDG_POLICE", {}, "0\t0\t\tc") +
    Record("building", "BLDG_GYM", {}, "0\t0\t\td") + Record("building", "BLDG_BANK", {}, "0\t0\t\te") +
    Record("fpants", "PANTS_A", {}) + Record("mshirt", "SHIRT_A", {}) + Record("item", "ITEM_A", {}) +
    Record("job", "JOB_CLERK", {});

const char *kRouter = R"(<router>
   <waypoint name="a" offsetX="0" offsetY="0"/>
   <waypoint name="b" offsetX="100" offsetY="0"/>
   <waypoint name="c" offsetX="200" offsetY="0"/>
   <waypoint name="d" offsetX="300" offsetY="0"/>
   <waypoint name="e" offsetX="400" offsetY="0"/>
   <path start="a" end="b" weight="1"/>
   <path start="b" end="c" weight="1"/>
   <path start="c" end="d" weight="1"/>
   <path start="d" end="e" weight="1"/>
</router>)";

// The data document with the given "npc" templates.
std::string Data(const std::string &templates) {
    return std::string("<data>") + kRouter + citytest::PlainQuest(5) + "<npcs>" + templates +
           "</npcs></data>";
}

class NPCTest : public citytest::CityFixture {
protected:
    // A city of the templates, new or from a saved root.
    void Build(const std::string &templates, XMLData *root = nullptr) {
        BuildCity(root, kTable, Data(templates));
    }
    // One NPC read from a template outside any city.
    NPC *MakeOne(const std::string &templateText) {
        LoadDatabase(kTable);
        std::unique_ptr<XMLData> node(ParseXML(templateText));
        return new NPC(node.get(), nullptr);
    }
    // Seeds the generator so that its next draw modulo m is the value.
    static void SeedForNextDraw(int32_t value, int32_t m) {
        for (uint32_t seed = 1;; ++seed) {
            TessalyExtensions::SeedRandom(seed);
            if (TessalyExtensions::Rand() % m != value) continue;
            TessalyExtensions::SeedRandom(seed);
            return;
        }
    }
};

// [SECTION] Template reader

TEST_F(NPCTest, ATemplateWithoutParametersGetsTheDefaults) {
    NPC *npc = MakeOne(R"(<npc id="npc_a"/>)");
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"chatBase", 50},    {"chatGood", 100},   {"chatBad", 0},      {"canPhone", 100},
        {"canDate", 200},    {"canMarry", 400},   {"canParent1", 500}, {"canParent2", 550},
        {"canParent3", 600}, {"canParent4", 650}, {"canParent5", 700}, {"dailyLoveloss", 5},
        {"criminality", 0},
    };
    for (const auto &[name, value] : expected)
        EXPECT_EQ(npc->GetParameter(name), value) << name;
    for (const BuildingChatParameter &entry : NPC::kBuildingChatParameters)
        EXPECT_EQ(npc->GetParameter(entry.parameter), 50) << entry.parameter;
    EXPECT_EQ(npc->parameters.count("mayorality"), 0u);
    EXPECT_EQ(npc->GetParameter("mayorality"), 0);
    EXPECT_EQ(npc->parameters.count("mayorality"), 1u) << "an absent parameter is entered with 0";
    EXPECT_EQ(npc->speed, 5.0f);
    EXPECT_EQ(npc->home, "bldg_apartment");
}

TEST_F(NPCTest, BuildingChatParametersResolveThroughTheThreeChatValues) {
    NPC *npc = MakeOne(R"(<npc id="npc_a"><parameters>
        <parameter type="chatGood" value="120"/>
        <parameter type="chatBad" value="-20"/>
        <parameter type="chatGym" value="1"/>
        <parameter type="chatBank" value="-1"/>
        <parameter type="chatSpa" value="7"/>
        <parameter type="chatCollege" value="0"/>
        <parameter type="chatCars" value="1x"/>
        <parameter type="criminality" value="4"/>
        <parameter type="criminality" value="6 and more"/>
        <parameter type="mayorality" value="two"/>
    </parameters></npc>)");
    EXPECT_EQ(npc->GetParameter("chatGym"), 120);
    EXPECT_EQ(npc->GetParameter("chatBank"), -20);
    EXPECT_EQ(npc->GetParameter("chatSpa"), 50);
    EXPECT_EQ(npc->GetParameter("chatCollege"), 50);
    EXPECT_EQ(npc->GetParameter("chatMall"), 50) << "absent";
    EXPECT_EQ(npc->GetParameter("chatCars"), 120) << "the leading integer";
    EXPECT_EQ(npc->GetParameter("criminality"), 6) << "the later one";
    EXPECT_EQ(npc->GetParameter("mayorality"), 0);
    EXPECT_EQ(g_totalCriminality, 6);
}

TEST_F(NPCTest, AppearanceColoursAndClothes) {
    NPC *npc = MakeOne(R"(<npc id="npc_a" name="Ann"><appearances>
        <appearance type="head" id="NPCHEAD_1"/>
        <appearance type="head" id="NPCHEAD_2"/>
        <appearance type="body" id="FBODY_3"/>
        <appearance type="skin" rgb0="#ff8000" rgb1="#12ff8000" rgb3="nonsense"/>
        <appearance type="politics" rgb0="#0000ff"/>
        <appearance type="hat" id="HAT"/>
    </appearances><wear>
        <item id="PANTS_A" rgb0="#010203"/>
        <item id="SHIRT_A"/>
        <item id="ITEM_A"/>
        <item id="NO_SUCH_RECORD"/>
    </wear></npc>)");
    EXPECT_EQ(npc->name, "Ann");
    EXPECT_EQ(npc->head, "NPCHEAD_2") << "the later head";
    EXPECT_EQ(npc->body, "FBODY_3");
    EXPECT_EQ(npc->skin.rgb[0], RGB(255, 128, 0));
    EXPECT_EQ(npc->skin.rgb[1], RGB(255, 128, 0)) << "the highest byte is ignored";
    EXPECT_EQ(npc->skin.rgb[2], RGB(0, 0, 0));
    EXPECT_EQ(npc->skin.rgb[3], RGB(0, 0, 0));
    EXPECT_EQ(npc->politics, RGB(0, 0, 255));
    EXPECT_EQ(npc->pants.id, "PANTS_A");
    EXPECT_EQ(npc->pants.colors.rgb[0], RGB(1, 2, 3));
    EXPECT_EQ(npc->shirt.id, "SHIRT_A");
    EXPECT_TRUE(npc->shoes.id.empty()) << "an item record is no clothing";
}

TEST_F(NPCTest, ResponsesPropertiesJobSchedulesAndActivities) {
    NPC *npc = MakeOne(R"(<npc id="npc_a">
        <responses><response type="chatGood">Hi!</response><response type="chatGood">Hello</response>
            <response type="badDate">No.</response></responses>
        <properties>
            <property type="trait" name="charisma" value="321.5"/>
            <property type="money" name="inbank" value="70"/>
            <property type="other" name="charisma" value="1"/>
        </properties>
        <job id="JOB_CLERK"/>
        <schedules>
            <schedule day="2"><location id="bldg_gym" start="400" end="300"/>
                <location id="bldg_bank" start="300" end="0"/></schedule>
            <schedule day="1"><location id="bldg_house" start="500" end="100"/></schedule>
            <schedule day="3"><location id="bldg_police" start="1" end="0"/></schedule>
        </schedules>
        <activities>
            <activity id="ACT_A" bonus="1.5" bestDay="true" worstDay="true"/>
            <activity id="ACT_B" worstDay="true"/>
            <activity id="ACT_C" bestDay="True"/>
        </activities></npc>)");
    EXPECT_EQ(npc->responses["chatGood"], (std::vector<std::string>{"Hi!", "Hello"}));
    EXPECT_EQ(npc->responses["badDate"], (std::vector<std::string>{"No."}));
    EXPECT_FLOAT_EQ(npc->GetTrait("charisma"), 321.5f);
    EXPECT_FLOAT_EQ(npc->GetMoney("inbank"), 70.0f);
    ASSERT_NE(npc->currentJob, nullptr);
    EXPECT_EQ(npc->currentJob->id, "JOB_CLERK");

    ASSERT_EQ(npc->schedules[1].size(), 2u);
    EXPECT_EQ(npc->schedules[1][0].location, "bldg_gym");
    EXPECT_EQ(npc->schedules[1][0].start, 400);
    EXPECT_EQ(npc->schedules[1][0].end, 300);
    EXPECT_EQ(npc->schedules[1][1].location, "bldg_bank");
    ASSERT_EQ(npc->schedules[0].size(), 1u) << "a day 3 fills nothing";
    EXPECT_EQ(npc->schedules[0][0].location, "bldg_house");

    EXPECT_FLOAT_EQ(npc->activityBonus["ACT_A"], 1.5f);
    EXPECT_EQ(npc->activityBonus.count("ACT_B"), 0u);
    EXPECT_EQ(npc->bestDate, (std::map<std::string, bool>{{"ACT_A", false}}))
        << "best wins over worst; only exactly \"true\" counts";
    EXPECT_EQ(npc->worstDate, (std::map<std::string, bool>{{"ACT_B", false}}));
}

TEST_F(NPCTest, MaleReadsLikeASavedBool) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {R"(male="True")", true}, {R"(male="1")", true}, {R"(male="yes")", false}, {"", false}};
    int n = 0;
    for (const auto &[attribute, male] : cases) {
        NPC *npc = MakeOne("<npc id=\"npc_" + std::to_string(n++) + "\" " + attribute + "/>");
        EXPECT_EQ(npc->male, male) << attribute;
    }
}

TEST_F(NPCTest, SkinColoursAreDrawnBlueGreenRed) {
    TessalyExtensions::SeedRandom(99);
    TessalyExtensions::Rand(); // the Character's wall colour
    std::vector<int32_t> draws;
    for (int i = 0; i < 12; ++i)
        draws.push_back(TessalyExtensions::Rand() % 255);
    TessalyExtensions::SeedRandom(99);
    NPC npcNode(nullptr, nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(npcNode.skin.rgb[i].b, draws[3 * i]);
        EXPECT_EQ(npcNode.skin.rgb[i].g, draws[3 * i + 1]);
        EXPECT_EQ(npcNode.skin.rgb[i].r, draws[3 * i + 2]);
    }
}

// [SECTION] Registry

TEST_F(NPCTest, DefaultIdsCountTheRegisteredCharacters) {
    chartest::TestCharacter one("a", true);
    chartest::TestCharacter two("b", true);
    NPC *npc = MakeOne("<npc name=\"Nameless\"/>");
    EXPECT_EQ(npc->GetID(), "NPC2");
    EXPECT_EQ(NPC::FindByID("NPC2"), npc);
    EXPECT_EQ(Character::Find("NPC2"), npc);
    EXPECT_EQ(NPC::FindByName("Nameless"), npc);
    EXPECT_EQ(NPC::FindByName("nameless"), nullptr) << "names compare exactly";
}

TEST_F(NPCTest, CityCreationReadsEveryTemplateAndSkipsARepeatedId) {
    Build(
        R"(<npc id="npc_b" name="Bea"><parameters><parameter type="criminality" value="3"/></parameters></npc>
             <npc id="npc_a" name="Al"><parameters><parameter type="criminality" value="2"/></parameters></npc>
             <npc id="npc_b" name="Copy"><parameters><parameter type="criminality" value="50"/></parameters></npc>
             <npc name="Nobody"/>)");
    ASSERT_EQ(g_npcs.size(), 3u);
    EXPECT_EQ(NPC::FindByID("npc_b")->name, "Bea");
    EXPECT_EQ(NPC::FindByName("Copy"), nullptr);
    EXPECT_EQ(NPC::FindByID("NPC2")->name, "Nobody") << "numbered after the two registered before it";
    EXPECT_EQ(g_totalCriminality, 5) << "the skipped template adds nothing";
}

TEST_F(NPCTest, RebuildingTheCityCountsOnlyTheNewNPCs) {
    const std::string templates =
        R"(<npc id="npc_a"><parameters><parameter type="criminality" value="4"/></parameters></npc>)";
    Build(templates);
    EXPECT_EQ(g_totalCriminality, 4);
    DestroyCityWorld();
    EXPECT_EQ(g_totalCriminality, 0);
    EXPECT_TRUE(g_npcs.empty());
    Build(templates);
    EXPECT_EQ(g_totalCriminality, 4);
    ASSERT_EQ(g_npcs.size(), 1u);
    // The old NPC's listener is gone: delivering the event touches only the
    // new one (the sanitizer build would catch a dangling listener).
    NPC *fresh = NPC::FindByID("npc_a");
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_KNOBEL_PRIZE", fresh));
    EXPECT_TRUE(fresh->hasWoKnobelPrize);
}

// [SECTION] Saved node

TEST_F(NPCTest, TheSavedNodeRoundTripsAndReplacesTheTemplatesDates) {
    const std::string templates = R"(
        <npc id="npc_a" name="Ann"><activities>
            <activity id="ACT_A" bestDay="true"/><activity id="ACT_B" bestDay="true"/>
            <activity id="ACT_W" worstDay="true"/></activities></npc>
        <npc id="npc_b" name="Bob"/>)";
    Build(templates);
    NPC *ann = NPC::FindByID("npc_a");
    ann->relationship = 321;
    ann->chattedToday = true;
    ann->activityToday = true;
    ann->bestDate = {{"ACT_B", true}};
    ann->SetTrait("charisma", 222);
    NPC::FindByID("npc_b")->relationship = 7;

    XMLData root;
    ann->save(&root);
    NPC::FindByID("npc_b")->save(&root);
    XMLData *node = root.GetChild("npc");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetProperty("chattedToday"), "TRUE");
    EXPECT_EQ(node->GetChild("relationships")->GetProperty("value"), "321");

    DestroyCityWorld();
    Build(templates, &root);
    ann = NPC::FindByID("npc_a");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->relationship, 321);
    EXPECT_TRUE(ann->chattedToday);
    EXPECT_FALSE(ann->activityToday) << "not saved";
    EXPECT_EQ(ann->bestDate, (std::map<std::string, bool>{{"ACT_B", true}})) << "the saved set replaces";
    EXPECT_EQ(ann->worstDate, (std::map<std::string, bool>{{"ACT_W", false}}));
    EXPECT_FLOAT_EQ(ann->GetTrait("charisma"), 222.0f);
    EXPECT_EQ(NPC::FindByID("npc_b")->relationship, 7) << "each template finds its own node";
}

TEST_F(NPCTest, InASavedGameATemplateWithoutIdTakesTheEmptyId) {
    XMLData root;
    Build(R"(<npc name="Nobody"/>)", &root);
    ASSERT_EQ(g_npcs.size(), 1u);
    EXPECT_EQ(g_npcs.begin()->first, "");
    EXPECT_EQ(NPC::FindByID("")->name, "Nobody");
}

TEST_F(NPCTest, ANodeWithoutRelationshipsKeepsTheTemplatesState) {
    NPC *npc =
        MakeOne(R"(<npc id="npc_a"><activities><activity id="ACT_A" bestDay="true"/></activities></npc>)");
    std::unique_ptr<XMLData> node(ParseXML(R"(<npc id="npc_a" chattedToday="TRUE"/>)"));
    npc->InitWithProfileXML(node.get());
    EXPECT_TRUE(npc->chattedToday);
    EXPECT_EQ(npc->relationship, 0);
    EXPECT_EQ(npc->bestDate.size(), 1u);
}

// [SECTION] The day

class NPCDayTest : public NPCTest {
protected:
    void SetUp() override {
        NPCTest::SetUp();
        Build(R"(<npc id="npc_a"><parameters><parameter type="mayorality" value="3"/></parameters></npc>
                 <npc id="npc_b"><parameters><parameter type="dailyLoveloss" value="5"/></parameters>
                     <activities><activity id="ACT_A" bestDay="true"/><activity id="ACT_W" worstDay="true"/>
                     </activities></npc>
                 <npc id="npc_c"/>)");
        a = NPC::FindByID("npc_a");
        b = NPC::FindByID("npc_b");
        c = NPC::FindByID("npc_c");
        a->SetTrait("charisma", 10.9f);
    }
    // The sum of npc_a's popularity over every district.
    int32_t CampaignTotal() {
        int32_t total = 0;
        for (auto &[district, people] : g_mayorManager->popularity)
            total += people["npc_a"];
        return total;
    }
    NPC *a = nullptr;
    NPC *b = nullptr;
    NPC *c = nullptr;
};

TEST_F(NPCDayTest, AdvanceDayTakesThePartnersLossAndSendsEveryoneHome) {
    g_player->partner = b;
    b->relationship = 3;
    b->bestDate["ACT_A"] = true;
    b->worstDate["ACT_W"] = true;
    c->relationship = 40;
    c->bestDate["ACT_X"] = true;
    g_mayorManager->daysUntilElection = 9;
    for (NPC *npc : {a, b, c}) {
        npc->PlaceAt("BLDG_GYM");
        npc->SetTrait("energy", 10);
        npc->chattedToday = true;
        npc->activityToday = true;
    }
    b->home = "bldg_house";

    for (NPC *npc : {a, b, c})
        npc->AdvanceDay();
    EXPECT_EQ(b->relationship, -2) << "no clamping";
    EXPECT_EQ(b->bestDate, (std::map<std::string, bool>{{"ACT_A", false}}));
    EXPECT_EQ(b->worstDate, (std::map<std::string, bool>{{"ACT_W", false}}));
    EXPECT_EQ(c->relationship, 40);
    EXPECT_TRUE(c->bestDate["ACT_X"]) << "only the partner's flags reset";
    for (NPC *npc : {a, b, c}) {
        EXPECT_EQ(npc->GetCurrentBuildingID(), npc->home) << npc->GetID();
        EXPECT_FLOAT_EQ(npc->GetTrait("energy"), npc->GetTrait("energymax"));
        EXPECT_FALSE(npc->chattedToday);
        EXPECT_FALSE(npc->activityToday);
    }
    EXPECT_EQ(CampaignTotal(), 0) << "no campaigning while the votes are counted";
}

TEST_F(NPCDayTest, TheScheduleListIsDrawnOnceADay) {
    g_mayorManager->daysUntilElection = 9;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        TessalyExtensions::SeedRandom(seed);
        const bool second = TessalyExtensions::RandomInt(0, 3) == 0;
        TessalyExtensions::SeedRandom(seed);
        c->AdvanceDay();
        EXPECT_EQ(c->scheduleIndex, second ? 1 : 0) << seed;
    }
}

TEST_F(NPCDayTest, CampaigningMakesTheMayoralityManyVisits) {
    g_mayorManager->daysUntilElection = 3;
    a->AdvanceDay();
    EXPECT_EQ(CampaignTotal(), 3 * 10) << "three visits of charisma 10";
    b->AdvanceDay();
    for (auto &[district, people] : g_mayorManager->popularity)
        EXPECT_EQ(people.count("npc_b"), 0u) << "mayorality 0 campaigns nowhere";
}

TEST_F(NPCDayTest, CampaigningStopsWithoutBuildings) {
    g_database->recordsByType.erase(DATUM_TYPE_BUILDING);
    a->Campaign();
    EXPECT_EQ(CampaignTotal(), 0);
}

TEST_F(NPCDayTest, UpdateIsOneWalkStepThatCostsEnergy) {
    a->PlaceAt("BLDG_APARTMENT");
    a->Goto("BLDG_POLICE");
    const float energy = a->GetTrait("energy");
    // The first step reaches the start waypoint, where the NPC stands.
    a->Update();
    a->Update();
    EXPECT_FLOAT_EQ(a->currentX, 5.0f);
    EXPECT_FLOAT_EQ(a->GetTrait("energy"), energy + 2 * Character::kWalkEnergyCost);
}

// [SECTION] Placement

TEST_F(NPCDayTest, BeforeTheThirdChallengeEveryoneStaysHome) {
    std::unique_ptr<XMLData> dNode(ParseXML(R"(<npc id="npc_d"/>)"));
    std::unique_ptr<XMLData> eNode(ParseXML(R"(<npc id="npc_e"/>)"));
    NPC *d = new NPC(dNode.get(), nullptr);
    NPC *e = new NPC(eNode.get(), nullptr);
    citytest::CompletePlainChallenges(2);
    g_prisonManager->prisoner = a;
    g_player->partner = b;
    g_player->married = true;
    g_player->home = "bldg_house";
    for (NPC *npc : {a, b, c, d, e}) {
        npc->PlaceAt("BLDG_GYM");
        npc->schedules[0] = {{"bldg_bank", 2000, 0}};
    }
    NPC::PlaceAll(e);
    EXPECT_EQ(a->GetCurrentBuildingID(), "bldg_police");
    EXPECT_EQ(b->GetCurrentBuildingID(), "bldg_house") << "the married partner at the player's home";
    EXPECT_EQ(c->GetCurrentBuildingID(), "bldg_apartment");
    EXPECT_EQ(d->GetCurrentBuildingID(), "bldg_apartment");
    EXPECT_EQ(e->GetCurrentBuildingID(), "bldg_gym") << "left out";

    a->PlaceAt("BLDG_GYM");
    NPC::PlaceAll(a);
    EXPECT_EQ(a->GetCurrentBuildingID(), "bldg_police") << "the prisoner even when left out";

    g_player->married = false;
    NPC::PlaceAll(nullptr);
    EXPECT_EQ(b->GetCurrentBuildingID(), "bldg_apartment") << "a dating partner goes to its own home";
    EXPECT_EQ(e->GetCurrentBuildingID(), "bldg_apartment");
}

TEST_F(NPCDayTest, FromTheThirdChallengeTheScheduleDecidesByTheTruncatedEnergy) {
    citytest::CompletePlainChallenges(3);
    c->schedules[0] = {{"bldg_gym", 400, 300}, {"bldg_bank", 500, 100}};
    c->schedules[1] = {{"bldg_police", 2000, 0}};
    a->schedules[0] = {{"bldg_bank", 400, 250}, {"bldg_gym", 250, 0}};
    b->schedules[0] = {{"bldg_gym", 100, 0}};

    g_player->SetTrait("energy", 300);
    NPC::PlaceAll(nullptr);
    EXPECT_EQ(c->GetCurrentBuildingID(), "bldg_bank") << "the gym's end is not below 300";
    EXPECT_EQ(b->GetCurrentBuildingID(), "bldg_apartment") << "no entry holds: home";

    g_player->SetTrait("energy", 250.9f);
    NPC::PlaceAll(nullptr);
    EXPECT_EQ(a->GetCurrentBuildingID(), "bldg_gym") << "250 is compared, not 250.9";

    c->scheduleIndex = 1;
    NPC::PlaceAll(nullptr);
    EXPECT_EQ(c->GetCurrentBuildingID(), "bldg_police") << "today's list";
}

// [SECTION] The criminal choice

TEST_F(NPCTest, TheCriminalIsDrawnByCriminality) {
    Build(R"(<npc id="A"><parameters><parameter type="criminality" value="0"/></parameters></npc>
             <npc id="B"><parameters><parameter type="criminality" value="3"/></parameters></npc>
             <npc id="C"><parameters><parameter type="criminality" value="1"/></parameters></npc>)");
    ASSERT_EQ(g_totalCriminality, 4);
    const char *expected[] = {"B", "B", "B", "C"};
    for (int32_t r = 0; r < 4; ++r) {
        SeedForNextDraw(r, 4);
        NPC *picked = NPC::PickCriminal();
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(picked->GetID(), expected[r]) << r;
    }
}

TEST_F(NPCTest, NoCriminalWithoutCriminality) {
    Build(R"(<npc id="A"/><npc id="B"/>)");
    EXPECT_EQ(g_totalCriminality, 0);
    EXPECT_EQ(NPC::PickCriminal(), nullptr);
}

} // namespace
