// KImageHandlerJpg: JPEG decoding and encoding.
//
// Both directions work over memory with source and destination managers of
// their own. Library errors jump back to a recovery point in the operation,
// so a damaged image or a failed encoding is a failed call, never the end of
// the process; the library's messages reach the log, once per image. A source that runs dry supplies
// end-of-image markers, so a truncated file decodes what it has.
//
// [SECTION] Error manager
// [SECTION] Memory source
// [SECTION] Memory destination
// [SECTION] Decoding
// [SECTION] Encoding
#include "engine/core/KImageHandlerJpg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"

namespace {

// [SECTION] Error manager

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf recovery;
    bool reported;
};

// The library's messages go to the log, never to stderr, and only the first
// of one image: a damaged file can raise the same warning thousands of times.
void outputMessage(j_common_ptr cinfo) {
    auto *errors = reinterpret_cast<ErrorManager *>(cinfo->err);
    if (errors->reported) return;
    errors->reported = true;
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    KMiscTools::logLine("Jpeg: damaged or unusable image: %s", text);
}

void errorExit(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    longjmp(reinterpret_cast<ErrorManager *>(cinfo->err)->recovery, 1);
}

void useErrorManager(ErrorManager &errors) {
    jpeg_std_error(&errors.pub);
    errors.pub.error_exit = errorExit;
    errors.pub.output_message = outputMessage;
    errors.reported = false;
}

// [SECTION] Memory source

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void initSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr cinfo) {
    WARNMS(cinfo, JWRN_JPEG_EOF);
    cinfo->src->next_input_byte = kEndOfImage;
    cinfo->src->bytes_in_buffer = 2;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr *source = cinfo->src;
    while (count > static_cast<long>(source->bytes_in_buffer)) {
        count -= static_cast<long>(source->bytes_in_buffer);
        fillInputBuffer(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

void memorySource(j_decompress_ptr cinfo, jpeg_source_mgr *source, const unsigned char *data, size_t size) {
    source->init_source = initSource;
    source->fill_input_buffer = fillInputBuffer;
    source->skip_input_data = skipInputData;
    source->resync_to_restart = jpeg_resync_to_restart;
    source->term_source = termSource;
    source->next_input_byte = data;
    source->bytes_in_buffer = size;
    cinfo->src = source;
}

// [SECTION] Memory destination

struct MemoryDestination {
    jpeg_destination_mgr pub;
    JOCTET *buffer;
    size_t size;
};

void initDestination(j_compress_ptr cinfo) {
    auto *destination = reinterpret_cast<MemoryDestination *>(cinfo->dest);
    if (!destination->buffer) {
        ERREXIT(cinfo, JERR_BUFFER_SIZE);
    }
    destination->pub.next_output_byte = destination->buffer;
    destination->pub.free_in_buffer = destination->size;
}

boolean emptyOutputBuffer(j_compress_ptr cinfo) {
    ERREXIT(cinfo, JERR_FILE_WRITE);
    return TRUE;
}

void termDestination(j_compress_ptr) {}

void memoryDestination(j_compress_ptr cinfo, JOCTET *buffer, size_t size) {
    if (!buffer) {
        ERREXIT(cinfo, JERR_BUFFER_SIZE);
    }
    if (!cinfo->dest) {
        cinfo->dest = static_cast<jpeg_destination_mgr *>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(MemoryDestination)));
    }
    auto *destination = reinterpret_cast<MemoryDestination *>(cinfo->dest);
    destination->pub.init_destination = initDestination;
    destination->pub.empty_output_buffer = emptyOutputBuffer;
    destination->pub.term_destination = termDestination;
    destination->buffer = buffer;
    destination->size = size;
}

} // namespace

const char *const *KImageHandlerJpg::getExtensions() {
    static const char *const extensions[] = {"jpg", nullptr};
    return extensions;
}

void KImageHandlerJpg::releaseBuffers() {
    std::free(rowBuffer);
    std::free(rowPixels);
    std::free(outputBuffer);
    rowBuffer = nullptr;
    rowPixels = nullptr;
    outputBuffer = nullptr;
}

// [SECTION] Decoding

namespace {

// decode()'s receiver: the rows gathered into one pixel block, which it owns
// until the image takes it.
class WholePicture : public KImageRows {
public:
    ~WholePicture() override { std::free(pixels); }

    bool start(int32_t w, int32_t h, bool isGray, bool) override {
        pixels = KImage::allocatePixels(w, h);
        width = w;
        height = h;
        gray = isGray;
        return pixels != nullptr;
    }
    void row(int32_t y, const uint32_t *rowPixels) override {
        std::memcpy(pixels + size_t(y) * size_t(width), rowPixels, size_t(width) * 4);
    }

