/*
 * Gives each test its own demo network, X display, optional window manager and running console,
 * and the means to find and work the console's windows. SetUp starts them in that order, since
 * each step uses what the earlier ones made, and TearDown releases them the other way round.
 * Windows and menus are found through screen_, with waits that end at a deadline; WaitForDialog
 * adds the template, so that tests can name controls by id instead of by pixels. The logs of the
 * started programs lie under root and are quoted when something fails.
 */
#include "acceptance/console_on_display.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "catalog/console_resources.h"
#include "ui/resource_catalog.h"

namespace qx::acceptance {
namespace {

// The slashes in the name of a parameterized test would act as directories in a file name:
// "Set/Suite.Case/0" becomes "Set_Suite.Case_0". A test must be running, as there is no current
// test info outside one.
std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

// Reads the whole file and keeps its last bytes, marked with an ellipsis when something was cut. A
// file that cannot be opened gives an empty text.
std::string Tail(const std::filesystem::path& file, size_t bytes) {
    std::ifstream in(file);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    return text.size() > bytes ? "…" + text.substr(text.size() - bytes) : text;
}

}  // namespace

// "&Licenses" gives 'l'. A text without an ampersand, or with one as its last character, gives
// '\0', which OpenMenu takes as a failure. The cast to unsigned char is needed because tolower is
// undefined for negative values.
char AccessKey(const std::string& text) {
    const size_t amp = text.find('&');
    if (amp == std::string::npos || amp + 1 >= text.size()) return '\0';
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1])));
}

// A variable that is set but empty counts as not set.
std::filesystem::path ConsoleProgram() {
    const char* other = std::getenv("QX_ACCEPTANCE_CONSOLE");
    return other && *other ? std::filesystem::path(other)
                           : qx::testing::BinDirectory() / "quorumix";
}

// An ASSERT in a helper leaves that helper alone, not SetUp, so the failure state is asked after
// each step; going on would use a display or screen that was not made.
void ConsoleOnDisplay::SetUp() {
    RemoveStalePictures();
    DemoNetwork::SetUp();
    if (HasFailure()) return;
    StartDisplay();
    if (HasFatalFailure()) return;
    StartWindowManager();
    if (HasFatalFailure()) return;
    StartConsole();
}

// The "-" after the test's name keeps "Suite.Open" from removing the pictures of
// "Suite.OpenTwice". With the error code a missing directory gives an empty loop instead of an
// exception.
void ConsoleOnDisplay::RemoveStalePictures() {
    const std::filesystem::path screens(QX_ACCEPTANCE_SCREENS);
    std::error_code ignored;
    for (const auto& f : std::filesystem::directory_iterator(screens, ignored))
        if (f.path().filename().string().rfind(TestName() + "-", 0) == 0)
            std::filesystem::remove(f.path(), ignored);
}

void ConsoleOnDisplay::StartDisplay() {
    display_ = std::make_unique<VirtualDisplay>(root / "xvfb.log");
    ASSERT_FALSE(display_->Name().empty())
        << "Xvfb did not start: " << Tail(root / "xvfb.log", 2000);
    // The connection needs the name the server chose, so it can be opened only after the display
    // is up.
    screen_ = std::make_unique<Screen>(display_->Name());
    ASSERT_TRUE(screen_->Connected()) << "no connection (or no XTest) on " << display_->Name();
}

// A window manager only when the run asks for one ("openbox"): the suite needs none.
void ConsoleOnDisplay::StartWindowManager() {
    const char* wm = std::getenv("QX_ACCEPTANCE_WM");
    if (!wm || !*wm) return;
    std::vector<std::string> command;
    std::istringstream words(wm);
    // The value is split at white space and nothing else, so quotes have no meaning: "openbox
    // --debug" becomes a program and one argument.
    for (std::string word; words >> word;) command.push_back(word);
    ChildOptions options;
    options.logFile = (root / "wm.log").string();
    options.env = {{"DISPLAY", display_->Name()}};
    windowManager_ = std::make_unique<ChildProcess>(command, options);
    // Waiting here means the console's first window already finds a window manager in charge.
    ASSERT_TRUE(screen_->WaitForWindowManager(After(kWindowWait)))
        << wm << " did not start: " << Tail(root / "wm.log", 2000);
}

