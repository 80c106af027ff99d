#include "game/ui/screens/city/ViewBuildingSchool.h"

#include "game/ui/panels/InterfaceCourses.h"
#include "game/ui/screens/city/TabController.h"

ViewBuildingSchool::ViewBuildingSchool(Character *, const std::string &theBuildingId)
    : ViewBuilding(nullptr, theBuildingId, "ViewBuildingSchool") {
    init();
}

ViewBuildingSchool::~ViewBuildingSchool() {
    interfaceCourses = nullptr;
}

void ViewBuildingSchool::init() {
    interfaceCourses = new InterfaceCourses(interfacesContainer, buildingId);
    interfaceCourses->owner = this;
    SetMainInterface(interfaceCourses);
    tabRow->SetMainTabLabel("TAB_LEARN");
    mainTabName = "TAB_LEARN";
    AddWorkShopChoice("");

    if (buildingId == "bldg_college")
        initCollegeAmbience();
    else if (buildingId == "bldg_university")
        initUniversityAmbience();
    else
        initGymAmbience();
}

// The college's set has no sound with the letter H.
void ViewBuildingSchool::initCollegeAmbience() {
    initAmbienceLoop("sounds/ambient/collegeAmb_Loop.ogg");
    initAmbienceIncidental("STEP_A", "sounds/ambient/collegeAmb_A.ogg", kIncidentalMin, kIncidentalMax);
    initAmbienceQueue("sounds/ambient/collegeAmb_B.ogg");
    initAmbienceIncidental("STEP_B", "sounds/ambient/collegeAmb_C.ogg", kIncidentalMin, kIncidentalMax);
    initAmbienceQueue("sounds/ambient/collegeAmb_D.ogg");
    initAmbienceQueue("sounds/ambient/collegeAmb_E.ogg");
    initAmbienceIncidental("STEP_C", "sounds/ambient/collegeAmb_F.ogg", kIncidentalMin, kIncidentalMax);
    initAmbienceQueue("sounds/ambient/collegeAmb_G.ogg");
    initAmbienceQueue("sounds/ambient/collegeAmb_I.ogg");
    initAmbienceQueue("sounds/ambient/collegeAmb_J.ogg");
}

void ViewBuildingSchool::initUniversityAmbience() {
    initAmbienceLoop("sounds/ambient/universityAmb_Loop.ogg");
    initAmbienceQueue("sounds/ambient/universityAmb_A.ogg");
    initAmbienceIncidental("WRITING1", "sounds/ambient/universityAmb_B.ogg", kIncidentalMin, kIncidentalMax);
    initAmbienceQueue("sounds/ambient/universityAmb_C.ogg");
    initAmbienceQueue("sounds/ambient/universityAmb_D.ogg");
    initAmbienceQueue("sounds/ambient/universityAmb_E.ogg");
    initAmbienceIncidental("WRITING2", "sounds/ambient/universityAmb_F.ogg", kIncidentalMin, kIncidentalMax);
    initAmbienceQueue("sounds/ambient/universityAmb_G.ogg");
    initAmbienceQueue("sounds/ambient/universityAmb_H.ogg");
    initAmbienceQueue("sounds/ambient/universityAmb_I.ogg");
}

// The gym's set has no sound with the letter C and no incidentals.
void ViewBuildingSchool::initGymAmbience() {
    initAmbienceLoop("sounds/ambient/gymAmb_Loop.ogg");
    initAmbienceQueue("sounds/ambient/gymAmb_A.ogg");
    initAmbienceQueue("sounds/ambient/gymAmb_B.ogg");
    initAmbienceQueue("sounds/ambient/gymAmb_D.ogg");
    initAmbienceQueue("sounds/ambient/gymAmb_E.ogg");
    initAmbienceQueue("sounds/ambient/gymAmb_F.ogg");
    initAmbienceQueue("sounds/ambient/gymAmb_G.ogg");
    initAmbienceQueue("sounds/ambient/gymAmb_H.ogg");
}
