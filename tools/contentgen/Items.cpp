#include "tools/contentgen/Items.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <set>

#include "tools/contentgen/Svg.h"

namespace contentgen {

namespace {

// One drawing step of a shape, in fractions of the picture's box; later
// steps paint over earlier ones and region 0 cuts a hole. Kinds: r box,
// o rounded box, e ellipse, t triangle pointing up, v pointing down,
// z box narrowing to half its width at the top, d diamond.
struct Step {
    char kind;
    double x, y, w, h;
    int region;
};

// Every shape uses all four regions, so that as a colour mask each of the
// four colours of a set shows in it.
const std::map<std::string, std::vector<Step>> &shapes() {
    // clang-format off
    static const std::map<std::string, std::vector<Step>> table = {
        {"token", {{'e', .05, .05, .9, .9, 1}, {'e', .17, .17, .66, .66, 2}, {'e', .3, .3, .4, .4, 3},
                   {'e', .42, .42, .16, .16, 4}}},
        {"tv", {{'o', .05, .05, .9, .7, 1}, {'r', .12, .12, .76, .56, 2}, {'r', .42, .75, .16, .12, 3},
                {'r', .25, .87, .5, .08, 4}}},
        {"speakers", {{'o', .2, .02, .6, .96, 1}, {'e', .32, .1, .36, .3, 2}, {'e', .27, .48, .46, .42, 3},
                      {'e', .42, .62, .16, .16, 4}}},
        {"console", {{'o', .05, .3, .9, .45, 1}, {'r', .1, .42, .35, .2, 2}, {'e', .6, .38, .14, .22, 3},
                     {'e', .77, .48, .14, .22, 4}}},
        {"laptop", {{'o', .15, .05, .7, .58, 1}, {'r', .2, .1, .6, .48, 2}, {'r', .05, .64, .9, .14, 3},
                    {'r', .35, .78, .3, .07, 4}}},
        {"stereo", {{'o', .02, .25, .96, .55, 1}, {'e', .06, .32, .3, .42, 2}, {'e', .64, .32, .3, .42, 2},
                    {'r', .4, .35, .2, .15, 3}, {'r', .4, .58, .2, .1, 4}}},
        {"couch", {{'o', .1, .08, .8, .4, 1}, {'r', .12, .45, .76, .22, 3}, {'o', 0, .28, .16, .48, 2},
                   {'o', .84, .28, .16, .48, 2}, {'r', .08, .76, .06, .16, 4}, {'r', .86, .76, .06, .16, 4}}},
        {"table", {{'o', .02, .28, .96, .16, 1}, {'r', .06, .44, .88, .08, 2}, {'r', .08, .52, .07, .44, 3},
                   {'r', .85, .52, .07, .44, 3}, {'r', .15, .76, .7, .05, 4}}},
        {"lamp", {{'z', .18, .02, .64, .36, 1}, {'r', .46, .38, .08, .5, 2}, {'e', .25, .84, .5, .14, 3},
                  {'e', .44, .4, .12, .08, 4}}},
        {"rug", {{'e', 0, .05, 1, .9, 4}, {'e', .04, .12, .92, .76, 1}, {'e', .2, .28, .6, .44, 2},
                 {'e', .4, .42, .2, .16, 3}}},
        {"painting", {{'r', 0, 0, 1, 1, 1}, {'r', .1, .1, .8, .8, 2}, {'t', .15, .4, .5, .5, 3},
                      {'e', .64, .18, .16, .2, 4}}},
        {"shelf", {{'r', 0, .2, 1, .1, 1}, {'r', 0, .72, 1, .1, 1}, {'r', .1, .3, .06, .15, 2},
                   {'r', .84, .3, .06, .15, 2}, {'r', .2, .02, .08, .18, 3}, {'r', .3, .05, .08, .15, 4},
                   {'r', .6, .52, .1, .2, 3}, {'r', .72, .55, .08, .17, 4}}},
        {"paint", {{'r', .2, .3, .6, .65, 1}, {'e', .2, .22, .6, .16, 2}, {'r', .25, .52, .5, .25, 3},
                   {'r', .3, .3, .08, .16, 4}}},
        {"floor", {{'r', 0, 0, 1, 1, 1}, {'r', 0, 0, 1, .05, 3}, {'r', 0, .5, 1, .03, 2},
                   {'r', 0, .95, 1, .05, 4}}},
        {"floortile", {{'r', 0, 0, 1, 1, 1}, {'r', 0, 0, .5, .5, 2}, {'r', .5, .5, .5, .5, 3},
                       {'r', .44, .44, .12, .12, 4}}},
        {"ceiling", {{'r', 0, 0, 1, 1, 1}, {'r', 0, .75, 1, .25, 2}, {'e', .2, .15, .04, .5, 3},
                     {'e', .76, .15, .04, .5, 4}}},
        {"dog", {{'e', .12, .38, .6, .36, 1}, {'e', .58, .12, .36, .36, 1}, {'e', .8, .1, .12, .28, 2},
                 {'r', .2, .66, .08, .3, 3}, {'r', .56, .66, .08, .3, 3}, {'r', .02, .36, .14, .07, 4},
                 {'e', .88, .3, .08, .08, 4}}},
        {"cat", {{'e', .15, .45, .55, .34, 1}, {'e', .55, .2, .36, .34, 1}, {'t', .56, .06, .13, .18, 2},
                 {'t', .77, .06, .13, .18, 2}, {'r', .03, .28, .06, .38, 3}, {'r', .25, .72, .07, .24, 3},
                 {'r', .55, .72, .07, .24, 3}, {'e', .7, .3, .07, .07, 4}}},
        {"fish", {{'e', .05, .08, .9, .88, 4}, {'e', .3, .36, .42, .3, 1}, {'t', .44, .24, .16, .14, 3},
                  {'d', .12, .38, .22, .26, 2}, {'e', .62, .44, .06, .07, 3}}},
        {"car", {{'o', .02, .36, .96, .34, 1}, {'o', .2, .12, .55, .3, 1}, {'r', .27, .18, .19, .18, 2},
                 {'r', .5, .18, .19, .18, 2}, {'e', .1, .56, .24, .34, 3}, {'e', .66, .56, .24, .34, 3},
                 {'e', .18, .66, .08, .14, 4}, {'e', .74, .66, .08, .14, 4}}},
        {"bike", {{'e', .02, .45, .38, .52, 3}, {'e', .6, .45, .38, .52, 3}, {'e', .1, .56, .22, .3, 0},
                  {'e', .68, .56, .22, .3, 0}, {'r', .2, .56, .6, .07, 1}, {'r', .28, .36, .18, .07, 2},
                  {'r', .72, .22, .06, .36, 4}}},
        {"book", {{'r', .15, .05, .7, .9, 1}, {'r', .15, .05, .12, .9, 2}, {'r', .8, .08, .05, .84, 3},
                  {'r', .4, .3, .3, .12, 4}}},
        {"ring", {{'e', .15, .3, .7, .66, 1}, {'e', .28, .43, .44, .4, 0}, {'d', .33, .02, .34, .32, 2},
                  {'e', .42, .08, .1, .1, 3}, {'r', .45, .9, .1, .05, 4}}},
        {"food", {{'e', 0, .55, 1, .4, 4}, {'e', .15, .25, .7, .5, 1}, {'e', .28, .34, .2, .14, 2},
                  {'e', .55, .3, .16, .16, 3}}},
        {"house", {{'t', .05, .04, .9, .42, 2}, {'r', .15, .45, .7, .5, 1}, {'r', .42, .65, .16, .3, 3},
                   {'r', .22, .55, .14, .14, 4}, {'r', .64, .55, .14, .14, 4}}},
        {"cross", {{'o', .05, .05, .9, .9, 4}, {'r', .38, .14, .24, .72, 1}, {'r', .14, .38, .72, .24, 1},
                   {'e', .43, .43, .14, .14, 2}, {'r', .1, .08, .8, .04, 3}}},
        {"badge", {{'e', .08, .08, .84, .84, 1}, {'t', .28, .18, .44, .38, 2}, {'v', .28, .42, .44, .38, 2},
                   {'e', .42, .42, .16, .16, 3}, {'r', .3, .86, .4, .08, 4}}},
        {"spa", {{'e', .2, .36, .6, .58, 1}, {'t', .3, .04, .4, .5, 1}, {'e', .34, .52, .12, .16, 2},
                 {'e', .6, .1, .32, .16, 3}, {'r', .25, .92, .5, .05, 4}}},
        {"ball", {{'e', .1, .1, .8, .8, 1}, {'r', .1, .46, .8, .08, 2}, {'r', .46, .1, .08, .8, 3},
                  {'e', .25, .2, .15, .12, 4}}},
        {"cup", {{'r', .2, .3, .5, .55, 1}, {'e', .58, .4, .3, .3, 2}, {'e', .65, .48, .16, .14, 0},
                 {'r', .3, .05, .06, .2, 3}, {'r', .5, .08, .06, .18, 3}, {'e', .05, .82, .9, .14, 4}}},
        {"wheel", {{'t', .3, .5, .4, .48, 4}, {'e', .05, .02, .9, .9, 1}, {'e', .15, .12, .7, .7, 0},
                   {'r', .47, .08, .06, .8, 2}, {'r', .1, .44, .8, .06, 2}, {'e', .4, .37, .2, .2, 3}}},
        {"train", {{'o', .05, .2, .9, .55, 1}, {'r', .15, .3, .2, .2, 2}, {'r', .45, .3, .2, .2, 2},
                   {'e', .12, .68, .2, .26, 3}, {'e', .6, .68, .2, .26, 3}, {'e', .8, .36, .1, .1, 4}}},
        {"ship", {{'o', .05, .5, .9, .3, 1}, {'r', .25, .3, .45, .2, 2}, {'r', .55, .1, .12, .2, 3},
                  {'r', 0, .86, 1, .08, 4}}},
        {"plane", {{'o', .05, .4, .9, .18, 1}, {'d', .3, .1, .2, .8, 2}, {'r', .05, .2, .1, .24, 3},
                   {'r', .72, .43, .12, .06, 4}}},
        {"rocket", {{'o', .35, .2, .3, .6, 1}, {'t', .35, .02, .3, .2, 2}, {'t', .18, .58, .17, .32, 3},
                    {'t', .65, .58, .17, .32, 3}, {'e', .43, .34, .14, .12, 4}, {'v', .4, .8, .2, .18, 3}}},
        {"cap", {{'r', .3, .4, .4, .26, 1}, {'d', .05, .12, .9, .38, 2}, {'r', .76, .3, .04, .36, 3},
                 {'e', .46, .26, .08, .06, 4}}},
        {"dumbbell", {{'r', .2, .45, .6, .1, 1}, {'r', .08, .25, .12, .5, 2}, {'r', .8, .25, .12, .5, 2},
                      {'r', .02, .32, .06, .36, 3}, {'r', .92, .32, .06, .36, 3}, {'r', .4, .43, .2, .14, 4}}},
        {"briefcase", {{'r', .35, .15, .3, .18, 2}, {'r', .42, .21, .16, .12, 0}, {'o', .05, .3, .9, .6, 1},
                       {'r', .05, .55, .9, .06, 4}, {'r', .44, .46, .12, .12, 3}}},
        {"trophy", {{'e', .05, .15, .22, .3, 4}, {'e', .73, .15, .22, .3, 4}, {'e', .2, .1, .6, .5, 1},
                    {'r', .2, .08, .6, .25, 1}, {'r', .45, .55, .1, .2, 2}, {'r', .28, .75, .44, .15, 3}}},
        {"chart", {{'r', .05, .05, .9, .9, 4}, {'r', .15, .55, .15, .35, 1}, {'r', .42, .35, .15, .55, 2},
                   {'r', .7, .15, .15, .75, 3}}},
        {"flask", {{'r', .4, .05, .2, .35, 2}, {'t', .12, .3, .76, .66, 1}, {'r', .26, .74, .48, .2, 3},
                   {'e', .45, .78, .1, .1, 4}}},
        {"blocks", {{'r', .1, .4, .4, .5, 1}, {'r', .5, .5, .4, .4, 2}, {'r', .3, .05, .4, .35, 3},
                    {'e', .22, .56, .16, .16, 4}}},
        {"tag", {{'o', .05, .25, .9, .5, 1}, {'e', .12, .42, .1, .16, 0}, {'r', .3, .4, .5, .06, 2},
                 {'r', .3, .55, .35, .06, 3}, {'r', .86, .25, .09, .5, 4}}},
        {"star", {{'t', .1, .04, .8, .64, 1}, {'v', .1, .3, .8, .64, 1}, {'e', .38, .38, .24, .24, 2},
                  {'e', .46, .1, .08, .1, 3}, {'e', .46, .8, .08, .1, 4}}},
        {"coin", {{'e', .1, .2, .7, .7, 1}, {'e', .22, .32, .46, .46, 2}, {'r', .41, .4, .08, .3, 3},
                  {'v', .7, .02, .26, .24, 4}}},
        {"bag", {{'e', .3, .05, .4, .3, 2}, {'e', .38, .12, .24, .2, 0}, {'o', .1, .25, .8, .7, 1},
                 {'r', .1, .45, .8, .08, 3}, {'e', .44, .6, .12, .12, 4}}},
        {"bed", {{'r', .02, .5, .96, .26, 1}, {'r', .02, .25, .12, .65, 2}, {'o', .16, .38, .26, .16, 3},
                 {'r', .45, .42, .53, .1, 4}}},
        {"shirt", {{'r', .25, .18, .5, .78, 1}, {'r', .02, .18, .25, .3, 2}, {'r', .73, .18, .25, .3, 2},
                   {'e', .38, .1, .24, .16, 0}, {'r', .4, .2, .2, .06, 3}, {'r', .48, .4, .04, .45, 4}}},
        {"pants", {{'r', .2, .05, .6, .14, 2}, {'r', .2, .15, .28, .8, 1}, {'r', .52, .15, .28, .8, 1},
                   {'r', .47, .15, .06, .28, 3}, {'r', .2, .9, .28, .05, 4}, {'r', .52, .9, .28, .05, 4}}},
        {"shoes", {{'o', .05, .45, .9, .35, 1}, {'o', .05, .25, .5, .35, 1}, {'r', .05, .78, .9, .1, 2},
                   {'r', .2, .35, .2, .06, 3}, {'e', .7, .5, .2, .2, 4}}},
        {"dress", {{'r', .3, .05, .4, .35, 1}, {'t', .1, .3, .8, .66, 1}, {'r', .3, .36, .4, .06, 2},
                   {'r', .12, .9, .76, .05, 3}, {'e', .42, .04, .16, .1, 4}}},
        {"swatch", {{'r', 0, 0, .5, .5, 1}, {'r', .5, 0, .5, .5, 2}, {'r', 0, .5, .5, .5, 3},
                    {'r', .5, .5, .5, .5, 4}}},
        // The pieces worn on the avatar skeleton. Tops are drawn over the
        // body's picture (60 x 140, the neck above 0.16 of a torso piece),
        // bottoms from its hips down, sleeves over an arm that tapers from
        // the shoulder to the wrist. Region 1 takes a garment's main colour,
        // 2 its trim, 3 its accent and 4 its small details.
        {"torso", {{'o', .1, .16, .8, .84, 1}, {'e', .06, .14, .88, .3, 1}, {'v', .3, .13, .2, .14, 2},
                   {'v', .5, .13, .2, .14, 2}, {'r', .485, .27, .03, .66, 4}, {'r', .6, .36, .14, .1, 3},
                   {'r', .1, .92, .8, .08, 3}}},
        {"tee", {{'o', .1, .16, .8, .84, 1}, {'e', .06, .14, .88, .3, 1}, {'e', .33, .1, .34, .16, 2},
                 {'e', .38, .09, .24, .12, 0}, {'r', .1, .46, .8, .1, 3}, {'r', .1, .6, .8, .04, 4}}},
        {"jacket", {{'o', .1, .16, .8, .84, 1}, {'e', .06, .14, .88, .3, 1}, {'v', .33, .13, .34, .5, 3},
                    {'r', .47, .17, .06, .3, 2}, {'d', .44, .42, .12, .12, 2}, {'e', .45, .7, .1, .07, 4},
                    {'e', .45, .82, .1, .07, 4}, {'r', .68, .36, .1, .04, 4}}},
        {"tux", {{'o', .1, .16, .8, .84, 1}, {'e', .06, .14, .88, .3, 1}, {'v', .3, .13, .4, .66, 3},
                 {'e', .37, .16, .12, .08, 2}, {'e', .51, .16, .12, .08, 2}, {'e', .47, .17, .06, .06, 4},
                 {'e', .48, .34, .04, .04, 4}, {'e', .48, .46, .04, .04, 4}, {'r', .1, .8, .8, .08, 2}}},
        {"blouse", {{'o', .12, .16, .76, .84, 1}, {'e', .08, .14, .84, .3, 1}, {'e', .3, .11, .4, .16, 2},
                    {'e', .38, .09, .24, .12, 0}, {'e', .48, .34, .04, .04, 4}, {'e', .48, .48, .04, .04, 4},
                    {'e', .48, .62, .04, .04, 4}, {'r', .12, .9, .76, .1, 3}}},
        {"blazer", {{'o', .12, .16, .76, .84, 1}, {'e', .08, .14, .84, .3, 1}, {'v', .34, .13, .32, .46, 3},
                    {'e', .42, .3, .16, .08, 2}, {'e', .45, .66, .1, .07, 4}, {'e', .45, .78, .1, .07, 4},
                    {'r', .12, .92, .76, .08, 2}}},
        {"bodice", {{'o', .12, .18, .76, .82, 1}, {'e', .1, .16, .8, .26, 1}, {'e', .32, .1, .36, .18, 0},
                    {'r', .12, .62, .76, .1, 2}, {'d', .42, .6, .16, .14, 3}, {'r', .12, .2, .76, .04, 4}}},
        {"gown", {{'r', .08, 0, .84, .5, 1}, {'t', 0, .3, 1, .7, 1}, {'r', .08, .42, .84, .06, 2},
                  {'r', .05, .94, .9, .06, 3}, {'e', .36, -.05, .28, .12, 4}}},
        {"legs", {{'o', .08, 0, .84, .36, 1}, {'r', .1, .2, .38, .8, 1}, {'r', .52, .2, .38, .8, 1},
                  {'r', .08, 0, .84, .1, 2}, {'r', .47, .1, .06, .2, 3}, {'r', .1, .93, .38, .07, 4},
                  {'r', .52, .93, .38, .07, 4}}},
        {"slacks", {{'o', .08, 0, .84, .36, 1}, {'r', .1, .2, .38, .8, 1}, {'r', .52, .2, .38, .8, 1},
                    {'r', .08, 0, .84, .1, 2}, {'r', .28, .32, .02, .68, 3}, {'r', .7, .32, .02, .68, 3},
                    {'r', .43, .01, .14, .08, 4}}},
        {"stripe", {{'o', .08, 0, .84, .36, 1}, {'r', .1, .2, .38, .8, 1}, {'r', .52, .2, .38, .8, 1},
                    {'r', .08, 0, .84, .1, 2}, {'r', .1, .26, .04, .74, 2}, {'r', .86, .26, .04, .74, 2},
                    {'r', .47, .1, .06, .2, 3}, {'r', .43, .01, .14, .08, 4}}},
        {"shorts", {{'o', .08, 0, .84, .36, 1}, {'r', .1, .2, .38, .4, 1}, {'r', .52, .2, .38, .4, 1},
                    {'r', .08, 0, .84, .1, 2}, {'r', .14, .14, .14, .12, 3}, {'r', .72, .14, .14, .12, 3},
                    {'r', .1, .54, .38, .06, 4}, {'r', .52, .54, .38, .06, 4}}},
        {"skirt", {{'z', .04, 0, .92, .64, 1}, {'r', .12, 0, .76, .1, 2}, {'r', .04, .58, .92, .06, 3},
                   {'e', .44, .02, .12, .06, 4}}},
        {"longskirt", {{'z', .02, 0, .96, .96, 1}, {'r', .14, 0, .72, .1, 2}, {'r', .02, .9, .96, .06, 3},
                       {'d', .42, .0, .16, .12, 4}}},
        {"sleeve", {{'o', .12, 0, .76, 1, 1}, {'r', .12, .82, .76, .18, 2}, {'r', .3, .3, .4, .1, 3},
                    {'r', .12, 0, .76, .06, 4}}},
        {"sleeveshort", {{'o', .1, 0, .8, 1, 1}, {'r', .1, .76, .8, .24, 2}, {'r', .3, .36, .4, .14, 3},
                         {'r', .1, 0, .8, .1, 4}}},
        {"sleevelong", {{'o', .18, 0, .7, 1, 1}, {'r', .18, .46, .7, .04, 2}, {'r', .18, .88, .7, .12, 3},
                        {'e', .42, .9, .16, .06, 4}}},
        {"shoe", {{'o', 0, .15, 1, .65, 1}, {'r', 0, .75, 1, .25, 2}, {'r', .15, .3, .35, .2, 3},
                  {'e', .65, .3, .3, .4, 4}}},
        {"sneaker", {{'o', 0, .1, 1, .7, 1}, {'r', 0, .68, 1, .32, 2}, {'r', .2, .22, .4, .14, 3},
                     {'r', .5, .44, .4, .12, 4}}},
        {"oxford", {{'o', 0, .28, 1, .54, 1}, {'r', 0, .8, 1, .2, 2}, {'r', .2, .36, .24, .14, 3},
                    {'e', .55, .32, .3, .2, 4}}},
        {"pump", {{'o', .06, .36, .88, .46, 1}, {'r', .06, .82, .88, .18, 2}, {'e', .3, .3, .4, .26, 3},
                  {'e', .38, .4, .24, .16, 4}}},
    };
    // clang-format on
    return table;
}

bool inside(const Step &s, double u, double v, int width, int height) {
    const double x = (u - s.x) / s.w, y = (v - s.y) / s.h; // 0..1 inside the step's box
    if (x < 0 || y < 0 || x >= 1 || y >= 1) return false;
    switch (s.kind) {
    case 'e':
        return (x - .5) * (x - .5) + (y - .5) * (y - .5) <= .25;
    case 't':
        return std::abs(x - .5) <= y / 2;
    case 'v':
        return std::abs(x - .5) <= (1 - y) / 2;
    case 'z':
        return std::abs(x - .5) <= .25 + y / 4;
    case 'd':
        return std::abs(x - .5) + std::abs(y - .5) <= .5;
    case 'o': {
        // Corners of a quarter of the shorter side, in pixels.
        const double pw = s.w * width, ph = s.h * height, r = std::min(pw, ph) / 4;
        const double px = x * pw, py = y * ph;
        const double cx = std::clamp(px, r, pw - r), cy = std::clamp(py, r, ph - r);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    }
    default:
        return true;
    }
}

// The region (0 empty, 1..4) of every pixel, row by row.
std::vector<uint8_t> regions(const std::vector<Step> &steps, int width, int height) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = (x + .5) / width, v = (y + .5) / height;
            for (const Step &s : steps)
                if (inside(s, u, v, width, height))
                    out[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(s.region);
        }
    return out;
}

// Whether a pixel of a region borders another region or the edge.
bool border(const std::vector<uint8_t> &map, int width, int height, int x, int y) {
    const uint8_t own = map[static_cast<size_t>(y) * width + x];
    if (!own) return false;
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (int k = 0; k < 4; ++k) {
        const int nx = x + dx[k], ny = y + dy[k];
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) return true;
        if (map[static_cast<size_t>(ny) * width + nx] != own) return true;
    }
    return false;
}

