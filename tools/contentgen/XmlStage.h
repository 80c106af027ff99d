// XmlStage: turns the XML fragments of one data file into the staged file:
// comments stripped, family blocks expanded, wrapped as <data><name>...
// </name></data>; for the layout files also the narrow-screen variant, where
// anchor="left|center|right" moves "offsetX" by 0, -200 or -400, and an
// attribute "narrowName" gives the attribute "name" its narrow value.
#pragma once

#include <string>

namespace contentgen {

// Comments "<!-- ... -->" removed; false with `error` set for one left open.
bool stripComments(const std::string &in, std::string &out, std::string &error);

// Every <family var="v" from="a" to="b">...</family> replaced by its body
// repeated for v = a..b, "{v}" in the body replaced by the number.
bool expandFamilies(const std::string &in, std::string &out, std::string &error);

// Removes every "anchor" attribute and every narrow attribute ("narrow"
// followed by a capital: "narrowOffsetY", "narrowScaleX"); with `narrow`,
// moves the element's "offsetX" as the anchor says (adding one when the
// element has none), then gives each attribute named by a narrow attribute
// that one's value, in place of the anchor's move too (adding the
// attribute when the element has none).
bool applyAnchors(const std::string &in, bool narrow, std::string &out, std::string &error);

// The staged text of a data file from its joined fragments.
std::string wrapDataFile(const std::string &name, const std::string &body);

} // namespace contentgen
