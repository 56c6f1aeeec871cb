/*
 * Turns the compiled-in SVG texts into a list of pictures, built once on first use, and finds
 * entries by name. Sizes are read from the SVG's own opening tag, and lookups return pointers into
 * that static list.
 */
#include "pictures/pictures.h"

#include <cstdlib>
#include <regex>

#include "ui/text_case.h"

namespace qx::res {
namespace {

struct Embedded {
    const char* name;
    const char* svg;
};

// Generated from the SVG files of this folder at configure time.
constexpr Embedded kEmbedded[] = {
#include "pictures_data.inc"
};

// The whitespace before the name keeps stroke-width from matching width. Only leading digits
// count, so "534.5" gives 534; a missing attribute gives 0.
int Attribute(const std::string& svg, const char* name) {
    const std::regex re(std::string("<svg[^>]*\\s") + name + "=\"([0-9]+)");
    std::smatch m;
    return std::regex_search(svg, m, re) ? std::atoi(m[1].str().c_str()) : 0;
}

}  // namespace

const std::vector<ui::Picture>& AllPictures() {
    static const std::vector<ui::Picture> all = [] {
        std::vector<ui::Picture> out;
        for (const auto& e : kEmbedded) {
            ui::Picture p{e.name, e.svg, 0, 0};
            p.width = Attribute(p.svg, "width");
            p.height = Attribute(p.svg, "height");
            out.push_back(std::move(p));
        }
        return out;
    }();
    return all;
}

const ui::Picture* FindPicture(std::string_view name) {
    for (const auto& p : AllPictures())
        if (ui::EqualsNoCase(p.name, name)) return &p;
    return nullptr;
}

}  // namespace qx::res
