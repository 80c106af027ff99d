// The payload events: subclasses of EEvent that carry a value beside the
// name. Each constructor takes the event name first, then the payload, and
// copies everything; each class overrides Clone so that a stored event can be
// raised again as a full copy. Pointer payloads are not owned: the event
// neither copies nor frees the object, which must outlive the delivery.
// Fields are public: listeners of classes without a getter read them directly.
//
// [SECTION] Value events        EEventInt, EEventFloat, EEventBool, EEventString,
//                               EEventElement, EEventRGB, EEventRGB4
// [SECTION] Built on values     EEventIntString, EEventTrophy, EEventIntItem,
//                               EEventElementString, EEventStringFloat,
//                               EEventStringItem, EEventStringRGB4
// [SECTION] Game objects        EEventBasicAnimation, EEventChallenge, EEventCharacter,
//                               EEventDatum, EEventDetail, EEventGuiBuilding, EEventQuest
// [SECTION] Other events        EEventCharacterDetails, EEventDatumTypes, EEventSortGroup,
//                               EEventAlert, EEventPawnItem, EEventNotification, EEventTip,
//                               EEventStringAndVariables, EEventItem, EEventWardrobePresetUI
// [SECTION] Popups              EEventPopup, EEventPopupCharacter, EEventPopupNewJobs
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/framework/EEvent.h"
#include "game/framework/EventRecords.h"
#include "game/framework/Item.h"
#include "game/framework/RGB.h"

class KUIElement;
class BasicAnimation;
class Challenge;
class ChallengeDetail;
class Character;
class Datum;
class GuiBuilding;
class GuiTip;
class Quest;

// [SECTION] Value events

class EEventInt : public EEvent {
public:
    EEventInt(std::string name, int32_t value);
    EEventInt *Clone() const override;
    int32_t GetInt() const { return value; }
    void SetInt(int32_t newValue) { value = newValue; }

    int32_t value;
};

class EEventFloat : public EEvent {
public:
    EEventFloat(std::string name, float value);
    EEventFloat *Clone() const override;
    float GetFloat() const { return value; }

    float value;
};

class EEventBool : public EEvent {
public:
    EEventBool(std::string name, bool value);
    EEventBool *Clone() const override;
    bool GetBool() const { return value; }

    bool value;
};

class EEventString : public EEvent {
public:
    EEventString(std::string name, std::string text);
    EEventString *Clone() const override;
    std::string GetString() const { return text; }

    std::string text;
};

class EEventElement : public EEvent {
public:
    EEventElement(std::string name, KUIElement *element);
    EEventElement *Clone() const override;
    KUIElement *GetElement() const { return element; }

    KUIElement *element;
};

class EEventRGB : public EEvent {
public:
    EEventRGB(std::string name, RGB color);
    EEventRGB *Clone() const override;
    RGB GetColor() const { return color; }

    RGB color;
};

class EEventRGB4 : public EEvent {
public:
    EEventRGB4(std::string name, RGB4 colors);
    EEventRGB4 *Clone() const override;
    // Copies the four colours into the caller's set.
    void GetColors(RGB4 &out) const { out = colors; }

    RGB4 colors;
};

// [SECTION] Built on values

class EEventIntString : public EEventInt {
public:
    EEventIntString(std::string name, int32_t value, std::string text);
    EEventIntString *Clone() const override;
    std::string GetString() const { return text; }

    std::string text;
};

// A trophy id and an amount, kept in the EEventIntString fields.
class EEventTrophy : public EEventIntString {
public:
    EEventTrophy(std::string name, std::string trophyId, int32_t amount);
    EEventTrophy *Clone() const override;
};

class EEventIntItem : public EEventInt {
public:
    EEventIntItem(std::string name, int32_t value, Item item);
    EEventIntItem *Clone() const override;
    Item GetItem() const { return item; }

    Item item;
};

class EEventElementString : public EEventElement {
public:
    EEventElementString(std::string name, KUIElement *element, std::string text);
    EEventElementString *Clone() const override;
    std::string GetString() const { return text; }

    std::string text;
};

class EEventStringFloat : public EEventString {
public:
    EEventStringFloat(std::string name, std::string text, float value);
    EEventStringFloat *Clone() const override;

    float value;
};

class EEventStringItem : public EEventString {
public:
    EEventStringItem(std::string name, std::string text, Item item);
    EEventStringItem *Clone() const override;
    Item GetItem() const { return item; }

    Item item;
};

class EEventStringRGB4 : public EEventString {
public:
    EEventStringRGB4(std::string name, std::string text, RGB4 colors);
    EEventStringRGB4 *Clone() const override;
    RGB4 GetColors() const { return colors; }

    RGB4 colors;
};

// [SECTION] Game objects

class EEventBasicAnimation : public EEvent {
public:
    EEventBasicAnimation(std::string name, BasicAnimation *animation);
    EEventBasicAnimation *Clone() const override;

    BasicAnimation *animation;
};

class EEventChallenge : public EEvent {
public:
    EEventChallenge(std::string name, Challenge *challenge);
    EEventChallenge *Clone() const override;

    Challenge *challenge;
};

class EEventCharacter : public EEvent {
public:
    EEventCharacter(std::string name, Character *character);
    EEventCharacter *Clone() const override;

    Character *character;
};

class EEventDatum : public EEvent {
public:
    EEventDatum(std::string name, Datum *datum);
    EEventDatum *Clone() const override;

