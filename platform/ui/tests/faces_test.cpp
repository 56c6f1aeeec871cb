// The console's faces on their metric-compatible families, in a home whose fontconfig knows the
// DejaVu folder only and would rather give DejaVu for every face (testing/fonts_home.h): the
// faces are drawn in the Liberation families all the same, loaded from their own files, and
// measure as the Windows fonts they stand for; a family whose files are missing, or a file that
// holds another family, is reported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFontInfo>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "catalog/console_resources.h"
#include "offscreen_application.h"
#include "testing/fonts_home.h"
#include "ui/qt/faces.h"
#include "ui/qt/qt_canvas.h"
#include "ui/qt/qt_host.h"

namespace qx::ui::qt {
namespace {

namespace fs = std::filesystem;

class FacesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        home_ = fs::temp_directory_path() / ("qxfaces-" + std::to_string(::getpid()));
        fs::remove_all(home_);
        qx::testing::UseFontsHome(home_, qx::testing::FontsHome::ConfigKnowsOnlyDejaVu);
        testing::UseOffscreenApplication();
    }
    static void TearDownTestSuite() { fs::remove_all(home_); }

    // Metrics of a font on a canvas of the Qt host.
    static TextMetrics MetricsOf(const Font& font) {
        QImage image(8, 8, QImage::Format_RGB32);
        QPainter painter(&image);
        QtCanvas canvas(painter, DeviceCaps{8, 8, 96, 96}, nullptr, &image);
        canvas.SetFont(font);
        return canvas.Metrics();
    }

    static inline fs::path home_;
};

TEST_F(FacesTest, EachFaceHasItsKind) {
    const struct {
        const char* face;
        FaceKind kind;
    } cases[] = {
        {"Courier New", FaceKind::Mono},
        {"COURIER", FaceKind::Mono},
        {"Modern", FaceKind::Mono},
        {"Fixedsys", FaceKind::Mono},
        {"Arial", FaceKind::Sans},
        {"MS Sans Serif", FaceKind::Sans},
        {"Helv", FaceKind::Sans},
        {"Swiss", FaceKind::Sans},
        {"Small Fonts", FaceKind::Sans},
        {"", FaceKind::Sans},
        {"Times New Roman", FaceKind::Serif},
        {"TmsRmn", FaceKind::Serif},
        {"Tms Rmn", FaceKind::Serif},
        {"Roman", FaceKind::Serif},
        {"MS Serif", FaceKind::Serif},
    };
    for (const auto& c : cases) EXPECT_EQ(KindOfFace(c.face), c.kind) << c.face;
}

TEST_F(FacesTest, EveryFaceIsDrawnInItsLiberationFamilyWhateverFontconfigPrefers) {
    const struct {
        const char* face;
        int weight;
        const char* family;
    } cases[] = {
        {"Courier New", 400, "Liberation Mono"},
        {"Courier New", 700, "Liberation Mono"},
        {"Arial", 400, "Liberation Sans"},
        {"MS Sans Serif", 700, "Liberation Sans"},
        {"Swiss", 700, "Liberation Sans"},
        {"TmsRmn", 700, "Liberation Serif"},
        {"Times New Roman", 400, "Liberation Serif"},
    };
    for (const auto& c : cases) {
        const QFontInfo drawn(MakeFont(Font{c.face, -44, 0, c.weight}));
        EXPECT_EQ(drawn.family().toStdString(), c.family) << c.face << " " << c.weight;
        EXPECT_EQ(drawn.bold(), c.weight >= 700) << c.face << " " << c.weight;
    }
    for (FaceKind kind : {FaceKind::Mono, FaceKind::Sans, FaceKind::Serif}) {
        const FaceFamilyStatus& status = LoadFaceFamily(kind);
        EXPECT_TRUE(status.Loaded()) << status.problem;
        for (const char* style : {"-Regular.ttf", "-Bold.ttf", "-Italic.ttf", "-BoldItalic.ttf"})
            EXPECT_TRUE(std::any_of(status.files.begin(), status.files.end(),
                                    [&](const std::string& f) { return f.ends_with(style); }))
                << status.family.toStdString() << style;
    }
}

// The design metrics of the Windows fonts, in units of their 2048-unit em: the ascent and
// descent of their OS/2 table, the line gap, the average character width.
struct WindowsFont {
    const char* face;
    int ascent, descent, lineGap, averageWidth;
};
constexpr WindowsFont kCourierNew{"Courier New", 1705, 615, 0, 1229};
constexpr WindowsFont kArial{"Arial", 1854, 434, 67, 904};
constexpr WindowsFont kTimesNewRoman{"Times New Roman", 1825, 443, 87, 821};

