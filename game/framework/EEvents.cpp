#include "game/framework/EEvents.h"

#include <utility>

// Every Clone is a copy construction: the name and every payload field are
// copied, pointer payloads keep pointing at the same object.

// [SECTION] Value events

EEventInt::EEventInt(std::string theName, int32_t theValue) : EEvent(std::move(theName)), value(theValue) {}
EEventInt *EEventInt::Clone() const { return new EEventInt(*this); }

EEventFloat::EEventFloat(std::string theName, float theValue) : EEvent(std::move(theName)), value(theValue) {}
EEventFloat *EEventFloat::Clone() const { return new EEventFloat(*this); }

EEventBool::EEventBool(std::string theName, bool theValue) : EEvent(std::move(theName)), value(theValue) {}
EEventBool *EEventBool::Clone() const { return new EEventBool(*this); }

EEventString::EEventString(std::string theName, std::string theText)
    : EEvent(std::move(theName)), text(std::move(theText)) {}
EEventString *EEventString::Clone() const { return new EEventString(*this); }

EEventElement::EEventElement(std::string theName, KUIElement *theElement)
    : EEvent(std::move(theName)), element(theElement) {}
EEventElement *EEventElement::Clone() const { return new EEventElement(*this); }

EEventRGB::EEventRGB(std::string theName, RGB theColor) : EEvent(std::move(theName)), color(theColor) {}
EEventRGB *EEventRGB::Clone() const { return new EEventRGB(*this); }

EEventRGB4::EEventRGB4(std::string theName, RGB4 theColors) : EEvent(std::move(theName)), colors(theColors) {}
EEventRGB4 *EEventRGB4::Clone() const { return new EEventRGB4(*this); }

// [SECTION] Built on values

EEventIntString::EEventIntString(std::string theName, int32_t theValue, std::string theText)
    : EEventInt(std::move(theName), theValue), text(std::move(theText)) {}
EEventIntString *EEventIntString::Clone() const { return new EEventIntString(*this); }

EEventTrophy::EEventTrophy(std::string theName, std::string trophyId, int32_t amount)
    : EEventIntString(std::move(theName), amount, std::move(trophyId)) {}
EEventTrophy *EEventTrophy::Clone() const { return new EEventTrophy(*this); }

EEventIntItem::EEventIntItem(std::string theName, int32_t theValue, Item theItem)
    : EEventInt(std::move(theName), theValue), item(std::move(theItem)) {}
EEventIntItem *EEventIntItem::Clone() const { return new EEventIntItem(*this); }

EEventElementString::EEventElementString(std::string theName, KUIElement *theElement, std::string theText)
    : EEventElement(std::move(theName), theElement), text(std::move(theText)) {}
EEventElementString *EEventElementString::Clone() const { return new EEventElementString(*this); }

EEventStringFloat::EEventStringFloat(std::string theName, std::string theText, float theValue)
    : EEventString(std::move(theName), std::move(theText)), value(theValue) {}
EEventStringFloat *EEventStringFloat::Clone() const { return new EEventStringFloat(*this); }

EEventStringItem::EEventStringItem(std::string theName, std::string theText, Item theItem)
    : EEventString(std::move(theName), std::move(theText)), item(std::move(theItem)) {}
EEventStringItem *EEventStringItem::Clone() const { return new EEventStringItem(*this); }

EEventStringRGB4::EEventStringRGB4(std::string theName, std::string theText, RGB4 theColors)
    : EEventString(std::move(theName), std::move(theText)), colors(theColors) {}
EEventStringRGB4 *EEventStringRGB4::Clone() const { return new EEventStringRGB4(*this); }

// [SECTION] Game objects

EEventBasicAnimation::EEventBasicAnimation(std::string theName, BasicAnimation *theAnimation)
    : EEvent(std::move(theName)), animation(theAnimation) {}
EEventBasicAnimation *EEventBasicAnimation::Clone() const { return new EEventBasicAnimation(*this); }

EEventChallenge::EEventChallenge(std::string theName, Challenge *theChallenge)
    : EEvent(std::move(theName)), challenge(theChallenge) {}
EEventChallenge *EEventChallenge::Clone() const { return new EEventChallenge(*this); }

EEventCharacter::EEventCharacter(std::string theName, Character *theCharacter)
    : EEvent(std::move(theName)), character(theCharacter) {}
EEventCharacter *EEventCharacter::Clone() const { return new EEventCharacter(*this); }

EEventDatum::EEventDatum(std::string theName, Datum *theDatum)
    : EEvent(std::move(theName)), datum(theDatum) {}
EEventDatum *EEventDatum::Clone() const { return new EEventDatum(*this); }

EEventDetail::EEventDetail(std::string theName, ChallengeDetail *theDetail)
    : EEvent(std::move(theName)), detail(theDetail) {}
EEventDetail *EEventDetail::Clone() const { return new EEventDetail(*this); }

EEventGuiBuilding::EEventGuiBuilding(std::string theName, GuiBuilding *theBuilding)
    : EEvent(std::move(theName)), building(theBuilding) {}
EEventGuiBuilding *EEventGuiBuilding::Clone() const { return new EEventGuiBuilding(*this); }

EEventQuest::EEventQuest(std::string theName, Quest *theQuest)
    : EEvent(std::move(theName)), quest(theQuest) {}
