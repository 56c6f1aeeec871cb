// The tracked-file lists (one entry per segment, empty slots reused) and the tracked groups (the
// GROUPS set) on the demo network.
#include <gtest/gtest.h>

#include "net/byte_order.h"
#include "profiles/profile_names.h"
#include "profiles/profile_record.h"
#include "profiles/tracked_files.h"
#include "profiles/tracked_groups.h"
#include "profiles_on_network.h"

namespace qx::profiles {
namespace {

// Each test starts from a new profile EXCEL that holds no entries. The tests change it through the
// list and group functions, then check both the names those functions read back and the raw
// segments, because reused slots, continuation flags and the Macintosh blank show only in the
// segments.
class TrackedListsOnNetWare : public testing::ProfilesOnNetwork {
protected:
    void SetUp() override {
        ProfilesOnNetwork::SetUp();
        Start();
        ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    }
    // Reads the whole of each segment in stored order and skips none, so an index here is a slot
    // number. ReadFileList differs: it passes over empty slots and drops the Macintosh blank.
    std::vector<std::string> Texts(const char* property) {
        std::vector<std::string> texts;
        for (const StoredSegment& s : Segments("EXCEL", property))
            texts.push_back(SegmentText(s.data, 0, s.data.size()));
        return texts;
    }
};

TEST_F(TrackedListsOnNetWare, AnEmptySlotIsReusedAndTheLastStaysLast) {
    const char* fn = FileListProperty(FileListKind::DosWindows);
    for (const char* file : {"A.EXE", "B.EXE", "C.EXE"})
        EXPECT_EQ(StoreFileEntry(c(), "EXCEL", FileListKind::DosWindows, file),
                  FileEntryStored::Added);
    // The first entry went into the zero segment CreateProfile left.
    EXPECT_EQ(Texts(fn), (std::vector<std::string>{"A.EXE", "B.EXE", "C.EXE"}));
    // 0xFF marks a segment that another one follows, 0x00 the last; three entries therefore give
    // FF, FF, 00.
    EXPECT_EQ(Flags("EXCEL", fn), (std::vector<uint8_t>{0xFF, 0xFF, 0x00}));

    // Removal zeroes the slot where it stands and leaves its 0xFF, so C.EXE behind it stays
    // reachable. Readers have to step over a zero segment instead of taking it for the end of the
    // list.
    EXPECT_TRUE(RemoveFileEntry(c(), "EXCEL", FileListKind::DosWindows, "B.EXE"));
    const auto segments = Segments("EXCEL", fn);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[1].data, net::Segment{});
    EXPECT_EQ(segments[1].more, 0xFF);
    EXPECT_EQ(ReadFileList(c(), "EXCEL", FileListKind::DosWindows),
              (std::vector<std::string>{"A.EXE", "C.EXE"}));

    // D.EXE lands in slot 1, which B.EXE left, and not behind C.EXE. The order of a list is
    // therefore slot order, not the order of adding, and the flags stay as they were.
    EXPECT_EQ(StoreFileEntry(c(), "EXCEL", FileListKind::DosWindows, "D.EXE"),
              FileEntryStored::Added);
    EXPECT_EQ(Texts(fn), (std::vector<std::string>{"A.EXE", "D.EXE", "C.EXE"}));
    EXPECT_EQ(Flags("EXCEL", fn), (std::vector<uint8_t>{0xFF, 0xFF, 0x00}));

    // A duplicate is reported without touching the change count or adding a segment; removing a
    // name that is not listed answers false.
    const unsigned before = changes();
    EXPECT_EQ(StoreFileEntry(c(), "EXCEL", FileListKind::DosWindows, "C.EXE"),
              FileEntryStored::AlreadyListed);
    EXPECT_EQ(changes(), before);
    EXPECT_EQ(Texts(fn).size(), 3u);
    EXPECT_FALSE(RemoveFileEntry(c(), "EXCEL", FileListKind::DosWindows, "NONE.EXE"));
}

// A segment holds 127 bytes and the zero: a longer entry is refused whole, never stored cut.
TEST_F(TrackedListsOnNetWare, AnEntryLongerThanASegmentHoldsIsRefused) {
    const char* mac = FileListProperty(FileListKind::Macintosh);
    // The prefix is 11 characters with its blank, and 11 + 116 = 127, which leaves one byte of the
    // 128 for the zero. One more W would take that byte.
    const std::string fits = " VOL1:APPS:" + std::string(116, 'W');  // 127 bytes, blank included
    const unsigned before = changes();
    EXPECT_EQ(StoreFileEntry(c(), "EXCEL", FileListKind::Macintosh, fits + "W"),
              FileEntryStored::TooLong);
    EXPECT_EQ(changes(), before);
    // The refusal comes before any segment of the property is written, so a failed first entry
    // leaves no empty slot behind.
    EXPECT_TRUE(Segments("EXCEL", mac).empty()) << "nothing written";
    EXPECT_EQ(StoreFileEntry(c(), "EXCEL", FileListKind::Macintosh, fits), FileEntryStored::Added);
    EXPECT_EQ(Texts(mac), std::vector<std::string>{fits});
}

TEST_F(TrackedListsOnNetWare, AListWithoutItsPropertyIsCreated) {
    const char* tracked = FileListProperty(FileListKind::Tracked);
    EXPECT_TRUE(ReadFileList(c(), "EXCEL", FileListKind::Tracked).empty());
    // Storing makes the missing property by itself; the read before it just answers an empty list.
    StoreFileEntry(c(), "EXCEL", FileListKind::Tracked, "SYS:\\DATA\\README.TXT");
    net::Segment expected{};
    // The text has exactly 20 characters, so the copy leaves out the terminator; the zeros of
    // `expected` supply it and require the rest of the segment to be zero as well.
    std::memcpy(expected.data(), "SYS:\\DATA\\README.TXT", 20);
    const auto segments = Segments("EXCEL", tracked);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].data, expected);
    EXPECT_EQ(segments[0].more, 0);
}