TEST_F(FacesTest, TheFacesMeasureAsTheWindowsFontsTheyStandFor) {
    // The preview's fonts on the screen and on printers of 300, 600 and 1200 pixels per inch,
    // and the charts' and the dialogs' sizes.
    for (const WindowsFont& w : {kCourierNew, kArial, kTimesNewRoman})
        for (int pixels : {11, 12, 14, 16, 44, 87, 174}) {
            const TextMetrics m = MetricsOf(Font{w.face, -pixels, 0, 400});
            const double scale = pixels / 2048.0;
            const std::string what = std::string(w.face) + " " + std::to_string(pixels);
            EXPECT_NEAR(m.height, (w.ascent + w.descent) * scale, 1.0) << what;
            EXPECT_NEAR(m.ascent, w.ascent * scale, 1.0) << what;
            EXPECT_NEAR(m.externalLeading, w.lineGap * scale, 1.0) << what;
            EXPECT_NEAR(m.averageCharWidth, w.averageWidth * scale, 1.0) << what;
        }
    // The printed report's line on a printer of 300 pixels per inch: 9 × 300 / 62 pixels of
    // Courier New make a line of 50, six lines an inch.
    const TextMetrics printer = MetricsOf(Font{"Courier New", -44, 0, 400});
    EXPECT_EQ(printer.height + printer.externalLeading, 50);
}

TEST_F(FacesTest, TextIsAsWideAsTheFaceIsDesignedWhateverHintingFontconfigAsksFor) {
    // This home asks for full hinting, which would round every character's advance to whole
    // pixels: 80 characters of Courier New at 44 pixels are 80 × 26.4 wide (to a 64th of a
    // pixel each), not 80 × 26.
    QImage image(8, 8, QImage::Format_RGB32);
    QPainter painter(&image);
    QtCanvas canvas(painter, DeviceCaps{8, 8, 300, 300}, nullptr, &image);
    canvas.SetFont(Font{"Courier New", -44, 0, 400});
    EXPECT_NEAR(canvas.TextExtent(std::string(80, 'M')).width,
                80 * kCourierNew.averageWidth * 44 / 2048.0, 80 / 64.0 + 1);
}

TEST_F(FacesTest, DialogsMeasureInMsSansSerifOfEightPoints) {
    QtHost host(res::ConsoleResources());
    // On a screen of 96 pixels per inch 8 points are 11 pixels: Arial's alphabet averages 6.4
    // pixels a letter there and its cell is 12.3 pixels high. (The bitmap MS Sans Serif of
    // Windows had the same 11-pixel characters in a cell of 13.)
    const Size units = host.DialogBaseUnits();
    EXPECT_EQ(units.width, 6);
    EXPECT_EQ(units.height, 12);
    EXPECT_EQ(QFontInfo(QApplication::font()).family().toStdString(), "Liberation Sans");
}

TEST_F(FacesTest, AMissingFamilyOrAFileOfAnotherFamilyIsReported) {
    const fs::path empty = home_ / "no-fonts";
    const fs::path impostor = home_ / "impostor";
    fs::create_directories(empty);
    fs::create_directories(impostor);
    // DejaVu Sans Mono under Liberation Mono's file name.
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                  impostor / "LiberationMono-Regular.ttf");
    for (const fs::path& folder : {empty, impostor}) {
        const FaceFamilyStatus status =
            LoadFamilyFiles(FaceKind::Mono, FontSources{.fontconfig = false, .folders = {folder}});
        EXPECT_FALSE(status.Loaded()) << folder;
        EXPECT_TRUE(status.files.empty()) << folder;
        EXPECT_NE(status.problem.find("\"Liberation Mono\""), std::string::npos) << status.problem;
        EXPECT_NE(status.problem.find("fonts-liberation2"), std::string::npos) << status.problem;
    }
    const FaceFamilyStatus installed = LoadFamilyFiles(
        FaceKind::Mono, FontSources{.fontconfig = false, .folders = DebianFontFolders()});
    EXPECT_TRUE(installed.Loaded()) << installed.problem;
    EXPECT_FALSE(installed.files.empty());
}

}  // namespace
}  // namespace qx::ui::qt
