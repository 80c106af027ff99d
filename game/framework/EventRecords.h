// The small records that events carry by value:
//  - AlertRecord: an entry of the alert bar.
//  - NotificationText (also named NotificationEntry): a text to show, for the
//    notification widget and for tooltips.
//  - PawnItemRecord: an item of the pawn shop's stock.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/framework/Item.h"

// [SECTION] AlertRecord

struct AlertRecord {
    int32_t type = 0;
    // Daily advances the alert stays: lowered by one each day while 0 or
    // more, removed at 0 or less; a negative value never expires.
    int32_t expiration = 1;
    bool clearExisting = false;
    std::string info0;
    std::string info1;
    std::string info2;

    // The usual alert, gone after the next daily advance.
    explicit AlertRecord(int32_t theType, std::string theInfo0 = "", std::string theInfo1 = "",
                         std::string theInfo2 = "")
        : type(theType), info0(std::move(theInfo0)), info1(std::move(theInfo1)), info2(std::move(theInfo2)) {}

    // An alert that stays until the player acts on it (expiration -1).
    static AlertRecord WithoutExpiry(int32_t type, std::string info0 = "", std::string info1 = "",
                                     std::string info2 = "") {
        AlertRecord record(type, std::move(info0), std::move(info1), std::move(info2));
        record.expiration = -1;
        return record;
    }

    // All six fields; finds an entry in the alert list.
    bool operator==(const AlertRecord &other) const = default;
};

// [SECTION] NotificationText

// Two texts, substitution values and a flag. What the texts mean depends on
// the reader:
//  - tooltips: titleId names the tooltip definition, bodyId the record its
//    contents describe (may be empty); the flag is unused.
//  - notifications: titleId is the datum id whose picture goes with the
//    message (empty for none), bodyId the string-table key of the text, and
//    the flag asks for a star burst; aboutTip marks a message about the tip
//    on screen, which shows while the tip is read (others wait for it).
// values fill the text's numbered placeholders in order. Fields are set
// freely after construction.
struct NotificationText {
    std::string titleId;
    std::string bodyId;
    std::vector<std::string> values;
    bool flag = false;
    bool aboutTip = false;

    NotificationText(std::string theTitleId, std::string theBodyId)
        : titleId(std::move(theTitleId)), bodyId(std::move(theBodyId)) {}
    NotificationText(std::string theTitleId, std::string theBodyId, bool theFlag)
        : titleId(std::move(theTitleId)), bodyId(std::move(theBodyId)), flag(theFlag) {}
    // The notification form: the text key, its values, the datum id whose
    // picture goes with it, and the star flag.
    NotificationText(std::string textID, std::vector<std::string> theValues, std::string datumID, bool stars)
        : titleId(std::move(datumID)), bodyId(std::move(textID)), values(std::move(theValues)), flag(stars) {}

    bool operator==(const NotificationText &other) const = default;
};

// The notification widget's name for the same record.
using NotificationEntry = NotificationText;

// [SECTION] PawnItemRecord

// The item (id, colours, adjustedCost: the current selling price) with the
// shop's own numbers.
struct PawnItemRecord : Item {
    int32_t costMin = 0;      // the lowest selling price the daily cuts reach
    int32_t discountRate = 1; // how much one daily cut lowers the price
    int32_t itemKey = -1;     // the owned item the player sold; -1 for none; not saved

    PawnItemRecord() = default;

    // Item and the two prices; the item key is the shop's working value and
    // is not compared.
    bool operator==(const PawnItemRecord &other) const {
        return Item::operator==(other) && costMin == other.costMin && discountRate == other.discountRate;
    }
};
