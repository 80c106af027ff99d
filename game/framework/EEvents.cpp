#include "game/framework/EEvents.h"

#include <utility>

// Every Clone is a copy construction: the name and every payload field are
// copied, pointer payloads keep pointing at the same object.

// [SECTION] Value events

EEventInt::EEventInt(std::string name, int32_t value) : EEvent(std::move(name)), value(value) {}
EEventInt *EEventInt::Clone() const { return new EEventInt(*this); }

EEventFloat::EEventFloat(std::string name, float value) : EEvent(std::move(name)), value(value) {}
EEventFloat *EEventFloat::Clone() const { return new EEventFloat(*this); }

EEventBool::EEventBool(std::string name, bool value) : EEvent(std::move(name)), value(value) {}
EEventBool *EEventBool::Clone() const { return new EEventBool(*this); }

EEventString::EEventString(std::string name, std::string text) : EEvent(std::move(name)), text(std::move(text)) {}
EEventString *EEventString::Clone() const { return new EEventString(*this); }

EEventElement::EEventElement(std::string name, KUIElement *element) : EEvent(std::move(name)), element(element) {}
EEventElement *EEventElement::Clone() const { return new EEventElement(*this); }

EEventRGB::EEventRGB(std::string name, RGB color) : EEvent(std::move(name)), color(color) {}
EEventRGB *EEventRGB::Clone() const { return new EEventRGB(*this); }

EEventRGB4::EEventRGB4(std::string name, RGB4 colors) : EEvent(std::move(name)), colors(colors) {}
EEventRGB4 *EEventRGB4::Clone() const { return new EEventRGB4(*this); }

// [SECTION] Built on values

EEventIntString::EEventIntString(std::string name, int32_t value, std::string text)
    : EEventInt(std::move(name), value), text(std::move(text)) {}
EEventIntString *EEventIntString::Clone() const { return new EEventIntString(*this); }

EEventTrophy::EEventTrophy(std::string name, std::string trophyId, int32_t amount)
    : EEventIntString(std::move(name), amount, std::move(trophyId)) {}
EEventTrophy *EEventTrophy::Clone() const { return new EEventTrophy(*this); }

EEventIntItem::EEventIntItem(std::string name, int32_t value, Item item)
    : EEventInt(std::move(name), value), item(std::move(item)) {}
EEventIntItem *EEventIntItem::Clone() const { return new EEventIntItem(*this); }

EEventElementString::EEventElementString(std::string name, KUIElement *element, std::string text)
    : EEventElement(std::move(name), element), text(std::move(text)) {}
EEventElementString *EEventElementString::Clone() const { return new EEventElementString(*this); }

EEventStringFloat::EEventStringFloat(std::string name, std::string text, float value)
    : EEventString(std::move(name), std::move(text)), value(value) {}
EEventStringFloat *EEventStringFloat::Clone() const { return new EEventStringFloat(*this); }

EEventStringItem::EEventStringItem(std::string name, std::string text, Item item)
    : EEventString(std::move(name), std::move(text)), item(std::move(item)) {}
EEventStringItem *EEventStringItem::Clone() const { return new EEventStringItem(*this); }

EEventStringRGB4::EEventStringRGB4(std::string name, std::string text, RGB4 colors)
    : EEventString(std::move(name), std::move(text)), colors(colors) {}
EEventStringRGB4 *EEventStringRGB4::Clone() const { return new EEventStringRGB4(*this); }

// [SECTION] Game objects

EEventBasicAnimation::EEventBasicAnimation(std::string name, BasicAnimation *animation)
    : EEvent(std::move(name)), animation(animation) {}
EEventBasicAnimation *EEventBasicAnimation::Clone() const { return new EEventBasicAnimation(*this); }

EEventChallenge::EEventChallenge(std::string name, Challenge *challenge)
    : EEvent(std::move(name)), challenge(challenge) {}
EEventChallenge *EEventChallenge::Clone() const { return new EEventChallenge(*this); }

EEventCharacter::EEventCharacter(std::string name, Character *character)
    : EEvent(std::move(name)), character(character) {}
EEventCharacter *EEventCharacter::Clone() const { return new EEventCharacter(*this); }

EEventDatum::EEventDatum(std::string name, Datum *datum) : EEvent(std::move(name)), datum(datum) {}
EEventDatum *EEventDatum::Clone() const { return new EEventDatum(*this); }

EEventDetail::EEventDetail(std::string name, ChallengeDetail *detail) : EEvent(std::move(name)), detail(detail) {}
EEventDetail *EEventDetail::Clone() const { return new EEventDetail(*this); }

EEventGuiBuilding::EEventGuiBuilding(std::string name, GuiBuilding *building)
    : EEvent(std::move(name)), building(building) {}
EEventGuiBuilding *EEventGuiBuilding::Clone() const { return new EEventGuiBuilding(*this); }