    uint32_t *pixels = nullptr;
    int32_t width = 0, height = 0;
    bool gray = false;
};

} // namespace

bool KImageHandlerJpg::decode(const unsigned char *data, size_t size, KImage *image) {
    if (!image) return false;
    WholePicture whole;
    if (!decodeRows(data, size, whole)) return false;
    image->setPixels(whole.pixels, whole.width, whole.height, whole.gray, false);
    whole.pixels = nullptr;
    return true;
}

bool KImageHandlerJpg::decodeRows(const unsigned char *data, size_t size, KImageRows &rows) {
    if (!data && size) return false;

    // The library keeps pointers into these; they live in memory, so they are
    // intact after a jump back.
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    jpeg_source_mgr source;
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&source, 0, sizeof source);
    useErrorManager(errors);
    cinfo.err = &errors.pub;
    if (setjmp(errors.recovery)) {
        jpeg_destroy_decompress(&cinfo);
        releaseBuffers();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    memorySource(&cinfo, &source, data, size);
    jpeg_read_header(&cinfo, TRUE);
    if (uint64_t(cinfo.image_width) * cinfo.image_height * 4 > uint64_t(KImage::kMaxPixelBytes)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);

    if (cinfo.output_components != 1 && cinfo.output_components != 3) {
        KMiscTools::logLine("Jpeg: unsupported number of color components (%d)", cinfo.output_components);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    rowBuffer = static_cast<unsigned char *>(std::malloc(size_t(cinfo.output_width) * cinfo.output_components));
    rowPixels = KImage::allocatePixels(cinfo.output_width, 1);
    const bool gray = cinfo.output_components == 1;
    if (!rowBuffer || !rowPixels ||
        !rows.start(int32_t(cinfo.output_width), int32_t(cinfo.output_height), gray, false)) {
        jpeg_destroy_decompress(&cinfo);
        releaseBuffers();
        return false;
    }

    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION y = cinfo.output_scanline;
        JSAMPROW row = rowBuffer;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            jpeg_destroy_decompress(&cinfo);
            releaseBuffers();
            return false;
        }
        unsigned char *target = reinterpret_cast<unsigned char *>(rowPixels);
        const unsigned char *sample = rowBuffer;
        for (JDIMENSION x = 0; x < cinfo.output_width; x++, target += 4) {
            if (gray) {
                target[0] = target[1] = target[2] = *sample++;
            } else {
                target[0] = sample[0];
                target[1] = sample[1];
                target[2] = sample[2];
                sample += 3;
            }
            target[3] = 255;
        }
        rows.row(int32_t(y), rowPixels);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    releaseBuffers();
    return true;
}

// [SECTION] Encoding

bool KImageHandlerJpg::encode(unsigned char **data, size_t *size, KImage *image, int32_t quality) {
    if (!data || !size || !image || !image->pixels || image->width <= 0 || image->height <= 0) return false;

    const int components = image->isGray ? 1 : 3;
    const size_t capacity = size_t(components) * size_t(image->height) * size_t(image->width) * 2 + 4096;
    outputBuffer = static_cast<unsigned char *>(std::malloc(capacity));
    rowBuffer = static_cast<unsigned char *>(std::malloc(size_t(image->width) * components));
    if (!outputBuffer || !rowBuffer) {
        releaseBuffers();
        return false;
    }

    jpeg_compress_struct cinfo;
    ErrorManager errors;
    std::memset(&cinfo, 0, sizeof cinfo);
    useErrorManager(errors);
    cinfo.err = &errors.pub;
    if (setjmp(errors.recovery)) {
        jpeg_destroy_compress(&cinfo);
        releaseBuffers();
        return false;
    }
    jpeg_create_compress(&cinfo);
    memoryDestination(&cinfo, outputBuffer, capacity);
    cinfo.image_width = static_cast<JDIMENSION>(image->width);
    cinfo.image_height = static_cast<JDIMENSION>(image->height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);

    while (cinfo.next_scanline < cinfo.image_height) {
        const unsigned char *source =
            reinterpret_cast<const unsigned char *>(image->pixels + size_t(cinfo.next_scanline) * image->width);
        unsigned char *out = rowBuffer;
        for (int32_t x = 0; x < image->width; x++, source += 4) {
            if (components == 1) {
                *out++ = source[1];
            } else {
                *out++ = source[0];
                *out++ = source[1];
                *out++ = source[2];
            }
        }
        JSAMPROW row = rowBuffer;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);

    const size_t written = capacity - cinfo.dest->free_in_buffer;
    jpeg_destroy_compress(&cinfo);
    *data = outputBuffer;
    *size = written;
    outputBuffer = nullptr;
    releaseBuffers();
    return true;
}
