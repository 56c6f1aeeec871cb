/*
 * Turns a face name from a template into one of three kinds, and each kind into one font family
 * whose files are added to Qt's font database. Files come from fontconfig or, if it lists none,
 * from fixed folders. After loading, Qt is asked which family it would really draw, since a loaded
 * file does not prove that. The outcome is kept per kind for the life of the program, with a
 * problem text when text would be drawn in another face.
 */
#include "ui/qt/faces.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace qx::ui::qt {
namespace {

struct KindFamily {
    const char* family;    // the family name inside the font files
    const char* fileStem;  // the files' names: <stem>-Regular.ttf, -Bold, -Italic, -BoldItalic
};

KindFamily FamilyFor(FaceKind kind) {
    switch (kind) {
        case FaceKind::Mono: return {"Liberation Mono", "LiberationMono"};
        case FaceKind::Serif: return {"Liberation Serif", "LiberationSerif"};
        case FaceKind::Sans: break;
    }
    return {"Liberation Sans", "LiberationSans"};
}

// Where Debian's fonts-liberation2 puts the files (and fonts-liberation, the earlier release
// of the same metrics).
constexpr std::array<const char*, 2> kDebianFolders = {"/usr/share/fonts/truetype/liberation2",
                                                       "/usr/share/fonts/truetype/liberation"};
constexpr std::array<const char*, 4> kStyles = {"Regular", "Bold", "Italic", "BoldItalic"};

// The files fontconfig lists under exactly this family name. A listing matches the pattern as
// it stands: no alias, preference or substitution of the configuration applies to it.
std::vector<std::string> FontconfigFiles(const QString& family) {
    std::vector<std::string> files;
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        bool named = false;
        FcChar8* listed = nullptr;
        // A font can carry several family names, for instance in other languages, so all are
        // compared and one exact match is enough.
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &listed) == FcResultMatch;
             ++n)
            named = named || QString::fromUtf8(reinterpret_cast<const char*>(listed)) == family;
        // The string belongs to the font set, so it is copied before the set is destroyed below.
        if (named) files.emplace_back(reinterpret_cast<const char*>(file));
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return files;
}

// Tries the four styles in each folder, such as LiberationMono-Bold.ttf, and returns those that
// exist. A missing file or folder is no error: the error code keeps the test from throwing.
std::vector<std::string> FolderFiles(const KindFamily& f, const std::vector<std::string>& folders) {
    std::vector<std::string> files;
    for (const std::string& folder : folders)
        for (const char* style : kStyles) {
            const std::filesystem::path path =
                std::filesystem::path(folder) / (std::string(f.fileStem) + "-" + style + ".ttf");
            std::error_code ignored;
            if (std::filesystem::is_regular_file(path, ignored)) files.push_back(path.string());
        }
    return files;
}

// Adds a font file to the application's font database when Qt reads the family from it.
bool AddFile(const std::string& path, const QString& family) {
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
    if (id < 0) return false;
    if (QFontDatabase::applicationFontFamilies(id).contains(family)) return true;
    // A file that holds some other family is taken out again, so it cannot change how other text
    // is matched.
    QFontDatabase::removeApplicationFont(id);
    return false;
}

std::string Missing(const QString& family, const std::string& why) {
    return "the font family \"" + family.toStdString() + "\" " + why +
           " (Debian package fonts-liberation2; scripts/install-deps.sh installs it): text is "
           "measured and drawn in a substitute of other sizes, and printed pages may lose lines";
}

}  // namespace

// Compares in lower case without spaces, and the order decides. "Courier New" becomes "couriernew"
// and is Mono; "Tms Rmn" becomes "tmsrmn" and is Serif; "MS Sans Serif" contains both "serif" and
// "sans", so it falls through to Sans. The names in otherMono must match whole.
FaceKind KindOfFace(const std::string& face) {
    const QString f = QString::fromStdString(face).toLower().remove(' ');
    static const QStringList otherMono = {"modern", "fixedsys", "terminal"};
    if (f.contains("courier") || f.contains("mono") || otherMono.contains(f)) return FaceKind::Mono;
    if (f.contains("tms") || f.contains("times") || f.contains("roman") ||
        (f.contains("serif") && !f.contains("sans")))
        return FaceKind::Serif;
    return FaceKind::Sans;  // Arial, MS Sans Serif, Helv, Swiss, and every face Windows maps alike
}

QString FamilyOf(FaceKind kind) { return FamilyFor(kind).family; }

QFont::StyleHint StyleHintOf(FaceKind kind) {
    switch (kind) {
        case FaceKind::Mono: return QFont::TypeWriter;
        case FaceKind::Serif: return QFont::Serif;
        case FaceKind::Sans: break;
    }
    return QFont::SansSerif;
}

FaceFamilyStatus LoadFamilyFiles(FaceKind kind, const FontSources& sources) {
    const KindFamily f = FamilyFor(kind);
    FaceFamilyStatus status;
    status.family = f.family;
    std::vector<std::string> candidates;
    if (sources.fontconfig) candidates = FontconfigFiles(status.family);
    // The folders are tried only when fontconfig lists nothing, not when its files fail to load.
    if (candidates.empty()) candidates = FolderFiles(f, sources.folders);
    for (const std::string& file : candidates)
        if (AddFile(file, status.family)) status.files.push_back(file);
    // One loaded file is enough to go on; the styles that are missing are not reported.
    if (status.files.empty()) {
        status.problem = Missing(status.family, "is not installed");
        return status;
    }
    // The family now resolves to itself, not to a face fontconfig would rather give.
    QFont probe(status.family);
    probe.setStyleHint(StyleHintOf(kind));
    // QFontInfo tells the family Qt really picked, which can differ from the one asked for. The
    // files stay loaded in that case, and only the problem is noted.
    const QString drawn = QFontInfo(probe).family();
    if (drawn != status.family)
        status.problem = Missing(status.family, "resolves to \"" + drawn.toStdString() + "\"");
    return status;
}

std::vector<std::string> DebianFontFolders() {
    return std::vector<std::string>(kDebianFolders.begin(), kDebianFolders.end());
}

// Loads a kind on first use and returns the same entry afterwards, so the reference stays valid. A
// failure is kept too: it is printed once and not tried again. The array is indexed by the enum
// value, so a new kind needs a larger array.
const FaceFamilyStatus& LoadFaceFamily(FaceKind kind) {
    static std::array<std::optional<FaceFamilyStatus>, 3> loaded;
    std::optional<FaceFamilyStatus>& slot = loaded[static_cast<std::size_t>(kind)];
    if (!slot) {
        slot =
            LoadFamilyFiles(kind, FontSources{.fontconfig = true, .folders = DebianFontFolders()});
        if (!slot->Loaded()) std::fprintf(stderr, "Quorumix: %s.\n", slot->problem.c_str());
    }
    return *slot;
}

}  // namespace qx::ui::qt