    Datum *datum;
};

class EEventDetail : public EEvent {
public:
    EEventDetail(std::string name, ChallengeDetail *detail);
    EEventDetail *Clone() const override;

    ChallengeDetail *detail;
};

class EEventGuiBuilding : public EEvent {
public:
    EEventGuiBuilding(std::string name, GuiBuilding *building);
    EEventGuiBuilding *Clone() const override;

    GuiBuilding *building;
};

class EEventQuest : public EEvent {
public:
    EEventQuest(std::string name, Quest *quest);
    EEventQuest *Clone() const override;

    Quest *quest;
};

// [SECTION] Other events

// detail: a trait name, a kind of money or a record id; amount: for example
// the trait's new value as a whole number, or 1.
class EEventCharacterDetails : public EEventCharacter {
public:
    EEventCharacterDetails(std::string name, Character *character, std::string detail, int32_t amount);
    EEventCharacterDetails *Clone() const override;

    std::string detail;
    int32_t amount;
};

class EEventDatumTypes : public EEvent {
public:
    EEventDatumTypes(std::string name, std::vector<int32_t> types);
    EEventDatumTypes *Clone() const override;
    std::vector<int32_t> GetTypes() const { return types; }

    std::vector<int32_t> types;
};

// text: the sort key; value: the direction (0 ascending).
class EEventSortGroup : public EEvent {
public:
    EEventSortGroup(std::string name, std::string text, int32_t value);
    EEventSortGroup *Clone() const override;

    std::string text;
    int32_t value;
};

class EEventAlert : public EEvent {
public:
    EEventAlert(std::string name, AlertRecord alert);
    EEventAlert *Clone() const override;
    AlertRecord GetAlert() const { return alert; }

    AlertRecord alert;
};

class EEventPawnItem : public EEvent {
public:
    EEventPawnItem(std::string name, PawnItemRecord record);
    EEventPawnItem *Clone() const override;
    PawnItemRecord GetPawnItem() const { return record; }

    PawnItemRecord record;
};

class EEventNotification : public EEvent {
public:
    EEventNotification(std::string name, NotificationEntry entry);
    EEventNotification *Clone() const override;
    NotificationEntry GetText() const { return entry; }

    NotificationEntry entry;
};

// target: the tooltip the event is meant for; a tooltip reacts only to
// events whose target is itself. source: the element the tooltip explains,
// when one raises it, so that a floating tooltip stands beside it; read
// only while the event is delivered, as the element raises it.
class EEventTip : public EEvent {
public:
    EEventTip(std::string name, GuiTip *target, NotificationText text, KUIElement *source = nullptr);
    EEventTip *Clone() const override;
    NotificationText GetText() const { return text; }

    GuiTip *target;
    NotificationText text;
    KUIElement *source;
};

class EEventStringAndVariables : public EEvent {
public:
    // Each of the four value texts is appended only when it is not empty, so
    // the ones after an empty text move up.
    EEventStringAndVariables(std::string name, std::string textId, const std::string &value0 = "",
                             const std::string &value1 = "", const std::string &value2 = "",
                             const std::string &value3 = "");
    EEventStringAndVariables(std::string name, std::string textId, std::vector<std::string> values);
    EEventStringAndVariables *Clone() const override;
    std::string GetString() const { return textId; }
    std::vector<std::string> GetValues() const { return values; }

    std::string textId;
    std::vector<std::string> values;
};

class EEventItem : public EEvent {
public:
    EEventItem(std::string name, Item item);
    EEventItem *Clone() const override;
    Item GetItem() const { return item; }

    Item item;
};

class EEventWardrobePresetUI : public EEvent {
public:
    EEventWardrobePresetUI(std::string name, int32_t value0, int32_t value1);
    EEventWardrobePresetUI *Clone() const override;

    int32_t value0;
    int32_t value1;
};

// [SECTION] Popups

// A popup order: the popup style (the id of its definition in the "popups"
// data, kept as the text id, so GetString answers it too), the title and body
// keys (either may be empty), substitution values, and a sound sample to play
// when it opens (empty for none).
class EEventPopup : public EEventStringAndVariables {
public:
    EEventPopup(std::string name, std::string popupId, std::string titleId, std::string bodyId,
                std::string sound);
    EEventPopup(std::string name, std::string popupId, std::string titleId, std::string bodyId,
                std::vector<std::string> values, std::string sound);
    EEventPopup *Clone() const override;
    std::string GetPopupId() const { return textId; }
    std::string GetTitle() const { return titleId; }
    std::string GetBody() const { return bodyId; }
    std::string GetSound() const { return sound; }

    std::string titleId;
    std::string bodyId;
    std::string sound;
};

class EEventPopupCharacter : public EEventPopup {
public:
    EEventPopupCharacter(std::string name, std::string popupId, std::string titleId, std::string bodyId,
                         std::vector<std::string> values, std::string sound, Character *character);
    EEventPopupCharacter *Clone() const override;
    virtual Character *GetCharacter() const { return character; }

    Character *character;
};

// The job record ids travel both as the popup's values and in their own list.
class EEventPopupNewJobs : public EEventPopup {
public:
    EEventPopupNewJobs(std::string name, std::string popupId, std::vector<std::string> jobs);
    EEventPopupNewJobs *Clone() const override;
    virtual std::vector<std::string> &GetJobs() { return jobs; }

    std::vector<std::string> jobs;
};
