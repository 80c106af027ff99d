#include "tools/contentgen/Svg.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/Output.h"

namespace fs = std::filesystem;

namespace contentgen {

namespace {

bool fill(const std::string &folder, const std::string &file, const std::map<std::string, std::string> &params,
          int depth, std::string &out, std::string &error) {
    std::string text;
    if (!readText((fs::path(folder) / file).string(), text)) {
        error = "cannot read " + file;
        return false;
    }
    out.clear();
    size_t at = 0;
    while (true) {
        size_t open = text.find("{{", at);
        if (open == std::string::npos) break;
        size_t close = text.find("}}", open + 2);
        if (close == std::string::npos) {
            error = file + ": unclosed {{";
            return false;
        }
        out.append(text, at, open - at);
        std::string key = text.substr(open + 2, close - open - 2);
        auto found = params.find(key);
        if (found == params.end()) {
            error = file + ": no value for {{" + key + "}}";
            return false;
        }
        if (!found->second.empty() && found->second[0] == '@') {
            if (depth >= 4) {
                error = file + ": parts nested too deep";
                return false;
            }
            std::string part;
            if (!fill(folder, found->second.substr(1), params, depth + 1, part, error)) return false;
            out += part;
        } else {
            out += found->second;
        }
        at = close + 2;
    }
    out.append(text, at, std::string::npos);
    return true;
}

bool isJpeg(const std::string &name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0; }

} // namespace

bool fillTemplate(const std::string &folder, const std::string &file,
                  const std::map<std::string, std::string> &params, std::string &out, std::string &error) {
    return fill(folder, file, params, 0, out, error);
}

bool renderSvg(const std::string &svg, Canvas &canvas, std::string &error) {
    GError *gerror = nullptr;
    RsvgHandle *handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(svg.data()), svg.size(), &gerror);
    if (!handle) {
        error = gerror ? gerror->message : "unreadable SVG";
        if (gerror) g_error_free(gerror);
        return false;
    }
    const int w = canvas.width(), h = canvas.height();
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t *cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    if (!ok) {
        error = gerror ? gerror->message : "cannot render";
        if (gerror) g_error_free(gerror);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (ok) {
        // Cairo keeps premultiplied native-endian ARGB; the canvas is straight RGBA.
        const unsigned char *data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < h; ++y) {
            const auto *row = reinterpret_cast<const uint32_t *>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < w; ++x) {
                uint32_t p = row[x];
                int a = static_cast<int>(p >> 24);
                Colour c{0, 0, 0, static_cast<uint8_t>(a)};
                if (a > 0) {
                    auto un = [a](uint32_t v) { return static_cast<uint8_t>(std::min(255u, (v * 255 + a / 2) / a)); };
                    c.r = un((p >> 16) & 0xFF);
                    c.g = un((p >> 8) & 0xFF);
                    c.b = un(p & 0xFF);
                }
                canvas.set(x, y, c);
            }
        }
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

void renderJobs(std::vector<SvgJob> &jobs, const std::string &cacheFolder, unsigned threads,
                const SvgOverlay &overlay) {
    std::mutex overlayLock;
    auto cacheKey = [&](size_t i) {
        const SvgJob &job = jobs[i];
        char key[64];
        std::snprintf(key, sizeof key, "%016llx-%dx%d.%s",
                      static_cast<unsigned long long>(fnv64(job.source + LIBRSVG_VERSION + "\n" + job.overlay)),
                      job.width, job.height, isJpeg(job.name) ? "jpg" : "png");
        return std::string(key);
    };
    auto make = [&](size_t i) {
        SvgJob &job = jobs[i];
        Canvas canvas(job.width, job.height);
        if (!renderSvg(job.source, canvas, job.error)) return;
        if (!job.overlay.empty() && overlay) {
            std::lock_guard<std::mutex> hold(overlayLock);
            overlay(job, canvas);
        }
        job.encoded = isJpeg(job.name) ? canvas.encodeJpeg(90) : canvas.encodePng();
        if (job.encoded.empty()) job.error = "cannot encode";
    };
    makeCached(jobs.size(), cacheFolder, threads, cacheKey, [&](size_t i) -> Bytes & { return jobs[i].encoded; }, make);
}

} // namespace contentgen
