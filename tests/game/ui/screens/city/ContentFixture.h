// The tests over the shipped data the build stages: the staged files' path,
// and a fixture whose parameter picks the layout (true the wide one) and
// that merges the staged layouts and strings into its data document.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "tests/game/ui/panels/InterfaceFixture.h"
#include "tests/game/ui/screens/city/BuildingFixture.h"
#include "tests/support/TestSupport.h"

#ifndef ORVANTA_STAGED_DATA
#define ORVANTA_STAGED_DATA "."
#endif

namespace contenttest {

inline std::string Staged(const std::string &name) {
    return std::string(ORVANTA_STAGED_DATA) + "/" + name;
}

// Over the panel fixture or one derived from it.
template <class Base> class StagedContentOn : public Base, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        // The template table points into this test's data.
        GuiFactory::TemplateTable.clear();
        Base::TearDown();
    }
    // Takes the parameter's layout and merges the staged files of the names
    // in it, then the strings, which the fonts read; the templates among
    // them are registered. Each file must be there.
    void MergeStaged(std::initializer_list<const char *> names) {
        g_widescreen = this->GetParam();
        const char *suffix = this->GetParam() ? ".dat" : "_nonWide.dat";
        for (const char *name : names) {
            const std::string text = testsupport::readFile(Staged(std::string(name) + suffix));
            ASSERT_FALSE(text.empty()) << name << suffix;
            this->merge(text);
        }
        this->merge(testsupport::readFile(Staged("strings.dat")));
        FontSystem::Init(this->data.GetChild("strings"));
        GuiFactory::LoadTemplates();
    }
};

using StagedContentTest = StagedContentOn<buildingtest::BuildingTest>;

} // namespace contenttest
