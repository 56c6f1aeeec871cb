// The shared window helpers that need no network: the large-item list box, its painter, the
// colour schemes, the busy bar and the value box.
#include <gtest/gtest.h>

#include "catalog/console_resources.h"
#include "console/helpers/busy_bar.h"
#include "console/helpers/dialog_colors.h"
#include "console/helpers/large_item_list.h"
#include "console/helpers/value_box.h"
#include "ui/headless/headless_host.h"

namespace qx::console::helpers {
namespace {

// Every test gets a fresh pair. The blocks are declared before the list because the list is built
// on them and must be destroyed first.
class LargeItemListTest : public ::testing::Test {
protected:
    MemoryBlocks blocks;
    LargeItemListBox list{blocks};
};

TEST_F(LargeItemListTest, HoldsMoreThan64KilobytesOfText) {
    const std::string line(1000, 'x');
    // Ten texts of 1001 characters and ninety of 1002 make 100190 bytes, well over 65536. The
    // returned index equals i because each text is appended at the end.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(list.AddString(std::to_string(i) + line), i);
    EXPECT_GT(blocks.BytesInUse(), 64u * 1024u);
    std::string text;
    ASSERT_EQ(list.GetText(99, &text), 1);
    EXPECT_EQ(text, "99" + line);
    // Scratch is called on the class, not on this list, so its text is that of the latest read and
    // a caller must copy what it wants to keep.
    EXPECT_EQ(LargeItemListBox::Scratch(), text) << "the shared scratch copy";
}

TEST_F(LargeItemListTest, DeletingFreesTheBlock) {
    list.AddString("ALPHA");
    list.AddString("BRAVO");
    // With kRawHandle added to the index, GetText returns the item's block handle instead of a
    // text, so no output string is needed.
    const long handle = list.GetText(0 | LargeItemListBox::kRawHandle, nullptr);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(list.DeleteString(0), 1);
    // Locking the old handle gives null once its block is freed, while BRAVO's block remains.
    EXPECT_EQ(blocks.Lock(static_cast<MemoryBlocks::Handle>(handle)), nullptr);
    EXPECT_EQ(blocks.BlockCount(), 1u);
    std::string text;
    EXPECT_EQ(list.GetText(1, &text), LargeItemListBox::kError) << "the deleted index is gone";
    // BRAVO moved down from index 1 to 0, so indexes kept from before a deletion are stale.
    EXPECT_EQ(list.GetText(0, &text), 1);
    EXPECT_EQ(text, "BRAVO");
    EXPECT_EQ(list.DeleteString(5), LargeItemListBox::kError);
}

TEST_F(LargeItemListTest, AllocationFailureAnswers255) {
    // The four characters of "ABCD" fit under the limit of 10; the second text does not fit in
    // what is left. The failed call must add no row, hence the count of 1.
    blocks.SetLimit(10);
    EXPECT_EQ(list.AddString("ABCD"), 0);
    EXPECT_EQ(list.AddString("a text too long for what is left"),
              LargeItemListBox::kAllocationFailed);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(LargeItemListTest, FindsByPrefixIgnoringCaseAndWrapping) {
    for (const char* s : {"WordPerfect\t0001", "Excel\t0002", "WORDSTAR\t0003"}) list.AddString(s);
    EXPECT_EQ(list.FindString(-1, "word"), 0);
    // Items 0 and 2 both start with "word" when case is ignored. Starting from 1 gives 2, which
    // shows that the search runs forward from the start.
    EXPECT_EQ(list.FindString(1, "word"), 2);
    EXPECT_EQ(list.FindString(2, "EXC"), 1) << "wraps over the end once";
    // No item matches, so the search must end after one pass and answer -1.
    EXPECT_EQ(list.FindString(0, "Lotus"), -1);
}

TEST_F(LargeItemListTest, DrawsTheVisiblePart) {
    list.AddString("WORDPERFECT\t00000001");
    EXPECT_EQ(list.SetTabStops({40, 80}), 1);
    // The tab stops set through one list are read through the class, so they are shared between
    // lists.
    EXPECT_EQ(LargeItemListBox::TabStops(), (std::vector<int>{40, 80}));
    ui::RecordingCanvas selected, plain;
    // The request's text is empty on purpose: the painter has to fetch the text from the list by
    // index.
    DrawLargeItem(selected, list,
                  {.listId = 1,
                   .index = 0,
                   .text = "",
                   .rect = {0, 16, 100, 32},
                   .selected = true,
                   .focused = false});
    DrawLargeItem(plain, list,
                  {.listId = 1,
                   .index = 0,
                   .text = "",
                   .rect = {0, 16, 100, 32},
                   .selected = false,
                   .focused = false});
    // The part after the tab, an ID here, is stored with the item but not drawn.
    EXPECT_EQ(selected.Texts(), std::vector<std::string>{"WORDPERFECT"});
    // The first call is the background fill: black for a selected row, white otherwise.
    EXPECT_EQ(selected.Calls()[0].brush.color, ui::Rgb(0, 0, 0));
    EXPECT_EQ(plain.Calls()[0].brush.color, ui::Rgb(255, 255, 255));
    // The text is the last call and starts at the top left of the row's rectangle, (0, 16).
    EXPECT_EQ(plain.Calls().back().a, (ui::Point{0, 16}));
}

// The large-item list box installed on a dialog's list control (the report definition's user
// list, 108 of template "300"): the dialog's list calls reach the blocks, in the installer's order.
TEST(LargeItemListControlTest, InstalledOnADialogsList) {
    ui::headless::HeadlessHost host{res::ConsoleResources()};
    ui::DialogProcedure procedure;
    auto d = host.Open("300", procedure);
    // Declared before the control so that it outlives it.
    MemoryBlocks blocks;
    // A plain byte comparison: 'B' (0x42) sorts before 'a' (0x61), and 'a' before 'b' (0x62). This
    // gives the order checked below.
    LargeItemListControl users(blocks,
                               [](std::string_view a, std::string_view b) { return a.compare(b); });
    users.Install(*d, 108);
    for (const char* name : {"bravo\t01", "BRAVO\t02", "alpha\t03"}) d->AddItem(108, name);
    ASSERT_EQ(d->ItemCount(108), 3);
    EXPECT_EQ(d->ItemText(108, 0), "BRAVO\t02") << "case-sensitive order";
    EXPECT_EQ(d->ItemText(108, 1), "alpha\t03");
    EXPECT_EQ(d->ItemText(108, 2), "bravo\t01");
    // Reading through List reaches the control's own model, which has a row for each item but no
    // text.
    EXPECT_EQ(d->List(108)->Text(0), "") << "the texts live in the blocks only";
    EXPECT_EQ(blocks.BlockCount(), 3u);
    // Item 0 also matches when case is ignored; the answer 2 shows that the search began at item
    // 1.
    EXPECT_EQ(d->FindPrefix(108, 1, "BRA"), 2) << "the box searches from the start item on";
    EXPECT_EQ(d->FindExact(108, -1, "ALPHA\t03"), 1) << "whole text, ignoring case";

    // A selection stays with its item when another is put in front of it.
    d->SetItemSelected(108, 1, true);
    // 'A' (0x41) sorts before 'B', so the new item takes index 0 and the selected alpha moves from
    // 1 to 2.
    d->AddItem(108, "ALPHA\t04");
    EXPECT_EQ(d->SelectedIndexes(108), std::vector<int>{2});
    EXPECT_EQ(d->ItemText(108, 2), "alpha\t03");

    // The answer is the number of items left: four minus the one just added.
    EXPECT_EQ(d->DeleteItem(108, 0), 3);
    EXPECT_EQ(blocks.BlockCount(), 3u) << "the item's block is freed";
    // Only 4 more bytes are allowed, so the next text cannot be stored. The dialog reports the
    // list model's own error value, and no row without a text may remain.
    blocks.SetLimit(blocks.BytesInUse() + 4);
    EXPECT_EQ(d->AddItem(108, "a text longer than what is left"), ui::ListModel::kError);
    EXPECT_EQ(d->ItemCount(108), 3);

    // Uninstalling empties the list and frees every block.
    users.Uninstall();
    EXPECT_EQ(d->ItemCount(108), 0);
    EXPECT_EQ(blocks.BlockCount(), 0u);
    d->AddItem(108, "plain");
    EXPECT_EQ(d->List(108)->Text(0), "plain") << "the list keeps its own texts again";
    host.Finish(*d);
}

TEST(ColorSchemes, DialogAndAlternateColors) {
    const SharedBrushes brushes = CreateSharedBrushes(false);
    EXPECT_EQ(brushes.dialogBackground.color, ui::Rgb(223, 223, 223));
    EXPECT_EQ(CreateSharedBrushes(true).dialogBackground.color, ui::Rgb(0, 255, 255));
    EXPECT_EQ(brushes.hatchedRed.kind, ui::Brush::Kind::Hatched);

    const ui::ColorScheme scheme = DialogColors(false, brushes);
    EXPECT_EQ(scheme.edit.text, ui::Rgb(0, 0, 255));
    EXPECT_TRUE(scheme.edit.transparentText);
    EXPECT_EQ(scheme.listBox.textBackground, ui::Rgb(192, 192, 192));
    EXPECT_EQ(scheme.staticText.text, ui::Rgb(0, 0, 112));
    EXPECT_EQ(scheme.dialog.background, ui::Rgb(223, 223, 223));
    EXPECT_EQ(scheme.scrollBar.textBackground, ui::Rgb(20, 100, 33));
    EXPECT_EQ(scheme.other.background, ui::Rgb(192, 192, 192));
    // With the first argument true the dialog background is left unset instead of taking the grey
    // brush.
    EXPECT_FALSE(DialogColors(true, brushes).dialog.background) << "the 3-D controls colour it";

    // The alternate scheme is built from the same brushes, yet its dialog is white where the first
    // scheme's is grey.
    const ui::ColorScheme alternate = AlternateColors(brushes);
    EXPECT_EQ(alternate.messageBox.background, ui::Rgb(0, 128, 0));
    EXPECT_EQ(alternate.listBox.text, ui::Rgb(0, 128, 0));
    EXPECT_EQ(alternate.staticText.text, ui::Rgb(0, 0, 128));
    EXPECT_EQ(alternate.dialog.background, ui::Rgb(255, 255, 255));
}

TEST(BusyBarTest, OneBarWithItsTexts) {
    ui::headless::HeadlessHost host{res::ConsoleResources()};
    BusyBar bar(host);
    // Text may be called before Open; it must then do nothing and must not create a window.
    bar.Text(10, 10, "ignored", ui::Rgb(0, 0, 0), ui::Rgb(255, 255, 255));
    EXPECT_EQ(bar.Window(), nullptr) << "no bar: nothing drawn, nothing fails";

    ui::Window* w = bar.Open(0, 60);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "WAIT");
    // The bar is 600 wide and centred on a screen of 1024: 512 - 300 = 212.
    EXPECT_EQ(w->Spec().x, 1024 / 2 - 300);
    EXPECT_EQ(w->Spec().y, 100);
    EXPECT_EQ(w->Spec().width, 600);
    EXPECT_EQ(bar.Open(0, 60), w) << "at most one";
    bar.Text(20, 8, "Polling ALPHA", ui::Rgb(0, 0, 255), ui::Rgb(255, 255, 255));
    auto canvas = host.PaintWindow(*w);
    EXPECT_EQ(canvas->Texts(), std::vector<std::string>{"Polling ALPHA"});
    bool bold = false;
    // The loop keeps the result of the last SetFont call, so a later change to another font would
    // fail the check.
    for (const ui::DrawCall& call : canvas->Calls())
        if (call.op == ui::DrawCall::Op::SetFont)
            bold = call.font.face == "Arial" && call.font.weight == 700 && call.font.height == 18;
    EXPECT_TRUE(bold);
    bar.Close();
    EXPECT_EQ(bar.Window(), nullptr);

    // On a screen 500 wide, half is 250, and taking off 300 would give -50, left of the screen.
    host.SetScreen({500, 400, 96, 96});
    ui::Window* narrow = bar.Open(0, 40);
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(narrow->Spec().x, 250) << "half the screen, not less 300 when that half is small";
}

TEST(ValueBoxTest, InformationWithoutOwner) {
    ui::headless::HeadlessHost host{res::ConsoleResources()};
    ShowValueBox(host, "QUORUMIX: ERROR REMOVING REGISTRY!");
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    const ui::MessageBoxRequest& box = host.MessageBoxes()[0].request;
    EXPECT_EQ(box.caption, "Value");
    EXPECT_EQ(box.icon, ui::MessageIcon::Information);
    // Owner 0 means the box belongs to no window, so it can be shown before one exists.
    EXPECT_EQ(box.owner, 0u);
}

}  // namespace
}  // namespace qx::console::helpers
