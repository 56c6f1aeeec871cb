/*
 * Checks the list box model on its own, without a dialog: sorting, searching, selection, deletion
 * and the data hidden behind a tab. The constructor's first flag turns sorting on and its second
 * allows multiple selection. Positions count from 0, and kError reports a position or text that
 * can't be used or found.
 */
#include <gtest/gtest.h>

#include "ui/list_model.h"

namespace qx::ui {
namespace {

std::vector<std::string> Items(const ListModel& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i) out.push_back(l.Text(i));
    return out;
}

// ALPHA and alpha compare equal, so they stay in the order they were added. The two bravo items
// differ after the tab, where 1 sorts before 2.
TEST(ListModel, SortedListOrdersCaseInsensitivelyKeepingArrivalOrderOfEquals) {
    ListModel list(true);
    for (const char* s :
         {"delta", "ALPHA", "Charlie", "alpha", "bravo\t00000001", "Bravo\t00000002", "zS:NTONE"})
        list.Add(s);
    EXPECT_EQ(Items(list),
              (std::vector<std::string>{"ALPHA", "alpha", "bravo\t00000001", "Bravo\t00000002",
                                        "Charlie", "delta", "zS:NTONE"}));
}

// The second character decides among a b, A_B, a1 and AB: space, underscore, digit, letter. A
// plain ASCII comparison would put the underscore after the digits.
TEST(ListModel, PunctuationSortsBeforeDigitsAndDigitsBeforeLetters) {
    ListModel list(true);
    for (const char* s : {"b", "A_B", "a1", "AB", "_x", "9", "a b", "Z"}) list.Add(s);
    EXPECT_EQ(Items(list),
              (std::vector<std::string>{"_x", "9", "a b", "A_B", "a1", "AB", "b", "Z"}));
}

TEST(ListModel, AddAnswersTheIndexWhereTheItemLanded) {
    ListModel sorted(true);
    EXPECT_EQ(sorted.Add("M"), 0);
    // Sorts before M and takes its index, so an index kept from an earlier Add may be out of date
    // after the next one.
    EXPECT_EQ(sorted.Add("a"), 0);
    EXPECT_EQ(sorted.Add("z"), 2);
    ListModel plain(false);
    EXPECT_EQ(plain.Add("M"), 0);
    EXPECT_EQ(plain.Add("a"), 1);
    EXPECT_EQ(plain.Insert(0, "first"), 0);
    // The list has three items, so position 7 is refused and nothing is added.
    EXPECT_EQ(plain.Insert(7, "bad"), ListModel::kError);
    EXPECT_EQ(Items(plain), (std::vector<std::string>{"first", "M", "a"}));
}

TEST(ListModel, PrefixSearchStartsAfterTheIndexAndWrapsOnce) {
    ListModel list(false);
    for (const char* s : {"ALPHA\t0001", "beta", "Alpine", "gamma"}) list.Add(s);
    // The search begins one past start, and -1 begins at the top. From 2, "AL" passes gamma, wraps
    // and finds item 0. An empty prefix matches the very next item, and a start past the end, such
    // as 99, still finds gamma.
    struct Case {
        int start;
        const char* prefix;
        int expected;
    } cases[] = {
        {-1, "al", 0}, {0, "al", 2},    {2, "AL", 0},
        {3, "alp", 0}, {-1, "BETA", 1}, {-1, "delta", ListModel::kError},
        {-1, "", 0},   {1, "", 2},      {99, "gam", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.FindPrefix(c.start, c.prefix), c.expected) << c.start << " " << c.prefix;
}

TEST(ListModel, ExactSearchComparesTheWholeTextIgnoringCase) {
    ListModel list(false);
    for (const char* s : {"ALPHA", "alpha\t0001", "Alpha"}) list.Add(s);
    EXPECT_EQ(list.FindExact(-1, "alpha"), 0);
    // Item 1 is passed over because its hidden part belongs to the text being compared.
    EXPECT_EQ(list.FindExact(0, "alpha"), 2);
    EXPECT_EQ(list.FindExact(-1, "alpha\t0001"), 1);
    EXPECT_EQ(list.FindExact(-1, "alp"), ListModel::kError);
}

TEST(ListModel, SingleSelectionKeepsOneItem) {
    ListModel list(false);
    for (const char* s : {"a", "b", "c"}) list.Add(s);
    EXPECT_EQ(list.Selected(), ListModel::kError);
    list.Select(1);
    // Replaces the selection of item 1 instead of adding to it.
    list.Select(2);
    EXPECT_EQ(list.SelectedIndexes(), std::vector<int>{2});
    EXPECT_FALSE(list.SetSelected(0, true));  // only multiple-selection lists
    // In a single-selection list, -1 clears the selection.
    list.Select(-1);
    EXPECT_EQ(list.SelectedCount(), 0);
}

TEST(ListModel, MultipleSelectionAndTheCaret) {
    ListModel list(false, true);
    for (const char* s : {"a", "b", "c", "d"}) list.Add(s);
    list.SetSelected(3, true);
    list.SetSelected(1, true);
    EXPECT_EQ(list.SelectedIndexes(), (std::vector<int>{1, 3}));
    // The caret follows the item set last, not the one set first.
    EXPECT_EQ(list.Caret(), 1);
    EXPECT_EQ(list.Selected(), 1);
    // Here -1 stands for every item, so the whole list is cleared or selected in one call.
    list.SetSelected(-1, false);
    EXPECT_EQ(list.SelectedCount(), 0);
    list.SetSelected(-1, true);
    EXPECT_EQ(list.SelectedCount(), 4);
}

TEST(ListModel, DeletingShiftsSelectionAndReportsWhatIsLeft) {
    ListModel list(false, true);
    for (const char* s : {"a", "b", "c"}) list.Add(s);
    list.SetSelected(2, true);
    // Returns how many items remain, not a position. The selection moves with its item: c was at 2
    // and is now at 1.
    EXPECT_EQ(list.Delete(0), 2);
    EXPECT_EQ(list.SelectedIndexes(), std::vector<int>{1});
    EXPECT_EQ(list.Delete(5), ListModel::kError);
    EXPECT_EQ(list.Text(5), "");
}

TEST(ListModel, TheTextAfterTheFirstTabIsHiddenData) {
    EXPECT_EQ(ListModel::VisiblePart("ALPHA\t0001"), "ALPHA");
    EXPECT_EQ(ListModel::HiddenData("ALPHA\t0001"), "0001");
    // Only the first tab splits the text; later ones stay in the hidden data.
    EXPECT_EQ(ListModel::HiddenData("NAME\t00000000\t0000001f"), "00000000\t0000001f");
    EXPECT_EQ(ListModel::VisiblePart("plain"), "plain");
    EXPECT_EQ(ListModel::HiddenData("plain"), "");
}

TEST(ListModel, HoldsMoreThan64KilobytesOfText) {
    ListModel list(false);
    const std::string big(1000, 'x');
    // Each item has 1001 or 1002 characters, which makes 100190 in total and so well over 65536.
    for (int i = 0; i < 100; ++i) list.Add(big + std::to_string(i));
    EXPECT_EQ(list.Count(), 100);
    EXPECT_EQ(list.Text(99), big + "99");
}

}  // namespace
}  // namespace qx::ui