EEventQuest *EEventQuest::Clone() const { return new EEventQuest(*this); }

// [SECTION] Other events

EEventCharacterDetails::EEventCharacterDetails(std::string theName, Character *theCharacter,
                                               std::string theDetail, int32_t theAmount)
    : EEventCharacter(std::move(theName), theCharacter), detail(std::move(theDetail)), amount(theAmount) {}
EEventCharacterDetails *EEventCharacterDetails::Clone() const { return new EEventCharacterDetails(*this); }

EEventDatumTypes::EEventDatumTypes(std::string theName, std::vector<int32_t> theTypes)
    : EEvent(std::move(theName)), types(std::move(theTypes)) {}
EEventDatumTypes *EEventDatumTypes::Clone() const { return new EEventDatumTypes(*this); }

EEventSortGroup::EEventSortGroup(std::string theName, std::string theText, int32_t theValue)
    : EEvent(std::move(theName)), text(std::move(theText)), value(theValue) {}
EEventSortGroup *EEventSortGroup::Clone() const { return new EEventSortGroup(*this); }

EEventAlert::EEventAlert(std::string theName, AlertRecord theAlert)
    : EEvent(std::move(theName)), alert(std::move(theAlert)) {}
EEventAlert *EEventAlert::Clone() const { return new EEventAlert(*this); }

EEventPawnItem::EEventPawnItem(std::string theName, PawnItemRecord theRecord)
    : EEvent(std::move(theName)), record(std::move(theRecord)) {}
EEventPawnItem *EEventPawnItem::Clone() const { return new EEventPawnItem(*this); }

EEventNotification::EEventNotification(std::string theName, NotificationEntry theEntry)
    : EEvent(std::move(theName)), entry(std::move(theEntry)) {}
EEventNotification *EEventNotification::Clone() const { return new EEventNotification(*this); }

EEventTip::EEventTip(std::string theName, GuiTip *theTarget, NotificationText theText, KUIElement *theSource)
    : EEvent(std::move(theName)), target(theTarget), text(std::move(theText)), source(theSource) {}
EEventTip *EEventTip::Clone() const { return new EEventTip(*this); }

EEventStringAndVariables::EEventStringAndVariables(std::string theName, std::string theTextId,
                                                   const std::string &value0, const std::string &value1,
                                                   const std::string &value2, const std::string &value3)
    : EEvent(std::move(theName)), textId(std::move(theTextId)) {
    for (const std::string *value : {&value0, &value1, &value2, &value3})
        if (!value->empty()) values.push_back(*value);
}
EEventStringAndVariables::EEventStringAndVariables(std::string theName, std::string theTextId,
                                                   std::vector<std::string> theValues)
    : EEvent(std::move(theName)), textId(std::move(theTextId)), values(std::move(theValues)) {}
EEventStringAndVariables *EEventStringAndVariables::Clone() const { return new EEventStringAndVariables(*this); }

EEventItem::EEventItem(std::string theName, Item theItem)
    : EEvent(std::move(theName)), item(std::move(theItem)) {}
EEventItem *EEventItem::Clone() const { return new EEventItem(*this); }

EEventWardrobePresetUI::EEventWardrobePresetUI(std::string theName, int32_t theValue0, int32_t theValue1)
    : EEvent(std::move(theName)), value0(theValue0), value1(theValue1) {}
EEventWardrobePresetUI *EEventWardrobePresetUI::Clone() const { return new EEventWardrobePresetUI(*this); }

// [SECTION] Popups

EEventPopup::EEventPopup(std::string theName, std::string popupId, std::string theTitleId,
                         std::string theBodyId, std::string theSound)
    : EEventStringAndVariables(std::move(theName), std::move(popupId), std::vector<std::string>()),
      titleId(std::move(theTitleId)), bodyId(std::move(theBodyId)), sound(std::move(theSound)) {}
EEventPopup::EEventPopup(std::string theName, std::string popupId, std::string theTitleId,
                         std::string theBodyId, std::vector<std::string> theValues, std::string theSound)
    : EEventStringAndVariables(std::move(theName), std::move(popupId), std::move(theValues)),
      titleId(std::move(theTitleId)), bodyId(std::move(theBodyId)), sound(std::move(theSound)) {}
EEventPopup *EEventPopup::Clone() const { return new EEventPopup(*this); }

EEventPopupCharacter::EEventPopupCharacter(std::string theName, std::string popupId, std::string theTitleId,
                                           std::string theBodyId, std::vector<std::string> theValues,
                                           std::string theSound, Character *theCharacter)
    : EEventPopup(std::move(theName), std::move(popupId), std::move(theTitleId), std::move(theBodyId),
                  std::move(theValues), std::move(theSound)),
      character(theCharacter) {}
EEventPopupCharacter *EEventPopupCharacter::Clone() const { return new EEventPopupCharacter(*this); }

EEventPopupNewJobs::EEventPopupNewJobs(std::string theName, std::string popupId,
                                       std::vector<std::string> theJobs)
    : EEventPopup(std::move(theName), std::move(popupId), "", "", theJobs, ""), jobs(std::move(theJobs)) {}
EEventPopupNewJobs *EEventPopupNewJobs::Clone() const { return new EEventPopupNewJobs(*this); }
