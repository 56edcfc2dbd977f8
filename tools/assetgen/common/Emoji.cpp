/*
 * Finds an emoji's SVG by its code and renders it into a cairo context; failures come back as an
 * empty path or false, not as exceptions, so the caller can carry on.
 */
#include "common/Emoji.h"

#include <librsvg/rsvg.h>

#include <cstdio>

namespace assetgen {

std::filesystem::path findEmoji(const std::filesystem::path& emojiDir, const std::string& code) {
    std::filesystem::path exact = emojiDir / (code + ".svg");
    if (std::filesystem::exists(exact)) return exact;
    std::string stripped = code;
    // Repeats because a sequence may hold several selectors; each is 5 characters long.
    // "2764-fe0f-200d-1f525" becomes "2764-200d-1f525".
    for (size_t at; (at = stripped.find("-fe0f")) != std::string::npos;) stripped.erase(at, 5);
    std::filesystem::path loose = emojiDir / (stripped + ".svg");
    if (std::filesystem::exists(loose)) return loose;
    return {};
}

bool drawSvg(cairo_t* cr, const std::filesystem::path& svg, double x, double y, double size) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &error);
    if (!handle) {
        std::fprintf(stderr, "assetgen: warning: cannot read %s: %s\n", svg.c_str(),
                     error ? error->message : "unknown error");
        if (error) g_error_free(error);
        return false;
    }
    // librsvg scales the document to fit this square and keeps its proportions.
    RsvgRectangle viewport{x, y, size, size};
    bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (!drawn) {
        std::fprintf(stderr, "assetgen: warning: cannot draw %s: %s\n", svg.c_str(),
                     error ? error->message : "unknown error");
        if (error) g_error_free(error);
    }
    // Reached after a failed drawing too, so the handle is released either way.
    g_object_unref(handle);
    return drawn;
}

}  // namespace assetgen