void ConsoleOnDisplay::StartConsole() {
    ChildOptions options;
    options.logFile = (root / "console.log").string();
    // The real X platform on the test's own display, whatever the test run's environment says.
    options.env = {{"DISPLAY", display_->Name()},
                   {"QT_QPA_PLATFORM", "xcb"},
                   {"WAYLAND_DISPLAY", ""},
                   {"XDG_SESSION_TYPE", ""}};
    std::vector<std::string> argv{ConsoleProgram().string()};
    for (const std::string& a : ConsoleArguments()) argv.push_back(a);
    console_ = std::make_unique<ChildProcess>(argv, options);
    ASSERT_TRUE(console_->Started()) << "cannot start " << argv[0];

    // This wait also ends when the console exits, so a console that fails at its start does not
    // use up the whole deadline.
    const auto main = WaitForWindow("^" + MainCaption() + "$");
    ASSERT_TRUE(main) << "the console's main window \"" << MainCaption() << "\" did not come up";
    main_ = *main;
    // A mapped window may still be blank; tests that compare pictures need its contents drawn
    // first.
    ASSERT_TRUE(screen_->WaitForPainted(main_.client, After(kWindowWait)))
        << "the main window was not painted";
}

// The picture and the log are taken while the console and the display still exist. Then the
// programs and the connection that use the display go before the server itself. SetUp may have
// stopped early, hence the checks of screen_ and root.
void ConsoleOnDisplay::TearDown() {
    if (HasFailure() && screen_ && screen_->Connected()) {
        const std::filesystem::path png = SaveScreen("failure");
        std::cout << "acceptance: the screen at the failure: " << png.string() << "\n";
    }
    if (HasFailure() && !root.empty())
        std::cout << "acceptance: the console's output:\n"
                  << Tail(root / "console.log", 4000) << "\n";
    console_.reset();
    windowManager_.reset();
    screen_.reset();
    display_.reset();
    DemoNetwork::TearDown();
}

std::optional<WindowInfo> ConsoleOnDisplay::WaitForWindow(const std::string& captionRegex,
                                                          Deadline deadline) {
    std::optional<WindowInfo> found;
    WaitUntil(
        [&] {
            // The search comes before the look at the process, so a window seen in this poll is
            // returned even if the console has just ended. Both console_ and screen_ must exist by
            // now.
            found = screen_->FindWindow(captionRegex);
            return found.has_value() || !console_->Running();
        },
        deadline);
    return found;
}

bool ConsoleOnDisplay::WaitForNoWindow(const std::string& captionRegex, Deadline deadline) {
    return screen_->WaitForNoWindow(captionRegex, deadline);
}

// Finds the dialog's window, waits until it is painted and fits the template to it. A caption
// passed in is a regular expression for the whole caption; an empty one stands for the template's
// own caption. A step that fails records a test failure and gives nullopt, so a caller needs only
// to stop.
std::optional<DialogOnScreen> ConsoleOnDisplay::WaitForDialog(const std::string& name,
                                                              const std::string& caption,
                                                              Deadline deadline) {
    const ui::DialogTemplate* layout = res::ConsoleResources().FindDialog(name);
    if (!layout) {
        ADD_FAILURE() << "the console has no dialog template " << name;
        return std::nullopt;
    }
    std::string pattern = caption;
    if (pattern.empty()) {
        // The template's caption, taken literally.
        for (char c : layout->caption) {
            // The caption becomes part of a pattern, so "Delete (all)?" must turn into "Delete
            // \(all\)\?" to match itself.
            if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
            pattern += c;
        }
    }
    const auto window = WaitForWindow(pattern, deadline);
    if (!window) {
        std::string shown;
        // Listing the captions that are on the screen shows in the failure text whether a
        // different window came up instead.
        for (const WindowInfo& w : screen_->Windows())
            if (w.mapped) shown += " \"" + w.caption + "\"";
        ADD_FAILURE() << "no window \"" << pattern << "\" (dialog " << name << "); shown:" << shown;
        return std::nullopt;
    }
    // The origin is asked again here, because the window may have been moved since it was found,
    // while the size is the one found.
    if (!screen_->WaitForPainted(
            Rect{screen_->ClientOrigin(window->id).x, screen_->ClientOrigin(window->id).y,
                 window->client.width, window->client.height},
            deadline)) {
        ADD_FAILURE() << "the dialog \"" << window->caption << "\" was not painted";
        return std::nullopt;
    }
    // This fails when the client size is no whole multiple of the template's units, which means
    // that this is not the window the template describes, or that it was resized.
    auto placed = PlaceDialog(*window, *layout);
    if (!placed)
        ADD_FAILURE() << "window \"" << window->caption << "\" is " << window->client.width << "×"
                      << window->client.height << " pixels, no whole base unit of template " << name
                      << " (" << layout->width << "×" << layout->height << " units)";
    return placed;
}

