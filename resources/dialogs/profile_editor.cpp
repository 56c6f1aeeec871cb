// "2100" and "2101": the profile editor, the same controls with the 10-point font (a large
// display) and the 8-point one. Above the tabs the limits and the "Boundaries" group, along the
// bottom the buttons; the nine pages, in tab order, stand for the page templates
// 2109 (DOS/Windows Files), 2114 (Local Windows Files), 2108 (Macintosh Files), 2112 (OS/2
// Files), 2111 (Files Tracked), 2110 (Groups Tracked), 2115 (Suite/Time Restrictions),
// 2113 (Notes/Costs) and 2104 (Global License Sharing).
#include <vector>

#include "ui/dialog_template.h"

namespace qx::res::dialogs {
using namespace qx::ui;

namespace {

// How far the three rows of tabs push the pages' contents down (dialog units).
constexpr int kBelowTabRows = 22;

// Builds the two profile editor templates from the same set of controls, so both sizes share ids
// and positions. ProfileEditor gets the list from EditorControls, which starts with the frame, has
// FileList append the file and group pages, adds the remaining pages and then moves the page
// contents below the tabs. The values here say which page a control belongs to. They count from 1
// in the order of the labels in .pages, so kDosWindows is 1 and kGlobal is 9, and a reordered page
// must change in both places. The final shift treats 0 as outside the pages.
enum : int {
    kDosWindows = 1, kLocalWindows, kMacintosh, kOs2, kFilesTracked, kGroups, kSuiteTime,
    kNotesCosts, kGlobal,
};

// A file page's label, icons, list and buttons; the list runs from `listY` for `listHeight`.
// The list holds one selected entry (a click selects, never deselects): "&Del" removes the
// selected entry and then selects the first.
void FileList(std::vector<ControlTemplate>& c, int page, const char* label, int labelY,
              std::vector<const char*> icons, int list, int listY, int listHeight) {
    c.push_back({.id = -1, .kind = ControlKind::Static, .text = label, .x = 40, .y = labelY, .width = 260, .height = 8, .page = page});
    int iconY = listY;
    for (const char* icon : icons) {
        c.push_back({.id = -1, .kind = ControlKind::Icon, .text = icon, .x = 12, .y = iconY, .width = 20, .height = 20, .page = page});
        iconY += 24;
    }
    c.push_back({.id = list, .kind = ControlKind::ListBox, .text = "", .x = 40, .y = listY, .width = 264, .height = listHeight,
                 .style = kSorted | kHorizontalExtent, .page = page});
    c.push_back({.id = list + 1, .kind = ControlKind::PushButton, .text = "&Add", .x = 312, .y = listY, .width = 50, .height = 14, .page = page});
    c.push_back({.id = list + 2, .kind = ControlKind::PushButton, .text = "&Del", .x = 312, .y = listY + 18, .width = 50, .height = 14, .page = page});
}

// Each call builds a fresh list, so the two templates hold separate copies and the tab offset is
// added exactly once to each.
std::vector<ControlTemplate> EditorControls() {
    // These entries leave out .page, which keeps them out of the final shift, so their y values
    // are final. The group box ends at 2 + 68 = 70, just above the tabs at 74, and the bottom row
    // starts at 270, below the tab area's end at 74 + 190 = 264. If either part grows, .tabY or
    // .tabHeight in ProfileEditor has to follow.
    std::vector<ControlTemplate> c = {
        // The frame: limits, boundaries, password.
        {.id = 801, .kind = ControlKind::CheckBox, .text = "&Global License", .x = 8, .y = 6, .width = 100, .height = 10,
         .style = kManualCheck},
        {.id = -1, .kind = ControlKind::Static, .text = "&Maximum Concurrent Users:", .x = 8, .y = 22, .width = 104, .height = 8},
        {.id = 802, .kind = ControlKind::Edit, .text = "", .x = 114, .y = 20, .width = 36, .height = 12, .maxLength = 5},
        {.id = -1, .kind = ControlKind::Static, .text = "M&inimum Concurrent Users:", .x = 8, .y = 38, .width = 104, .height = 8},
        {.id = 803, .kind = ControlKind::Edit, .text = "", .x = 114, .y = 36, .width = 36, .height = 12, .maxLength = 5},
        {.id = -1, .kind = ControlKind::Static, .text = "&Queue Hold Time:", .x = 8, .y = 54, .width = 104, .height = 8},
        {.id = 804, .kind = ControlKind::Edit, .text = "", .x = 114, .y = 52, .width = 36, .height = 12, .maxLength = 2},
        {.id = -1, .kind = ControlKind::GroupBox, .text = "Boundaries", .x = 160, .y = 2, .width = 216, .height = 68},
        {.id = 6102, .kind = ControlKind::CheckBox, .text = "&Block License", .x = 168, .y = 13, .width = 100, .height = 10},
        {.id = 6501, .kind = ControlKind::CheckBox, .text = "&Do Not Alert on Significant Usage", .x = 168, .y = 25, .width = 150, .height = 10},
        {.id = 6103, .kind = ControlKind::CheckBox, .text = "&Allow Overflow", .x = 168, .y = 39, .width = 66, .height = 10},
        {.id = -1, .kind = ControlKind::Static, .text = "Alert at", .x = 236, .y = 40, .width = 28, .height = 8},
        {.id = 6104, .kind = ControlKind::Edit, .text = "", .x = 264, .y = 38, .width = 30, .height = 12, .maxLength = 5},
        {.id = -1, .kind = ControlKind::Static, .text = "Concurrent Users.", .x = 298, .y = 40, .width = 72, .height = 8},
        {.id = 5108, .kind = ControlKind::PushButton, .text = "&Password", .x = 168, .y = 52, .width = 60, .height = 14},
        // The bottom row.
        {.id = 5105, .kind = ControlKind::PushButton, .text = "Acti&ve Users", .x = 8, .y = 270, .width = 64, .height = 14},
        {.id = 5106, .kind = ControlKind::PushButton, .text = "Q&ueued Users", .x = 78, .y = 270, .width = 64, .height = 14},
        {.id = 5107, .kind = ControlKind::PushButton, .text = "Me&ssage to All", .x = 148, .y = 270, .width = 64, .height = 14},
        {.id = 5100, .kind = ControlKind::PushButton, .text = "&Help", .x = 254, .y = 270, .width = 56, .height = 14},
        {.id = 420, .kind = ControlKind::DefPushButton, .text = "&OK", .x = 316, .y = 270, .width = 60, .height = 14},
    };

    // A list that has its page to itself runs from 120 to 216, which the shift turns into 142 to
    // 238, inside the tab area that ends at 264.
    FileList(c, kDosWindows, "&DOS/Windows Files:", 110, {"DOSico", "WINico"}, 120, 120, 96);
    FileList(c, kLocalWindows, "&Local (Workstation-Based) Windows Files:", 110, {"DOGico"}, 4120, 120, 96);
    FileList(c, kMacintosh, "&Macintosh Files:", 110, {"MACico"}, 130, 120, 96);
    // Two lists share this page, so each is only 40 high. The first ends at 160, the second label
    // stands at 166, and the second list runs from 176 to 216, the same bottom edge as on the
    // single-list pages.
    FileList(c, kOs2, "OS/2 &GUI Files:", 110, {"OS2GUIico"}, 140, 120, 40);
    FileList(c, kOs2, "OS/2 &Non-GUI Files:", 166, {"OS2CMDico"}, 150, 176, 40);
    FileList(c, kFilesTracked, "&Files Tracked:", 110, {"CDROMico", "FILESTRico"}, 220, 120, 96);
    FileList(c, kGroups, "&Groups Tracked:", 110, {"GROUPico"}, 200, 120, 96);

    // These y values are also written without the tab offset: "Suite Option" at 112 ends up at
    // 134. An entry added here must name its page, or the loop below would take it for part of the
    // frame and leave it unshifted.
    const std::vector<ControlTemplate> pages = {
        {.id = 6714, .kind = ControlKind::CheckBox, .text = "&Suite Option", .x = 16, .y = 112, .width = 100, .height = 10, .page = kSuiteTime},
        {.id = 6555, .kind = ControlKind::RadioButton, .text = "A Single Application / Suite is License Profile:", .x = 28, .y = 128, .width = 180, .height = 10, .page = kSuiteTime},
        {.id = 6576, .kind = ControlKind::ComboBox, .text = "", .x = 212, .y = 126, .width = 120, .height = 80, .style = kSorted, .page = kSuiteTime},
        {.id = 6556, .kind = ControlKind::RadioButton, .text = "A Suite of Applications", .x = 28, .y = 144, .width = 180, .height = 10, .page = kSuiteTime},
        {.id = 6505, .kind = ControlKind::PushButton, .text = "&Time Restrictions", .x = 16, .y = 176, .width = 80, .height = 14, .page = kSuiteTime},

        {.id = -1, .kind = ControlKind::Static, .text = "Application Note &1:", .x = 16, .y = 110, .width = 80, .height = 8, .page = kNotesCosts},
        {.id = 815, .kind = ControlKind::Edit, .text = "", .x = 98, .y = 108, .width = 270, .height = 12, .maxLength = 119, .page = kNotesCosts},
        {.id = -1, .kind = ControlKind::Static, .text = "Application Note &2:", .x = 16, .y = 126, .width = 80, .height = 8, .page = kNotesCosts},
        {.id = 816, .kind = ControlKind::Edit, .text = "", .x = 98, .y = 124, .width = 270, .height = 12, .maxLength = 127, .page = kNotesCosts},
        {.id = -1, .kind = ControlKind::Static, .text = "Number of Licenses Owned on this Server:", .x = 16, .y = 144, .width = 160, .height = 8, .page = kNotesCosts},
        {.id = 3333, .kind = ControlKind::RadioButton, .text = "&Same as Maximum Concurrent Users", .x = 28, .y = 155, .width = 160, .height = 10, .page = kNotesCosts},
        {.id = 3334, .kind = ControlKind::RadioButton, .text = "Different from Maximum Concurrent Users:", .x = 28, .y = 167, .width = 160, .height = 10, .page = kNotesCosts},
        {.id = 3232, .kind = ControlKind::Edit, .text = "", .x = 192, .y = 166, .width = 40, .height = 12, .maxLength = 5, .page = kNotesCosts},
        {.id = -1, .kind = ControlKind::Static, .text = "Average Cost per License ($):", .x = 16, .y = 186, .width = 110, .height = 8, .page = kNotesCosts},
        {.id = 3321, .kind = ControlKind::Edit, .text = "", .x = 128, .y = 184, .width = 50, .height = 12, .maxLength = 5, .page = kNotesCosts},
        {.id = -1, .kind = ControlKind::Static,
         .text = "These values will be incorporated into the Cost Savings report to help indicate your money saved with Quorumix.",
         .x = 16, .y = 200, .width = 352, .height = 16, .page = kNotesCosts},

        {.id = 6101, .kind = ControlKind::CheckBox, .text = "&Early Global License Request", .x = 16, .y = 112, .width = 130, .height = 10, .page = kGlobal},
        {.id = -1, .kind = ControlKind::Static, .text = "Request new License", .x = 28, .y = 128, .width = 76, .height = 8, .page = kGlobal},
        {.id = 6105, .kind = ControlKind::Edit, .text = "", .x = 106, .y = 126, .width = 30, .height = 12, .maxLength = 5, .page = kGlobal},
        {.id = -1, .kind = ControlKind::Static, .text = "before current Maximum.", .x = 140, .y = 128, .width = 100, .height = 8, .page = kGlobal},
        {.id = 5381, .kind = ControlKind::PushButton, .text = "Global &Password", .x = 16, .y = 150, .width = 70, .height = 14, .page = kGlobal},
    };
    // This has to come before the loop, or these controls would miss the offset and sit 22 units
    // too high, towards the tabs.
    c.insert(c.end(), pages.begin(), pages.end());
    // The page contents sit below the three rows of tabs.
    for (ControlTemplate& control : c)
        if (control.page != 0) control.y += kBelowTabRows;
    return c;
}

// Only the name and the font differ between the two sizes. Dialog units grow with the font, so the
// same 384 by 290 gives a larger window at 10 points than at 8.
DialogTemplate ProfileEditor(const char* name, int fontPoints) {
    // .tabRows and kBelowTabRows belong together, but neither is computed from the other. If the
    // labels are laid out in another number of rows, both need changing.
    return DialogTemplate{
        .name = name,
        .caption = "License Profile",
        .width = 384,
        .height = 290,
        .controls = EditorControls(),
        .pages = {{"DOS/Windows Files"}, {"Local Windows Files"}, {"Macintosh Files"},
                  {"OS/2 Files"}, {"Files Tracked"}, {"Groups Tracked"},
                  {"Suite/Time Restrictions"}, {"Notes/Costs"}, {"Global License Sharing"}},
        .tabX = 4,
        .tabY = 74,
        .tabWidth = 376,
        .tabHeight = 190,
        .tabRows = 3,
        .fontPoints = fontPoints,
    };
}

}  // namespace

// A const object at namespace scope is private to its source file by default; declaring it extern
// first lets other files link to it.
extern const DialogTemplate kProfileEditorLarge;
// ProfileEditor runs during static initialization, so an initializer in another source file cannot
// count on this template being filled in yet.
const DialogTemplate kProfileEditorLarge = ProfileEditor("2100", 10);

extern const DialogTemplate kProfileEditor;
const DialogTemplate kProfileEditor = ProfileEditor("2101", 8);

}  // namespace qx::res::dialogs
