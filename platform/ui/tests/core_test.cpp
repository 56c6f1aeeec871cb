/*
 * Checks the display-independent helpers: case-blind name comparison, code page conversion, menu
 * editing, coordinate mapping and canvas recording. Each test builds its own values and needs no
 * host or window. The tables run several inputs through the same expectations and print the
 * failing input.
 */
#include <gtest/gtest.h>

#include "ui/code_pages.h"
#include "ui/menu.h"
#include "ui/recording_canvas.h"
#include "ui/text_case.h"

namespace qx::ui {
namespace {

TEST(TextCase, NamesCompareWithoutRegardToCase) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
        bool aStartsWithB;
    } cases[] = {
        {"QuorumixApp", "QUORUMIXAPP", true, true},
        {"print_rpt", "PRINT_RPT", true, true},
        {"PRINT_RPT_PP", "print_rpt", false, true},
        {"PRINT", "PRINT_RPT", false, false},
        {"ABC", "ABD", false, false},
        {"", "", true, true},
        {"x", "", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        // Equality is checked in both directions because it must be symmetric; the prefix test
        // isn't, as "PRINT_RPT_PP" starts with "print_rpt" but not the reverse.
        EXPECT_EQ(EqualsNoCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
        EXPECT_EQ(StartsWithNoCase(c.a, c.b), c.aStartsWithB) << c.a << " / " << c.b;
    }
}

TEST(CodePages, OemTextRoundTripsThroughUtf8) {
    // Some literals are split before an "e" because a hex escape takes in every hex digit that
    // follows; unsplit, \x9F and e would be read as one number.
    struct Case {
        const char* utf8;
        const char* oem;
    } cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         "Gr\x81\xE1"
         "e"},                                                     // ü ß
        {"\xC3\x84rger \xC3\xA9t\xC3\xA9", "\x8Erger \x82t\x82"},  // Ä é
        {"\xC2\xA3 5", "\x9C 5"},                                  // £
        {"\xE2\x94\x80\xE2\x96\x88", "\xC4\xDB"},                  // box drawing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiToOem(c.utf8), c.oem) << c.utf8;
        EXPECT_EQ(OemToAnsi(c.oem), c.utf8) << c.utf8;
    }
}

TEST(CodePages, CharactersTheOemSetLacksBecomeQuestionMarks) {
    // The euro sign's three UTF-8 bytes give one question mark, not three.
    EXPECT_EQ(AnsiToOem("\xE2\x82\xAC 10"), "? 10");  // €
    // The byte FF can't occur in valid UTF-8, so it is replaced by itself and the text around it
    // survives.
    EXPECT_EQ(AnsiToOem("bad \xFF byte"), "bad ? byte");
    EXPECT_EQ(Cp1252ToCp437("\x80\xE9"), "?\x82");
    // 82 is é in code page 437 and has a match in 1252; DB is a solid block and has none.
    EXPECT_EQ(Cp437ToCp1252("\x82\xDB"), "\xE9?");
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC"), "\x80");
}

TEST(Menu, ItemsAreGrayedRenamedRemovedAndInsertedById) {
    MenuTemplate t{
        "M",
        {{"&Administration",
          0,
          kMenuNone,
          {{"a", 6211, kMenuNone, {}}, {"b", 463, kMenuNone, {}}, {"c", 621, kMenuNone, {}}}},
         {"&Reports", 0, kMenuNone, {{"&Current log file: METER.LOG", 799, kMenuNone, {}}}}}};
    Menu m(t);
    m.RemoveItem(6211);
    EXPECT_EQ(m.CountItems(6211), 0);
    EXPECT_TRUE(m.InsertItemBefore(621, {"a", 6211, kMenuNone, {}}));
    EXPECT_EQ(m.CountItems(6211), 1);
    // Removing 6211 left 463 and 621, so inserting before 621 puts it at index 1.
    EXPECT_EQ(m.FindPopup("&Administration")->children[1].id, 6211);
    EXPECT_TRUE(m.SetItemText(799, "&Current log file: METER.001"));
    EXPECT_EQ(m.ItemText(799), "&Current log file: METER.001");
    EXPECT_TRUE(m.EnablePopup("&Reports", false));
    EXPECT_TRUE(m.FindPopup("&Reports")->IsGrayed());
    // IsEnabled looks at the item's own state, while CanChoose also takes the popup above it into
    // account. Item 799 is therefore enabled yet can't be chosen.
    EXPECT_TRUE(m.IsEnabled(799));
    EXPECT_FALSE(m.CanChoose(799)) << "a grayed popup grays what it holds";
    EXPECT_TRUE(m.CanChoose(621));
    m.EnableItem(463, false);
    EXPECT_FALSE(m.IsEnabled(463));
    EXPECT_FALSE(m.CanChoose(463));
    // An id that isn't in the menu counts as not enabled.
    EXPECT_FALSE(m.IsEnabled(12345));
}

TEST(Mapping, ALogicalPageLaidOntoInches) {
    // The history graph's print mapping: 600 x 460 units onto 7.5 x 10 inches at 300 dpi.
    const Mapping m = Mapping::PageOntoInches(600, 460, 7.5, 10, DeviceCaps{2550, 3300, 300, 300});
    // 7.5 inches at 300 dpi is 2250 dots, and 10 inches is 3000.
    EXPECT_EQ(m.viewportExtent, (Size{2250, 3000}));
    EXPECT_EQ(m.ToDevice({600, 460}), (Point{2250, 3000}));
    // Fractions are dropped, not rounded: 30 * 2250 / 600 is 112.5 and gives 112, and 55 * 3000 /
    // 460 is about 358.7 and gives 358.
    EXPECT_EQ(m.ToDevice({30, 55}), (Point{112, 358}));
    EXPECT_EQ(m.ToLogical({2250, 3000}), (Point{600, 460}));
}

TEST(RecordingCanvas, ReplaysOntoAnotherCanvas) {
    RecordingCanvas first;
    first.SetBrush(Brush::Hatched(Rgb(255, 0, 0), HatchStyle::BackwardDiagonal));
    first.Pie(Rect{10, 340, 90, 420}, Point{130, 380}, Point{50, 300});
    first.FloodFill(104, 349, Rgb(0, 0, 0));
    first.DrawIcon(10, 16, "HistoryGraph");
    RecordingCanvas second;
    first.ReplayOnto(second);
    EXPECT_EQ(second.Lines(), first.Lines());
    EXPECT_EQ(first.Lines()[1], "Pie 10 340 90 420 130 380 50 300");
}

}  // namespace
}  // namespace qx::ui