EEventQuest::EEventQuest(std::string name, Quest *quest) : EEvent(std::move(name)), quest(quest) {}
EEventQuest *EEventQuest::Clone() const { return new EEventQuest(*this); }

// [SECTION] Other events

EEventCharacterDetails::EEventCharacterDetails(std::string name, Character *character, std::string detail,
                                               int32_t amount)
    : EEventCharacter(std::move(name), character), detail(std::move(detail)), amount(amount) {}
EEventCharacterDetails *EEventCharacterDetails::Clone() const { return new EEventCharacterDetails(*this); }

EEventDatumTypes::EEventDatumTypes(std::string name, std::vector<int32_t> types)
    : EEvent(std::move(name)), types(std::move(types)) {}
EEventDatumTypes *EEventDatumTypes::Clone() const { return new EEventDatumTypes(*this); }

EEventSortGroup::EEventSortGroup(std::string name, std::string text, int32_t value)
    : EEvent(std::move(name)), text(std::move(text)), value(value) {}
EEventSortGroup *EEventSortGroup::Clone() const { return new EEventSortGroup(*this); }

EEventAlert::EEventAlert(std::string name, AlertRecord alert) : EEvent(std::move(name)), alert(std::move(alert)) {}
EEventAlert *EEventAlert::Clone() const { return new EEventAlert(*this); }

EEventPawnItem::EEventPawnItem(std::string name, PawnItemRecord record)
    : EEvent(std::move(name)), record(std::move(record)) {}
EEventPawnItem *EEventPawnItem::Clone() const { return new EEventPawnItem(*this); }

EEventNotification::EEventNotification(std::string name, NotificationEntry entry)
    : EEvent(std::move(name)), entry(std::move(entry)) {}
EEventNotification *EEventNotification::Clone() const { return new EEventNotification(*this); }

EEventTip::EEventTip(std::string name, GuiTip *target, NotificationText text)
    : EEvent(std::move(name)), target(target), text(std::move(text)) {}
EEventTip *EEventTip::Clone() const { return new EEventTip(*this); }

EEventStringAndVariables::EEventStringAndVariables(std::string name, std::string textId, const std::string &value0,
                                                   const std::string &value1, const std::string &value2,
                                                   const std::string &value3)
    : EEvent(std::move(name)), textId(std::move(textId)) {
    for (const std::string *value : {&value0, &value1, &value2, &value3})
        if (!value->empty()) values.push_back(*value);
}
EEventStringAndVariables::EEventStringAndVariables(std::string name, std::string textId,
                                                   std::vector<std::string> values)
    : EEvent(std::move(name)), textId(std::move(textId)), values(std::move(values)) {}
EEventStringAndVariables *EEventStringAndVariables::Clone() const { return new EEventStringAndVariables(*this); }

EEventItem::EEventItem(std::string name, Item item) : EEvent(std::move(name)), item(std::move(item)) {}
EEventItem *EEventItem::Clone() const { return new EEventItem(*this); }

EEventWardrobePresetUI::EEventWardrobePresetUI(std::string name, int32_t value0, int32_t value1)
    : EEvent(std::move(name)), value0(value0), value1(value1) {}
EEventWardrobePresetUI *EEventWardrobePresetUI::Clone() const { return new EEventWardrobePresetUI(*this); }

// [SECTION] Popups

EEventPopup::EEventPopup(std::string name, std::string popupId, std::string titleId, std::string bodyId,
                         std::string sound)
    : EEventStringAndVariables(std::move(name), std::move(popupId), std::vector<std::string>()),
      titleId(std::move(titleId)), bodyId(std::move(bodyId)), sound(std::move(sound)) {}
EEventPopup::EEventPopup(std::string name, std::string popupId, std::string titleId, std::string bodyId,
                         std::vector<std::string> values, std::string sound)
    : EEventStringAndVariables(std::move(name), std::move(popupId), std::move(values)),
      titleId(std::move(titleId)), bodyId(std::move(bodyId)), sound(std::move(sound)) {}
EEventPopup *EEventPopup::Clone() const { return new EEventPopup(*this); }

EEventPopupCharacter::EEventPopupCharacter(std::string name, std::string popupId, std::string titleId,
                                           std::string bodyId, std::vector<std::string> values, std::string sound,
                                           Character *character)
    : EEventPopup(std::move(name), std::move(popupId), std::move(titleId), std::move(bodyId), std::move(values),
                  std::move(sound)),
      character(character) {}
EEventPopupCharacter *EEventPopupCharacter::Clone() const { return new EEventPopupCharacter(*this); }

EEventPopupNewJobs::EEventPopupNewJobs(std::string name, std::string popupId, std::vector<std::string> jobs)
    : EEventPopup(std::move(name), std::move(popupId), "", "", jobs, ""), jobs(std::move(jobs)) {}
EEventPopupNewJobs *EEventPopupNewJobs::Clone() const { return new EEventPopupNewJobs(*this); }
