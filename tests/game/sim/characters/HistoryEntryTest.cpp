#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/characters/HistoryEntry.h"
#include "game/framework/XMLData.h"

namespace {

HistoryEntry sampleEntry() {
    HistoryEntry entry("HISTORY_JOB_HIRED", "PROPRIETOR_bldg_diner");
    entry.date = 12;
    entry.timeLeft = 840;
    entry.timeMax = 1200;
    entry.type = 6;
    entry.values = {"Cook", "", "bldg_diner"};
    return entry;
}

void expectSameEntry(const HistoryEntry &a, const HistoryEntry &b) {
    EXPECT_EQ(a.date, b.date);
    EXPECT_EQ(a.timeLeft, b.timeLeft);
    EXPECT_EQ(a.timeMax, b.timeMax);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.stringID, b.stringID);
    EXPECT_EQ(a.values, b.values);
    EXPECT_EQ(a.assetID, b.assetID);
}

TEST(HistoryEntryTest, MadeFromTwoTextsWithEverythingElseZero) {
    HistoryEntry entry("HISTORY_BOUGHT", "CAR_RED");
    EXPECT_EQ(entry.stringID, "HISTORY_BOUGHT");
    EXPECT_EQ(entry.assetID, "CAR_RED");
    EXPECT_EQ(entry.date, 0);
    EXPECT_EQ(entry.timeLeft, 0);
    EXPECT_EQ(entry.timeMax, 0);
    EXPECT_EQ(entry.type, 0);
    EXPECT_TRUE(entry.values.empty());
}

TEST(HistoryEntryTest, WritesTypeInHexAndValuesAsVectorsThenReadsBack) {
    HistoryEntry entry = sampleEntry();
    XMLData node;
    node.SetName("entry");
    entry.WriteXML(&node);
    std::string text = node.Write(0);
    EXPECT_EQ(text, "<entry assetID=\"PROPRIETOR_bldg_diner\" date=\"12\" stringID=\"HISTORY_JOB_HIRED\" "
                    "timeLeft=\"840\" timeMax=\"1200\" type=\"06000000\">\n"
                    "   <VECTOR>Cook</VECTOR>\n"
                    "   <VECTOR/>\n"
                    "   <VECTOR>bldg_diner</VECTOR>\n"
                    "</entry>\n");

    XMLData parsed;
    ASSERT_TRUE(parsed.LoadFromMemory(text.data(), text.size(), false, "memory"));
    HistoryEntry read;
    read.InitWithXML(&parsed);
    expectSameEntry(read, entry);
}

TEST(HistoryEntryTest, TypeBytesGoFirstByteFirst) {
    HistoryEntry entry;
    entry.type = 0x0102a3f4;
    XMLData node;
    entry.WriteXML(&node);
    EXPECT_EQ(node.GetProperty("type"), "f4a30201");

    HistoryEntry read;
    read.InitWithXML(&node);
    EXPECT_EQ(read.type, 0x0102a3f4);
}

TEST(HistoryEntryTest, ReusedEntryKeepsItsTypeWhenAbsentAndLosesOldValues) {
    HistoryEntry working = sampleEntry();
    XMLData bare;
    bare.SetProperty("stringID", "HISTORY_SLEPT");
    bare.SetProperty("type", "");
    working.InitWithXML(&bare);

    EXPECT_EQ(working.type, 6);
    EXPECT_EQ(working.stringID, "HISTORY_SLEPT");
    EXPECT_EQ(working.assetID, "");
    EXPECT_EQ(working.date, 0);
    EXPECT_EQ(working.timeLeft, 0);
    EXPECT_EQ(working.timeMax, 0);
    EXPECT_TRUE(working.values.empty());
}

TEST(HistoryEntryTest, MissingNodeLeavesTheEntry) {
    HistoryEntry entry = sampleEntry();
    entry.InitWithXML(nullptr);
    entry.WriteXML(nullptr);
    expectSameEntry(entry, sampleEntry());
}

} // namespace
