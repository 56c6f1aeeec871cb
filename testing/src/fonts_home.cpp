#include "testing/fonts_home.h"

#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

#include "testing/run_program.h"

namespace qx::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

// The families asked for, each with the family this home would rather give.
const std::vector<std::pair<const char*, const char*>>& Preferences() {
    static const std::vector<std::pair<const char*, const char*>> preferences = {
        {"Courier New", "DejaVu Sans Mono"},
        {"Courier", "DejaVu Sans Mono"},
        {"Liberation Mono", "DejaVu Sans Mono"},
        {"monospace", "DejaVu Sans Mono"},
        {"Arial", "DejaVu Sans"},
        {"MS Sans Serif", "DejaVu Sans"},
        {"Liberation Sans", "DejaVu Sans"},
        {"sans-serif", "DejaVu Sans"},
        {"Sans Serif", "DejaVu Sans"},
        {"Times New Roman", "DejaVu Serif"},
        {"Liberation Serif", "DejaVu Serif"},
        {"serif", "DejaVu Serif"},
    };
    return preferences;
}

std::string FontsConf(const std::string& folders) {
    std::string conf =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<fontconfig>\n" +
        folders;
    for (const auto& [asked, preferred] : Preferences())
        conf += std::string("  <match target=\"pattern\">\n") +
                "    <test qual=\"any\" name=\"family\"><string>" + asked + "</string></test>\n" +
                "    <edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>" +
                preferred + "</string></edit>\n  </match>\n";
    conf +=
        "  <match target=\"font\">\n"
        "    <edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>\n"
        "    <edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit>\n"
        "  </match>\n</fontconfig>\n";
    return conf;
}

}  // namespace

void PrintTo(FontsHome kind, std::ostream* out) {
    *out << (kind == FontsHome::UserPrefersOthers ? "UserPrefersOthers" : "ConfigKnowsOnlyDejaVu");
}

std::map<std::string, std::string> MakeFontsHome(const fs::path& home, FontsHome kind) {
    const fs::path config = home / ".config", cache = home / ".cache";
    fs::create_directories(config / "fontconfig");
    fs::create_directories(cache);
    std::map<std::string, std::string> env = {{"HOME", home.string()},
                                              {"XDG_CONFIG_HOME", config.string()},
                                              {"XDG_CACHE_HOME", cache.string()},
                                              {"FONTCONFIG_PATH", kUnset}};
    switch (kind) {
        case FontsHome::UserPrefersOthers:
            std::ofstream(config / "fontconfig" / "fonts.conf") << FontsConf("");
            env["FONTCONFIG_FILE"] = kUnset;
            break;
        case FontsHome::ConfigKnowsOnlyDejaVu: {
            const fs::path file = home / "fonts.conf";
            std::ofstream(file) << FontsConf(std::string("  <dir>") + kDejaVuFolder +
                                             "</dir>\n  <cachedir>" +
                                             (cache / "fontconfig").string() + "</cachedir>\n");
            env["FONTCONFIG_FILE"] = file.string();
            break;
        }
    }
    return env;
}

void UseFontsHome(const fs::path& home, FontsHome kind) {
    for (const auto& [name, value] : MakeFontsHome(home, kind)) {
        if (value == kUnset)
            ::unsetenv(name.c_str());
        else
            ::setenv(name.c_str(), value.c_str(), 1);
    }
}

}  // namespace qx::testing