// The leading blank is part of the stored entry but not of the name callers see: reading drops it,
// and removal has to find the entry by the name without it. TeachText, stored without a blank,
// reads back unchanged.
TEST_F(TrackedListsOnNetWare, MacintoshEntriesWithAPathKeepTheirBlankOutOfSight) {
    StoreFileEntry(c(), "EXCEL", FileListKind::Macintosh, " SYS:APPS:Word 5");
    StoreFileEntry(c(), "EXCEL", FileListKind::Macintosh, "TeachText");
    EXPECT_EQ(Segments("EXCEL", "FN_MAC")[0].data[0], ' ');
    EXPECT_EQ(ReadFileList(c(), "EXCEL", FileListKind::Macintosh),
              (std::vector<std::string>{"SYS:APPS:Word 5", "TeachText"}));
    EXPECT_TRUE(RemoveFileEntry(c(), "EXCEL", FileListKind::Macintosh, "SYS:APPS:Word 5"));
    EXPECT_EQ(ReadFileList(c(), "EXCEL", FileListKind::Macintosh),
              (std::vector<std::string>{"TeachText"}));
}

TEST_F(TrackedListsOnNetWare, EveryKindHasItsProperty) {
    struct {
        FileListKind kind;
        const char* property;
    } cases[] = {{FileListKind::DosWindows, "FN"},        {FileListKind::Macintosh, "FN_MAC"},
                 {FileListKind::Os2Gui, "FN_OS2_GUI"},    {FileListKind::Os2NonGui, "FN_OS2_CMD"},
                 {FileListKind::LocalWindows, "FN_LWIN"}, {FileListKind::Tracked, "FN_TRACKED"}};
    for (auto t : cases) {
        EXPECT_STREQ(FileListProperty(t.kind), t.property);
        // The same name goes into each kind without clashing, since the lists are separate
        // properties. FN also ends with one segment, because X.EXE fills the zero segment already
        // there.
        StoreFileEntry(c(), "EXCEL", t.kind, "X.EXE");
        EXPECT_EQ(Segments("EXCEL", t.property).size(), 1u) << t.property;
    }
}

TEST_F(TrackedListsOnNetWare, GroupsAreASetOfGroupObjects) {
    // The scan replaces the start value in `id` with the ID of the group it finds; that ID is what
    // the set must hold further down.
    uint32_t id = net::kScanStart;
    net::ScannedObject group;
    ASSERT_EQ(
        c().store().ScanObject(c().state().CurrentConnection, "*", net::kTypeGroup, &id, &group),
        0);
    // Reading creates the set when it is missing.
    EXPECT_TRUE(ReadTrackedGroupNames(c(), "EXCEL").empty());
    uint32_t sequence = net::kScanStart;
    net::ScannedProperty groups;
    ASSERT_EQ(
        c().store().ScanProperty(c().state().CurrentConnection, "EXCEL", net::kTypeLicenseProfile,
                                 kGroupsProperty, &sequence, &groups),
        0);
    // Comparing the masked value with the full mask requires all of its bits; a plain non-zero
    // test would pass with just one of them.
    EXPECT_EQ(groups.flags & net::kSetPropertyFlags, net::kSetPropertyFlags);

    EXPECT_EQ(AddTrackedGroup(c(), "EXCEL", group.name), 0);
    EXPECT_EQ(AddTrackedGroup(c(), "EXCEL", group.name), kMemberExists);
    // This is a total and not a difference, so a change counted anywhere earlier in the test would
    // shift it. The two removals below raise it by one only, as the second finds no member and
    // fails.
    EXPECT_EQ(changes(), 2u);
    EXPECT_EQ(ReadTrackedGroupIds(c(), "EXCEL"), (std::vector<uint32_t>{id}));
    EXPECT_EQ(ReadTrackedGroupNames(c(), "EXCEL"), (std::vector<std::string>{group.name}));
    const auto segment = Segments("EXCEL", kGroupsProperty);
    ASSERT_EQ(segment.size(), 1u);

    EXPECT_EQ(RemoveTrackedGroup(c(), "EXCEL", group.name), 0);
    EXPECT_NE(RemoveTrackedGroup(c(), "EXCEL", group.name), 0);
    EXPECT_EQ(changes(), 3u);
    EXPECT_TRUE(ReadTrackedGroupNames(c(), "EXCEL").empty());
}

}  // namespace
}  // namespace qx::profiles
