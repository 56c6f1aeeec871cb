#include "pictures/pictures.h"

#include <cctype>
#include <cstdlib>
#include <regex>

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

int Attribute(const std::string& svg, const char* name) {
    const std::regex re(std::string("<svg[^>]*\\s") + name + "=\"([0-9]+)");
    std::smatch m;
    return std::regex_search(svg, m, re) ? std::atoi(m[1].str().c_str()) : 0;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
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
        if (SameName(p.name, name)) return &p;
    return nullptr;
}

}  // namespace qx::res
