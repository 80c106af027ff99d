// Every committed input of the engine's fuzz targets, replayed through the
// entry points the targets call, so the ordinary and sanitizer test builds
// keep each fixed fault fixed.
#include <gtest/gtest.h>

#include "tests/fuzz/FuzzEntries.h"
#include "tests/fuzz/FuzzInputs.h"

namespace {

using fuzzentry::Target;

class EngineFuzzInputsTest : public fuzzentry::CommittedInputsTest {};

TEST_P(EngineFuzzInputsTest, EveryCorpusAndRegressionInputPasses) { replayAll(); }

INSTANTIATE_TEST_SUITE_P(Readers, EngineFuzzInputsTest,
                         ::testing::Values(Target{"string_table", fuzzentry::stringTable},
                                           Target{"zip_archive", fuzzentry::zipArchive},
                                           Target{"tar_archive", fuzzentry::tarArchive},
                                           Target{"image_png", fuzzentry::pngImage},
                                           Target{"image_jpeg", fuzzentry::jpegImage},
                                           Target{"image_tga", fuzzentry::tgaImage},
                                           Target{"image_gif", fuzzentry::gifImage},
                                           Target{"image_bmp", fuzzentry::bmpImage},
                                           Target{"sound_sample", fuzzentry::soundSample},
                                           Target{"sound_stream", fuzzentry::soundStream},
                                           Target{"theora_movie", fuzzentry::theoraMovie},
                                           Target{"truetype_face", fuzzentry::trueTypeFace}),
                         fuzzentry::targetName);

} // namespace