// The recolour convention: opaque black is empty; region k weighs colour
// k - 1 alone (red, green, blue, then 255 - alpha), shaded a little
// towards the bottom.
Canvas maskPicture(const std::vector<uint8_t> &map, int width, int height) {
    Canvas c(width, height, {0, 0, 0, 255});
    for (int y = 0; y < height; ++y) {
        const auto weight = static_cast<uint8_t>(255 - 60 * y / std::max(1, height - 1));
        for (int x = 0; x < width; ++x) {
            Colour p{0, 0, 0, 255};
            switch (map[static_cast<size_t>(y) * width + x]) {
            case 1:
                p.r = weight;
                break;
            case 2:
                p.g = weight;
                break;
            case 3:
                p.b = weight;
                break;
            case 4:
                p.a = static_cast<uint8_t>(255 - weight);
                break;
            default:
                break;
            }
            c.set(x, y, p);
        }
    }
    return c;
}

// The outline of the shape's parts, drawn over the coloured mask.
Canvas detailPicture(const std::vector<uint8_t> &map, int width, int height) {
    Canvas c(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (border(map, width, height, x, y)) c.set(x, y, {20, 20, 30, 150});
    return c;
}

// A picture of its own: the parts in shades of the colour, outlined.
Canvas colouredPicture(const std::vector<uint8_t> &map, int width, int height, Colour colour) {
    const Colour black{0, 0, 0, 255}, white{255, 255, 255, 255};
    const Colour shades[5] = {
        {}, colour, mix(colour, black, 64), mix(colour, white, 80), mix(colour, black, 128)};
    Canvas c(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t region = map[static_cast<size_t>(y) * width + x];
            if (!region) continue;
            c.set(x, y, border(map, width, height, x, y) ? mix(shades[region], black, 150) : shades[region]);
        }
    return c;
}

bool isTemplate(const std::string &shape) {
    return shape.size() > 4 && shape.compare(shape.size() - 4, 4, ".svg") == 0;
}

std::string hex(Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// A template's four part colours ({{c1}} .. {{c4}}) and its outline colour
// ({{ink}}) for each way it is drawn.
struct TemplateLook {
    std::string parts[4];
    std::string ink;
};

bool renderTemplate(const std::string &folder, const std::string &shape, int width, int height,
                    const std::map<std::string, std::string> &own, const TemplateLook &look, int variant,
                    Canvas &out, std::string &error) {
    std::map<std::string, std::string> params = own;
    for (int k = 0; k < 4; ++k)
        params["c" + std::to_string(k + 1)] = look.parts[k];
    params["ink"] = look.ink;
    params["variant"] = std::to_string(variant);
    params["W"] = std::to_string(width);
    params["H"] = std::to_string(height);
    std::string svg;
    return fillTemplate(folder, shape, params, svg, error) && renderSvg(svg, out, error);
}

// A template drawn with its parts pure red, green, blue and white and no
// outline, turned into the recolour convention: opaque black is empty, red,
// green and blue weigh colours 0 to 2 and the white part colour 3 (through
// 255 - alpha), shaded a little towards the bottom like the drawn shapes.
Canvas templateMask(const Canvas &drawn) {
    const int width = drawn.width(), height = drawn.height();
    Canvas c(width, height, {0, 0, 0, 255});
    for (int y = 0; y < height; ++y) {
        const int weight = 255 - 60 * y / std::max(1, height - 1);
        for (int x = 0; x < width; ++x) {
            const Colour p = drawn.get(x, y);
            const int white = std::min({p.r, p.g, p.b});
            auto part = [&](int value) { return static_cast<uint8_t>(value * p.a / 255 * weight / 255); };
            c.set(x, y,
                  {part(p.r - white), part(p.g - white), part(p.b - white),
                   static_cast<uint8_t>(255 - white * p.a / 255 * weight / 255)});
        }
    }
    return c;
}

// A template drawn with white parts and ink outlines, kept as the outlines
// alone: the darker a pixel, the more of the ink it holds.
Canvas templateDetail(const Canvas &drawn, Colour ink) {
    const int width = drawn.width(), height = drawn.height();
    const int inkLight = (ink.r + ink.g + ink.b) / 3;
    Canvas c(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Colour p = drawn.get(x, y);
            const int dark = std::clamp((255 - (p.r + p.g + p.b) / 3) * 255 / std::max(1, 255 - inkLight), 0, 255);
            const int alpha = dark * p.a / 255;
            if (alpha) c.set(x, y, {ink.r, ink.g, ink.b, static_cast<uint8_t>(alpha)});
        }
    return c;
}

std::string lower(std::string text) {
    for (char &ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

std::string upper(std::string text) {
    for (char &ch : text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

// Where each asset of the sources stands: the end of its opening tag, and
// whether it already has sprites or a palette (with the palette's text).
struct SourceAsset {
    size_t openEnd = 0;
    bool sprites = false;
    std::string palette;
};

std::map<std::string, SourceAsset> scanAssets(const std::string &body) {
    std::map<std::string, SourceAsset> found;
    const std::string open = "<asset name=\"";
    for (size_t at = body.find(open); at != std::string::npos; at = body.find(open, at + 1)) {
        const size_t nameStart = at + open.size();
        const size_t nameEnd = body.find('"', nameStart);
        const size_t tagEnd = nameEnd == std::string::npos ? nameEnd : body.find('>', nameEnd);
        const size_t close = tagEnd == std::string::npos ? tagEnd : body.find("</asset>", tagEnd);
        if (close == std::string::npos || body[tagEnd - 1] == '/') continue;
        SourceAsset asset;
        asset.openEnd = tagEnd + 1;
        const std::string inner = body.substr(asset.openEnd, close - asset.openEnd);
        asset.sprites = inner.find("<sprites") != std::string::npos;
        const size_t paletteAt = inner.find("<palette");
        const size_t paletteEnd = inner.find("</palette>");
        if (paletteAt != std::string::npos && paletteEnd != std::string::npos && paletteEnd > paletteAt)
            asset.palette = inner.substr(paletteAt, paletteEnd + 10 - paletteAt);
        found[body.substr(nameStart, nameEnd - nameStart)] = asset;
    }
    return found;
}

} // namespace

std::vector<Record> parseRecords(const std::string &table) {
    std::vector<Record> records;
    size_t at = 0;
    while (at < table.size()) {
        size_t end = table.find('\n', at);
        if (end == std::string::npos) end = table.size();
        std::string row = table.substr(at, end - at);
        at = end + 1;
        row = row.substr(0, row.find('#'));
        if (!row.empty() && row.back() == '\r') row.pop_back();
        const size_t tab = row.find('\t');
        if (tab == std::string::npos || tab == 0) continue;
        const size_t idEnd = row.find('\t', tab + 1);
        const std::string id =
            row.substr(tab + 1, idEnd == std::string::npos ? std::string::npos : idEnd - tab - 1);
        if (!id.empty()) records.push_back({lower(row.substr(0, tab)), id});
    }
    return records;
}

bool ItemArt::knownShape(const std::string &shape) {
    return shapes().count(shape) > 0 || isTemplate(shape);
}

bool ItemArt::line(const std::vector<std::string> &w) {
    // KIND KEY [PIECE] SHAPE W H [#colour] [NAME=VALUE ...]
    auto look = [&](size_t at, Look &out) {
        if (w.size() < at + 3 || !knownShape(w[at])) return false;
        char *end = nullptr;
        const long width = std::strtol(w[at + 1].c_str(), &end, 10);
        if (*end) return false;
        const long height = std::strtol(w[at + 2].c_str(), &end, 10);
        if (*end || width <= 0 || height <= 0 || width > 2048 || height > 2048) return false;
        out.shape = w[at];
        out.width = static_cast<int>(width);
        out.height = static_cast<int>(height);
        out.colour = {120, 120, 140, 255};
        size_t next = at + 3;
        if (next < w.size() && !w[next].empty() && w[next][0] == '#' && !parseColour(w[next++], out.colour))
            return false;
        // The parameters of a template; a drawn shape takes none.
        for (; next < w.size(); ++next) {
            const size_t eq = w[next].find('=');
            if (!isTemplate(out.shape) || eq == std::string::npos || eq == 0) return false;
            out.params[w[next].substr(0, eq)] = w[next].substr(eq + 1);
        }
        return true;
    };
    Look found;
    const std::string &kind = w[0];
    if (kind == "type" && w.size() > 1 && look(2, found)) {
        if (w[1] == "*") {
            fallback_ = found;
            hasFallback_ = true;
        } else {
            byType_[lower(w[1])] = found;
        }
    } else if (kind == "record" && w.size() > 1 && look(2, found)) {
        byRecord_[w[1]] = found;
    } else if (kind == "icon" && w.size() > 1 && look(2, found)) {
        icons_.emplace_back(w[1], found);
    } else if (kind == "maskicon" && w.size() > 1 && look(2, found)) {
        maskIcons_.emplace_back(w[1], found);
    } else if (kind == "worn" && w.size() > 2 && look(3, found)) {
        worn_[lower(w[1])].push_back({w[2], found});
    } else if (kind == "wornrecord" && w.size() > 2 && look(3, found)) {
        wornByRecord_[upper(w[1])].push_back({w[2], found});
    } else if (kind == "companion" && w.size() > 2 && look(3, found)) {
        companions_[lower(w[1])].push_back({w[2], found});
    } else if (kind == "bodies" && w.size() > 1) {
        bodyTypes_.assign(w.begin() + 1, w.end());
        for (std::string &type : bodyTypes_)
            type = lower(type);
    } else {
        return false;
    }
    return true;
}

std::string ItemArt::build(const std::vector<Record> &records, const std::string &assetsBody,
                           const Emit &emit, const Fail &fail) {
    const std::map<std::string, SourceAsset> sources = scanAssets(assetsBody);
    std::set<std::string> drawn;                // shared pictures already emitted
    std::set<std::string> named;                // assets already made here
    std::map<std::string, std::string> sprites; // asset -> its sprites (and palette) element text
    std::vector<std::string> order;
    std::map<std::string, int> seenOfType;

    auto add = [&](const std::string &name, const std::string &text) {
        if (!named.insert(name).second) return fail("art/items.txt", "asset '" + name + "' is drawn twice");
        sprites[name] = text;
        order.push_back(name);
    };
    const Colour ink{0x2b, 0x2d, 0x42, 255};
    // A template's name without its folder and ".svg", and a short hash of
    // its parameters when it has any, so that two uses of it differ.
    auto shapeKey = [](const Look &look) {
        if (!isTemplate(look.shape)) return look.shape;
        std::string key = look.shape.substr(0, look.shape.size() - 4);
        key = key.substr(key.rfind('/') + 1);
        if (!look.params.empty()) {
            std::string all;
            for (const auto &[name, value] : look.params)
                all += name + "=" + value + "\n";
            char tag[16];
            std::snprintf(tag, sizeof tag, "_%08x", static_cast<unsigned>(fnv64(all) & 0xffffffffu));
            key += tag;
        }
        return key;
    };
    auto drawTemplate = [&](const std::string &name, const Look &look, const TemplateLook &colours, int variant,
                            Canvas &out) {
        std::string error;
        if (renderTemplate(svgFolder_, look.shape, look.width, look.height, look.params, colours, variant, out,
                           error))
            return true;
        fail("art/items.txt", name + ": " + error);
        return false;
    };
    auto asMask = [&](const std::string &name, const Look &look, const std::string &palette) {
        const std::string key = shapeKey(look) + "_" + std::to_string(look.width) + "x" + std::to_string(look.height);
        const std::string mask = "images/masks/items/" + key + ".png";
        const std::string detail = "images/items/" + key + "_detail.png";
        if (drawn.insert(key).second) {
            if (isTemplate(look.shape)) {
                Canvas parts(look.width, look.height), lines(look.width, look.height);
                if (!drawTemplate(name, look, {{"#ff0000", "#00ff00", "#0000ff", "#ffffff"}, "none"}, 0, parts) ||
                    !drawTemplate(name, look, {{"#ffffff", "#ffffff", "#ffffff", "#ffffff"}, hex(ink)}, 0, lines))
                    return;
                emit(mask, templateMask(parts));
                emit(detail, templateDetail(lines, ink));
            } else {
                const auto map = regions(shapes().at(look.shape), look.width, look.height);
                emit(mask, maskPicture(map, look.width, look.height));
                emit(detail, detailPicture(map, look.width, look.height));
            }
        }
        add(name, "<sprites><spritecolor name=\"base\"><file minAlpha=\"1\">" + mask +
                      "</file></spritecolor><sprite name=\"detail\"><file>" + detail +
                      "</file></sprite></sprites>" + palette);
    };
    auto asPicture = [&](const std::string &name, const Look &look, int shade) {
        const std::string file = "images/items/" + lower(name) + ".png";
        const Colour colour = mix(look.colour, {255, 255, 255, 255}, (shade % 4) * 36);
        if (isTemplate(look.shape)) {
            const Colour black{0, 0, 0, 255}, white{255, 255, 255, 255};
            Canvas picture(look.width, look.height);
            if (!drawTemplate(name, look,
                              {{hex(colour), hex(mix(colour, black, 64)), hex(mix(colour, white, 80)),
                                hex(mix(colour, black, 128))},
                               hex(ink)},
                              shade % 4, picture))
                return;
            emit(file, picture);
        } else {
            const auto map = regions(shapes().at(look.shape), look.width, look.height);
            emit(file, colouredPicture(map, look.width, look.height, colour));
        }
        add(name,
            "<sprites><sprite name=\"detail\"><file minAlpha=\"1\">" + file + "</file></sprite></sprites>");
    };
    auto paletteOf = [&](const std::string &id) -> std::string {
        auto found = sources.find(id);
        return found == sources.end() ? std::string() : found->second.palette;
    };

    // A record named as the companion of another of its type (a floor's
    // card picture has a record of its own for its price and texts) is
    // drawn with that record, in its colours.
    std::set<std::string> ids;
    for (const Record &record : records)
        ids.insert(upper(record.id));
    auto isCompanion = [&](const Record &record) {
        auto extra = companions_.find(record.type);
        if (extra == companions_.end()) return false;
        for (const Companion &companion : extra->second) {
            const std::string &suffix = companion.suffix;
            if (record.id.size() > suffix.size() &&
                record.id.compare(record.id.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                ids.count(record.id.substr(0, record.id.size() - suffix.size())))
                return true;
        }
        return false;
    };

    std::vector<std::string> bodies;
    for (const Record &record : records)
        if (std::find(bodyTypes_.begin(), bodyTypes_.end(), record.type) != bodyTypes_.end())
            bodies.push_back(upper(record.id));

    // The game keeps record ids in upper case and looks their pictures up so;
    // a record the table writes otherwise is also found as written (other
    // records name it that way, as a job names its building).
    for (const Record &written : records) {
        const Record record{written.type, upper(written.id)};
        auto source = sources.find(record.id);
        if (source != sources.end() && source->second.sprites) continue;
        if (isCompanion(record)) continue;
        const Look *look = nullptr;
        if (auto one = byRecord_.find(record.id); one != byRecord_.end())
            look = &one->second;
        else if (auto type = byType_.find(record.type); type != byType_.end())
            look = &type->second;
        else if (hasFallback_)
            look = &fallback_;
        if (!look) continue;
        const std::string palette = paletteOf(record.id);
        if (!palette.empty())
            asMask(record.id, *look, "");
        else
            asPicture(record.id, *look, seenOfType[record.type]++);
        if (written.id != record.id && !sources.count(written.id) && !named.count(written.id))
            add(written.id, sprites[record.id]);
        // A garment with pieces of its own is worn in them; the others wear
        // their type's.
        const std::vector<Worn> *pieces = nullptr;
        if (auto own = wornByRecord_.find(record.id); own != wornByRecord_.end())
            pieces = &own->second;
        else if (auto ofType = worn_.find(record.type); ofType != worn_.end())
            pieces = &ofType->second;
        if (pieces)
            for (const Worn &piece : *pieces) {
                if (piece.piece == "BODY") {
                    for (const std::string &body : bodies)
                        asMask(record.id + "_" + body, piece.look, "");
                } else {
                    asMask(record.id + "_" + piece.piece, piece.look, "");
                }
            }
        if (auto extra = companions_.find(record.type); extra != companions_.end())
            for (const Companion &companion : extra->second) {
                // The companion is coloured like its record, so it takes the
                // record's palette along.
                if (!palette.empty())
                    asMask(record.id + companion.suffix, companion.look, palette);
                else
                    asPicture(record.id + companion.suffix, companion.look, 0);
            }
    }
    // An icon that a record of the same name already pictures stays as drawn.
    for (const auto &[name, look] : icons_)
        if (!named.count(name)) asPicture(name, look, 0);
    for (const auto &[name, look] : maskIcons_)
        if (!named.count(name)) asMask(name, look, "");

    // Sprites go into the sources' asset of the same name (keeping its
    // palette), or into a new asset at the end.
    std::vector<std::pair<size_t, std::string>> inserts;
    std::string appended;
    for (const std::string &name : order) {
        auto source = sources.find(name);
        if (source != sources.end() && !source->second.sprites)
            inserts.emplace_back(source->second.openEnd, sprites[name]);
        else if (source == sources.end())
            appended += "<asset name=\"" + name + "\">" + sprites[name] + "</asset>\n";
    }
    std::sort(inserts.begin(), inserts.end());
    std::string out;
    size_t at = 0;
    for (const auto &[where, text] : inserts) {
        out += assetsBody.substr(at, where - at) + text;
        at = where;
    }
    out += assetsBody.substr(at);
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out + appended;
}

} // namespace contentgen
