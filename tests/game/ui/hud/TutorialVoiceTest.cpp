// The tutorial's voice in the staged data: every tip of the tip table has
// its spoken file under the name the pop-up plays, and the file decodes to
// a few seconds of sound that is not silence.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/ui/screens/city/ContentFixture.h"

namespace {

std::vector<std::string> TipIds() {
    std::ifstream file(contenttest::Staged("tutorial.txt"));
    std::vector<std::string> ids;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        std::string number, id;
        if (std::getline(fields, number, '\t') && std::getline(fields, id, '\t') && !id.empty()) ids.push_back(id);
    }
    return ids;
}

TEST(TutorialVoice, EveryTipIsSpokenAndDecodes) {
    const std::vector<std::string> ids = TipIds();
    ASSERT_GT(ids.size(), 10u) << "the staged tip table is missing";
    for (std::string id : ids) {
        std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::tolower(c); });
        const std::string path = contenttest::Staged("sounds/tutorial/" + id + ".ogg");
        OggVorbis_File vf;
        ASSERT_EQ(ov_fopen(path.c_str(), &vf), 0) << path << " is missing or no Ogg Vorbis";
        const vorbis_info *info = ov_info(&vf, -1);
        ASSERT_NE(info, nullptr);
        long frames = 0;
        double energy = 0;
        float **pcm = nullptr;
        int section = 0;
        long got = 0;
        while ((got = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
            for (long i = 0; i < got; ++i) energy += double(pcm[0][i]) * pcm[0][i];
            frames += got;
        }
        EXPECT_EQ(got, 0) << path << " stops with a decoding error";
        const double seconds = double(frames) / info->rate;
        EXPECT_GT(seconds, 0.5) << path;
        EXPECT_GT(std::sqrt(energy / std::max(1L, frames)), 0.01) << path << " is silent";
        ov_clear(&vf);
    }
}

} // namespace