void ConsoleOnDisplay::Click(const DialogOnScreen& dialog, int controlId) {
    screen_->ClickAt(dialog.ClickPoint(controlId));
}

// Pages count from 1, so page 1 is tabs[0]. The picture taken before the click serves twice: the
// tabs are found in it, and the strip must differ from it afterwards.
bool ConsoleOnDisplay::ClickTab(const DialogOnScreen& dialog, int page) {
    const Picture bar = Capture(TabBarStrip(dialog));
    const std::vector<Rect> tabs = FindTabs(dialog, bar);
    if (page < 1 || page > static_cast<int>(tabs.size())) {
        ADD_FAILURE() << "no tab " << page << " found in the tab bar of " << dialog.layout->name;
        return false;
    }
    screen_->ClickAt(tabs[page - 1].Center());
    // A pointer resting on the tab could change how it is drawn, and that would mix with the
    // change being looked for.
    MovePointerAway();
    return RegionChanged(bar);
}

// Coordinates start at 0, so on a display of 1280 by 800 the last pixel is (1279, 799).
void ConsoleOnDisplay::MovePointerAway() {
    const Rect all = screen_->Bounds();
    screen_->MoveTo(Point{all.width - 1, all.height - 1});
}

// The ".*" is needed because the pattern has to cover the whole caption, including what follows
// these words.
std::optional<DialogOnScreen> ConsoleOnDisplay::OpenLicenseRegistry() {
    if (!OpenMenu({"&Licenses"}) || !Key("Return")) return std::nullopt;
    return WaitForDialog("QLS_1", "Select License Profile.*");
}

// Walks down the menus by access keys: the first entry is reached with Alt from the menu bar, the
// deeper ones by their letter alone inside the open pop-up. An entry without an access key ends
// the walk with false.
bool ConsoleOnDisplay::OpenMenu(const std::vector<std::string>& path) {
    for (size_t i = 0; i < path.size(); ++i) {
        const char key = AccessKey(path[i]);
        if (!key) return false;
        // Taken before the key is sent, so that a submenu can be told from the pop-up already
        // open.
        const auto before = screen_->FindPopupMenu();
        if (i == 0) {
            Key(std::string("alt+") + key);
        } else {
            Type(std::string(1, key));
        }
        // After the last key no pop-up is awaited: that entry may open a dialog or act at once,
        // and the caller waits for what it expects.
        if (i + 1 == path.size()) break;
        // The next level's pop-up: a new one, or the same window shown anew.
        const bool opened = WaitUntil(
            [&] {
                // Below the first level the pop-up must have another window id than before, or
                // there must have been none; at the first level any pop-up will do.
                const auto now = screen_->FindPopupMenu();
                return now && (!before || now->id != before->id || i == 0);
            },
            After(kReactionWait));
        if (!opened) return false;
    }
    return true;
}

// The file name starts with the test's name and "-", the prefix by which RemoveStalePictures finds
// it in the next run.
std::filesystem::path ConsoleOnDisplay::SaveScreen(const std::string& name) {
    const std::filesystem::path file =
        std::filesystem::path(QX_ACCEPTANCE_SCREENS) / (TestName() + "-" + name + ".png");
    screen_->CaptureScreen().SavePng(file);
    return file;
}

}  // namespace qx::acceptance
