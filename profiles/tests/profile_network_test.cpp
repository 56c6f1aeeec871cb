// The license profile record on the demo network's NetWare 3 server ALPHA and NT server
// CHARLIE: a new profile's properties and bytes, the repairs, the limit, note and global
// writers, passwords, rename, delete and copy, and who counts a profile change.
#include <gtest/gtest.h>

#include <functional>

#include "net/byte_order.h"
#include "profiles/depth_table.h"
#include "profiles/profile_copy.h"
#include "profiles/profile_global.h"
#include "profiles/profile_limits.h"
#include "profiles/profile_messages.h"
#include "profiles/profile_names.h"
#include "profiles/profile_notes.h"
#include "profiles/profile_object.h"
#include "profiles/profile_options.h"
#include "profiles/profile_passwords.h"
#include "profiles/profile_record.h"
#include "profiles/tracked_files.h"
#include "profiles/tracked_groups.h"
#include "profiles_on_network.h"

namespace qx::profiles {
namespace {

using testing::ProfilesOnNetwork;

// Runs the license profile functions against the demo network, each TEST_P once on NetWare (false)
// and once on NT (true). A test usually changes a profile through one function, then reads the raw
// 128-byte segments back and compares them whole, so a byte written outside its field shows up as
// well. Two records are shared by the steps of a test: the message boxes collected in boxes and
// the change counter behind changes(), so many steps clear the one or compare the other with an
// earlier reading. The last two tests run once, without the parameter, and compare the stored
// profile with what the network tool prints.
class RecordOnNetwork : public ProfilesOnNetwork, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ProfilesOnNetwork::SetUp();
        Start(/*nt=*/GetParam());
    }
    // Read from the state at each call, so it is valid only after Start has run.
    uint16_t conn() { return c().state().CurrentConnection; }
    // Reads segment 1 only. A failed read is reported with the property's name but does not stop
    // the test, because ASSERT cannot be used in a function that returns a value.
    net::Segment Segment1(const std::string& name, const char* property) {
        net::Segment s;
        EXPECT_EQ(ReadProfileSegment(c(), name, property, 1, &s), 0) << property;
        return s;
    }
    // The lookup is limited to license profiles, so an object of another type with the same name
    // does not count as existing.
    bool Exists(const std::string& name) {
        uint32_t id = 0;
        return c().store().GetObjectID(conn(), name.c_str(), net::kTypeLicenseProfile, &id) == 0;
    }
};

// The generator turns the parameter into the suffix of the test name, so a failure shows which
// server it happened on.
INSTANTIATE_TEST_SUITE_P(NetWareAndNt, RecordOnNetwork, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Nt" : "NetWare"; });

TEST_P(RecordOnNetwork, ANewProfileHasItsFivePropertiesAndBytes) {
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    auto names = PropertyNames("EXCEL");
    // The expected list is in alphabetical order; sorting keeps the comparison independent of the
    // order in which the server lists the properties.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"DEPTH", "DEPTH_OUT", "FN", "IDENTIFICATION", "QUEUE"}));
    net::Segment expected{};
    // The maximum is a 16-bit number in bytes 0-1 and the minimum one in bytes 126-127, both low
    // byte first. Both start at 1, so bytes 0 and 126 are 1 and the remaining 126 bytes are zero.
    expected[0] = 1;
    expected[126] = 1;
    EXPECT_EQ(Segment1("EXCEL", kIdentificationBindery), expected);
    for (const char* p : {"IDENTIFICATION", "FN", "QUEUE", "DEPTH", "DEPTH_OUT"}) {
        const auto segments = Segments("EXCEL", p);
        ASSERT_EQ(segments.size(), 1u) << p;
        EXPECT_EQ(segments[0].more, net::kLastSegment) << p;
        if (std::string(p) != "IDENTIFICATION") {
            EXPECT_EQ(segments[0].data, net::Segment{}) << p;
        }
    }
    EXPECT_EQ(GetProfileMaximum(c(), "EXCEL"), 1);
    EXPECT_EQ(GetProfileMinimum(c(), "EXCEL"), 1);
    EXPECT_EQ(GetQueueHoldTime(c(), "EXCEL"), 0);
    EXPECT_EQ(GetProfileNote(c(), "EXCEL", 1), "");
    EXPECT_EQ(GetProfileNote(c(), "EXCEL", 2), "");
    EXPECT_FALSE(IsGlobalProfile(c(), "EXCEL"));
    // The options are not among the five properties of a new profile. Without them the set-aside
    // maximum reads as 0 but the overflow alert level as -1, so callers must be ready for a
    // negative level.
    EXPECT_EQ(GetSetAsideMaximum(c(), "EXCEL"), 0);
    EXPECT_EQ(GetOverflowAlertLevel(c(), "EXCEL"), -1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_P(RecordOnNetwork, CreatingAnExistingOrEmptyNameShowsTheMessage) {
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    // An empty name gives the same return value as a taken one, 1, but shows no box. The return
    // value alone does not tell a caller whether the user has been told.
    EXPECT_EQ(CreateProfile(c(), ""), 1);
    EXPECT_TRUE(boxes.shown.empty());
    // The NT registry answers its own code for a taken name (183); the message is the same.
    EXPECT_EQ(CreateProfile(c(), "EXCEL"), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, kLicenseNameExistsText);
    EXPECT_EQ(boxes.shown[0].caption, "EXCEL");
    EXPECT_EQ(boxes.shown[0].icon, ui::MessageIcon::Error);

    // Another failure: a name the server refuses (longer than 47 characters).
    boxes.shown.clear();
    // Sixty characters are over the limit, and this kind of failure returns 99 instead of 1.
    EXPECT_EQ(CreateProfile(c(), std::string(60, 'X')), 99);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.starts_with("Failure to create new License, code ["))
        << boxes.shown[0].text;
    // The general failure is captioned with the console's own title, whereas the message for a
    // taken name carries the profile name.
    EXPECT_EQ(boxes.shown[0].caption, c().state().Caption);
}

TEST_P(RecordOnNetwork, AMissingIdentificationIsRepairedOnFirstRead) {
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    ASSERT_EQ(c().store().DeleteProperty(conn(), "EXCEL", net::kTypeLicenseProfile,
                                         kIdentificationBindery),
              0);
    EXPECT_EQ(GetQueueHoldTime(c(), "EXCEL"), 0);  // no repair here
    EXPECT_EQ(GetProfileNote(c(), "EXCEL", 1), "");
    // The order of the reads matters. The hold time is read first, to show that it answers 0 and
    // leaves the property missing; once the minimum has been read as 1, IDENTIFICATION is back
    // with the bytes of a new profile.
    EXPECT_EQ(GetProfileMinimum(c(), "EXCEL"), 1);
    net::Segment expected{};
    expected[0] = 1;
    expected[126] = 1;
    EXPECT_EQ(Segment1("EXCEL", kIdentificationBindery), expected);
    EXPECT_EQ(GetProfileMaximum(c(), "EXCEL"), 1);
}

TEST_P(RecordOnNetwork, LimitWritersChangeOnlyTheirBytes) {
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    SetProfileNote(c(), "EXCEL", 1, "Spreadsheet");
    // Bytes 123 to 125 lie between the end of note 1 and the minimum. Filling them with values
    // other than zero makes a limit writer that clears or shifts them visible.
    PutProfileBytes(c(), "EXCEL", kIdentificationBindery, 123, (const uint8_t*)"\x7\x8\x9", 3);
    const net::Segment before = Segment1("EXCEL", kIdentificationBindery);

    // Both limits have two different bytes, so a swapped byte order would fail: 0x0203 must be
    // stored as 03 02 and 0x0102 as 02 01.
    SetProfileMaximum(c(), "EXCEL", 0x0203);
    SetProfileMinimum(c(), "EXCEL", 0x0102);
    SetQueueHoldTime(c(), "EXCEL", 30);
    // Starting from the earlier bytes and changing five of them states the rule: maximum, hold
    // time and minimum may change, while the note and the bytes after it must stay.
    net::Segment expected = before;
    expected[0] = 0x03;
    expected[1] = 0x02;
    expected[2] = 30;
    expected[126] = 0x02;
    expected[127] = 0x01;
    EXPECT_EQ(Segment1("EXCEL", kIdentificationBindery), expected);
    EXPECT_EQ(GetProfileMinimum(c(), "EXCEL"), 0x0102);
    EXPECT_EQ(GetQueueHoldTime(c(), "EXCEL"), 30);
    EXPECT_EQ(GetProfileNote(c(), "EXCEL", 1), "Spreadsheet");
}

TEST_P(RecordOnNetwork, QueueHoldTimeMakesSureTheQueueExistsWithoutClearingIt) {
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    net::Segment queue{};
    queue[0] = 4;  // a queued request of connection 4
    WriteProfileSegment(c(), "EXCEL", kQueueBindery, 1, queue, net::kLastSegment);
    SetQueueHoldTime(c(), "EXCEL", 5);
    // Setting the hold time may create QUEUE but must not rewrite it, or the requests waiting
    // there would be lost. The planted 4 has to survive.
    EXPECT_EQ(Segment1("EXCEL", kQueueBindery), queue);

    // With the property gone, the same call has to bring it back as one zeroed segment.
    c().store().DeleteProperty(conn(), "EXCEL", net::kTypeLicenseProfile, kQueueBindery);
    SetQueueHoldTime(c(), "EXCEL", 6);
    EXPECT_EQ(Segments("EXCEL", kQueueBindery).size(), 1u);
    EXPECT_EQ(Segment1("EXCEL", kQueueBindery), net::Segment{});
}

TEST_P(RecordOnNetwork, NotesFillTheirFieldsAndAreCutToFit) {
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    SetProfileNote(c(), "EXCEL", 2, "Serial 42-17");
    net::Segment expected{};
    std::memcpy(expected.data(), "Serial 42-17", 12);
    // Note 2 has a property of its own and starts at its first byte, unlike note 1, which shares
    // IDENTIFICATION with the limits. Comparing the whole segment also checks the zeros after the
    // 12 characters.
    EXPECT_EQ(Segment1("EXCEL", kSerialNumProperty), expected);
    EXPECT_EQ(GetProfileNote(c(), "EXCEL", 2), "Serial 42-17");

    SetProfileNote(c(), "EXCEL", 1, std::string(200, 'A'));
    SetProfileNote(c(), "EXCEL", 2, std::string(200, 'B'));
    // Note 1 starts at byte 3 and keeps 119 characters, up to byte 121, so byte 122 stays zero as
    // its end. Note 2 keeps 127 of its segment's 128 bytes for the same reason.
    EXPECT_EQ(GetProfileNote(c(), "EXCEL", 1), std::string(119, 'A'));
    EXPECT_EQ(GetProfileNote(c(), "EXCEL", 2), std::string(127, 'B'));
    const net::Segment identification = Segment1("EXCEL", kIdentificationBindery);
    // The cut note must not run into its neighbours: the maximum before it and the minimum after
    // it still hold 1.
    EXPECT_EQ(identification[0], 1);
    EXPECT_EQ(identification[122], 0);
    EXPECT_EQ(identification[126], 1);
    // A shorter note clears the rest of the field.
    SetProfileNote(c(), "EXCEL", 1, "Short");
    EXPECT_EQ(GetProfileNote(c(), "EXCEL", 1), "Short");
    // "Short" takes bytes 3 to 7 and its ending zero byte 8. Byte 9 still held an 'A' from the
    // long note, so a zero here shows that more than the terminator was written.
    EXPECT_EQ(Segment1("EXCEL", kIdentificationBindery)[3 + 6], 0);
    EXPECT_EQ(changes(), 0u);
}

// A text longer than its field is cut between two characters: 70 "é" (two bytes each) leave 59
// in note 1's 119 bytes and 63 in the 127 of note 2 and the global password, each followed by
// zeros, never by the first byte of a character.
TEST_P(RecordOnNetwork, TextsLongerThanTheirFieldAreCutBetweenCharacters) {
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    std::string accents;
    // Each "é" is two bytes, so the text is 140 bytes long and overflows all three fields.
    for (int i = 0; i < 70; ++i) accents += "\xC3\xA9";
    struct Case {
        const char* what;
        std::function<void()> write;
        const char* property;
        std::size_t offset, width;
        std::size_t kept;  // characters
    };
    const Case cases[] = {
        {"note 1", [&] { SetProfileNote(c(), "EXCEL", 1, accents); }, kIdentificationBindery,
         kNote1Offset, kNote1Field, 59},
        {"note 2", [&] { SetProfileNote(c(), "EXCEL", 2, accents); }, kSerialNumProperty,
         kNote2Offset, kNote2Field, 63},
        {"global password", [&] { SetGlobalPassword(c(), "EXCEL", accents); },
         kGlobalPasswordProperty, 0, 128, 63},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        t.write();
        const net::Segment stored = Segment1("EXCEL", t.property);
        // The string is built with an explicit length, because construction from a plain pointer
        // would stop at the first zero and hide whatever follows the text.
        std::string field(reinterpret_cast<const char*>(stored.data() + t.offset), t.width);
        EXPECT_EQ(field, accents.substr(0, 2 * t.kept) + std::string(t.width - 2 * t.kept, '\0'));
    }
    EXPECT_EQ(GetProfileNote(c(), "EXCEL", 1), accents.substr(0, 2 * 59));
    EXPECT_EQ(GetGlobalPassword(c(), "EXCEL"), accents.substr(0, 2 * 63));
}

TEST_P(RecordOnNetwork, GlobalOnAndOff) {
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    // A minimum of 0 is set first so that the 1 read after EnableGlobal can only come from that
    // call.
    SetProfileMinimum(c(), "EXCEL", 0);
    EnableGlobal(c(), "EXCEL");
    EXPECT_TRUE(IsGlobalProfile(c(), "EXCEL"));
    const auto meter = Segments("EXCEL", kGlobalMeterProperty);
    ASSERT_EQ(meter.size(), 1u);
    EXPECT_EQ(meter[0].data, net::Segment{});
    EXPECT_EQ(GetProfileMinimum(c(), "EXCEL"), 1);

    // Above 1000 the user is asked; Cancel changes nothing.
    SetProfileMaximum(c(), "EXCEL", 1200);
    // Taken after SetProfileMaximum, which counts a change itself; what follows is then the work
    // of DisableGlobal alone.
    const unsigned before = changes();
    boxes.answer = ui::MessageAnswer::Cancel;
    // A result of 1 means the user declined: the profile is still global and the counter has not
    // moved.
    EXPECT_EQ(DisableGlobal(c(), "EXCEL", 1200), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "Current Maximum Concurrent User Count is [1200], by disabling the Global License, "
              "this Maximum will be set to 1000; CONTINUE?");
    EXPECT_EQ(boxes.shown[0].caption, c().state().Caption);
    EXPECT_EQ(boxes.shown[0].icon, ui::MessageIcon::Question);
    EXPECT_EQ(boxes.shown[0].buttons, ui::MessageButtons::OkCancel);
    EXPECT_TRUE(IsGlobalProfile(c(), "EXCEL"));
    EXPECT_EQ(changes(), before);

    boxes.answer = ui::MessageAnswer::Ok;
    EXPECT_EQ(DisableGlobal(c(), "EXCEL", 1200), 0);
    EXPECT_FALSE(IsGlobalProfile(c(), "EXCEL"));
    EXPECT_EQ(GetProfileMaximum(c(), "EXCEL"), 1000);
    // One DEPTH segment serves eight users, so 1000 users take 1000 / 8 = 125 segments.
    EXPECT_EQ(Segments("EXCEL", kDepthProperty).size(), 125u);
    // Lowering the maximum and removing the global mark together count as one change, not two.
    EXPECT_EQ(changes(), before + 1);

    // At 1000 or less nothing is asked.
    EnableGlobal(c(), "EXCEL");
    boxes.shown.clear();
    // 1000 is the boundary: the question is asked from 1001 upwards, so here the call goes through
    // without a box.
    EXPECT_EQ(DisableGlobal(c(), "EXCEL", 1000), 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(IsGlobalProfile(c(), "EXCEL"));
}

TEST_P(RecordOnNetwork, GlobalPasswordIsStoredZeroPadded) {
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    EXPECT_EQ(GetGlobalPassword(c(), "EXCEL"), "");
    SetGlobalPassword(c(), "EXCEL", "SHARED");
    net::Segment expected{};
    std::memcpy(expected.data(), "SHARED", 6);
    EXPECT_EQ(Segment1("EXCEL", kGlobalPasswordProperty), expected);
    SetGlobalPassword(c(), "EXCEL", "X");
    EXPECT_EQ(GetGlobalPassword(c(), "EXCEL"), "X");
    // "X" replaces "SHARED". If only the new text were written, byte 1 would still be the 'H' of
    // the old password.
    EXPECT_EQ(Segment1("EXCEL", kGlobalPasswordProperty)[1], 0);
    EXPECT_EQ(changes(), 0u);
}

TEST_P(RecordOnNetwork, LicensePasswordChanges) {
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    EXPECT_EQ(ChangeLicensePassword(c(), "EXCEL", "", "SECRET"), 0);
    EXPECT_EQ(c().store().VerifyObjectPassword(conn(), "EXCEL", net::kTypeLicenseProfile, "SECRET"),
              0);
    // The empty password the profile was created with must stop working once a new one is set.
    EXPECT_NE(c().store().VerifyObjectPassword(conn(), "EXCEL", net::kTypeLicenseProfile, ""), 0);
    EXPECT_TRUE(boxes.shown.empty());

    // The same password again repeats a previous one; the NT registry calls that a password
    // restriction (1325), which the record reports as any other failure.
    EXPECT_NE(ChangeLicensePassword(c(), "EXCEL", "SECRET", "SECRET"), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, GetParam()
                                       ? "Error [52D] occured while attempting to reset Password."
                                       : kDuplicatePasswordText);
    EXPECT_EQ(boxes.shown[0].caption, "EXCEL");
    EXPECT_EQ(boxes.shown[0].icon, ui::MessageIcon::Error);

    // Another failure shows the server's code.
    boxes.shown.clear();
    const uint16_t code = ChangeLicensePassword(c(), "NOSUCH", "", "OTHER");
    EXPECT_NE(code, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The expected text is built from the code the call returned, because the two servers need not
    // answer with the same number. The code is printed in hexadecimal.
    char text[96];
    std::snprintf(text, sizeof text, "Error [%X] occured while attempting to reset Password.",
                  code);
    EXPECT_EQ(boxes.shown[0].text, text);
    EXPECT_EQ(boxes.shown[0].caption, "NOSUCH");
    EXPECT_EQ(changes(), 0u);
}

TEST_P(RecordOnNetwork, RenameAndDelete) {
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    ASSERT_EQ(CreateProfile(c(), "WORD"), 0);
    // The new name comes before the old one in the arguments. Renaming a profile to its own name
    // succeeds and counts nothing.
    EXPECT_EQ(RenameProfile(c(), "EXCEL", "EXCEL"), 0);
    EXPECT_EQ(changes(), 0u);

    EXPECT_NE(RenameProfile(c(), "WORD", "EXCEL"), 0);
    // A refused rename is counted too, so the counter follows attempts under a different name: 1
    // after this failure, 2 after the success below, 3 after the missing profile.
    EXPECT_EQ(changes(), 1u);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "EXCEL");
    EXPECT_EQ(boxes.shown[0].text, kRenameNameInUseText);

    EXPECT_EQ(RenameProfile(c(), "EXCEL97", "EXCEL"), 0);
    EXPECT_EQ(changes(), 2u);
    EXPECT_FALSE(Exists("EXCEL"));
    EXPECT_TRUE(Exists("EXCEL97"));
    EXPECT_EQ(GetProfileMaximum(c(), "EXCEL97"), 1);

    // Another failure: a profile that does not exist.
    boxes.shown.clear();
    const uint16_t code = RenameProfile(c(), "EXCEL98", "NOSUCH");
    EXPECT_NE(code, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    char text[64];
    std::snprintf(text, sizeof text, "Failure to rename License, code [%X].", code);
    EXPECT_EQ(boxes.shown[0].text, text);
    EXPECT_EQ(boxes.shown[0].caption, "NOSUCH");
    EXPECT_EQ(changes(), 3u);

    EXPECT_EQ(DeleteProfile(c(), "EXCEL97"), 0);
    EXPECT_FALSE(Exists("EXCEL97"));
    EXPECT_NE(DeleteProfile(c(), "EXCEL97"), 0);
}

TEST_P(RecordOnNetwork, CopyCarriesEveryPropertyAndItsSegments) {
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    // Twenty users need more than one DEPTH segment, so the copy also has to carry a property made
    // of several segments.
    SetProfileMaximum(c(), "EXCEL", 20);
    SetProfileNote(c(), "EXCEL", 1, "Spreadsheet");
    SetProfileNote(c(), "EXCEL", 2, "Serial 9");
    EnableGlobal(c(), "EXCEL");
    SetGlobalPassword(c(), "EXCEL", "SHARED");
    ProfileOptions options = LoadOrCreateProfileOptions(c(), "EXCEL");
    options.SetCostPerLicense(250);
    WriteProfileOptions(c(), "EXCEL", options);
    for (const char* file : {"SYS:\\APPS\\EXCEL.EXE", "XL.DLL"})
        StoreFileEntry(c(), "EXCEL", FileListKind::DosWindows, file);
    uint32_t groupId = net::kScanStart;
    net::ScannedObject group;
    ASSERT_EQ(c().store().ScanObject(conn(), "*", net::kTypeGroup, &groupId, &group), 0);
    // This read is needed for its side effect: AddTrackedGroup comes after it because GROUPS must
    // exist by then.
    ReadTrackedGroupIds(c(), "EXCEL");  // the editor's group list creates GROUPS
    ASSERT_EQ(AddTrackedGroup(c(), "EXCEL", group.name), 0);

    // A property named NULL is not copied property by property.
    CreateAndWriteSegment(c(), "EXCEL", kNullProperty, net::Segment{});

    // NT copies the object in one call onto a name that is not taken; NetWare copies onto the
    // profile the License Registry has just created.
    if (!GetParam()) {
        ASSERT_EQ(CreateProfile(c(), "EXCEL2"), 0);
    }
    EXPECT_EQ(CopyProfileProperties(c(), "EXCEL", "EXCEL2"), 0);

    auto names = PropertyNames("EXCEL");
    auto copied = PropertyNames("EXCEL2");
    // NetWare copies property by property and leaves NULL out, so it is taken off the expected
    // list; NT copies the whole object, NULL included.
    if (!GetParam()) std::erase(names, std::string(kNullProperty));
    std::sort(names.begin(), names.end());
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, names);
    // Five properties come from creation and five from the steps above: note 2, the global mark,
    // the global password, the options and the groups. That makes 10, and NT's copied NULL makes
    // 11.
    EXPECT_EQ(names.size(), GetParam() ? 11u : 10u);
    for (const std::string& p : names) {
        const auto from = Segments("EXCEL", p.c_str());
        const auto to = Segments("EXCEL2", p.c_str());
        ASSERT_EQ(to.size(), from.size()) << p;
        for (size_t i = 0; i < from.size(); ++i) {
            EXPECT_EQ(to[i].data, from[i].data) << p << " " << i;
            // The flag says whether another segment follows, so a copy with the right data but a
            // wrong flag would still be read wrongly.
            EXPECT_EQ(to[i].more, from[i].more) << p << " " << i;
        }
    }
    EXPECT_EQ(ReadTrackedGroupNames(c(), "EXCEL2"), (std::vector<std::string>{group.name}));
    EXPECT_TRUE(IsGlobalProfile(c(), "EXCEL2"));
    EXPECT_EQ(GetProfileMaximum(c(), "EXCEL2"), 20);
    EXPECT_EQ(ReadFileList(c(), "EXCEL2", FileListKind::DosWindows),
              (std::vector<std::string>{"SYS:\\APPS\\EXCEL.EXE", "XL.DLL"}));
    // The maximum, global, the first file into the empty slot, the second after the last (two
    // writes), the group; the copy itself counts nothing.
    EXPECT_EQ(changes(), 6u);
}

// Who counts a profile change: the limit writers, global on and off, rename, files and groups;
// notes, passwords and options do not.
TEST_P(RecordOnNetwork, TheWritersThatCountAProfileChange) {
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    // The cases run in this order on one profile and build on each other. DisableGlobal needs the
    // EnableGlobal before it, the second rename undoes the first, and B.EXE counts 2 when appended
    // but 0 when it is already listed.
    struct {
        const char* writer;
        std::function<void()> call;
        unsigned counted;
    } cases[] = {
        {"SetProfileMaximum", [&] { SetProfileMaximum(c(), "EXCEL", 12); }, 1},
        {"SetProfileMinimum", [&] { SetProfileMinimum(c(), "EXCEL", 2); }, 1},
        {"SetQueueHoldTime", [&] { SetQueueHoldTime(c(), "EXCEL", 3); }, 1},
        {"EnableGlobal", [&] { EnableGlobal(c(), "EXCEL"); }, 1},
        {"DisableGlobal", [&] { DisableGlobal(c(), "EXCEL", 12); }, 1},
        {"RenameProfile", [&] { RenameProfile(c(), "EXCEL2", "EXCEL"); }, 1},
        {"RenameProfile back", [&] { RenameProfile(c(), "EXCEL", "EXCEL2"); }, 1},
        {"StoreFileEntry into the empty slot",
         [&] { StoreFileEntry(c(), "EXCEL", FileListKind::DosWindows, "A.EXE"); }, 1},
        {"StoreFileEntry after the last",
         [&] { StoreFileEntry(c(), "EXCEL", FileListKind::DosWindows, "B.EXE"); }, 2},
        {"StoreFileEntry of a listed file",
         [&] { StoreFileEntry(c(), "EXCEL", FileListKind::DosWindows, "B.EXE"); }, 0},
        {"RemoveFileEntry",
         [&] { RemoveFileEntry(c(), "EXCEL", FileListKind::DosWindows, "A.EXE"); }, 1},
        {"SetProfileNote", [&] { SetProfileNote(c(), "EXCEL", 1, "Note"); }, 0},
        {"SetGlobalPassword", [&] { SetGlobalPassword(c(), "EXCEL", "G"); }, 0},
        {"ChangeLicensePassword", [&] { ChangeLicensePassword(c(), "EXCEL", "", "P"); }, 0},
        {"WriteProfileOptions",
         [&] { WriteProfileOptions(c(), "EXCEL", LoadOrCreateProfileOptions(c(), "EXCEL")); }, 0},
    };
    for (auto& t : cases) {
        // Only the difference around each call is compared, so the counts of earlier cases do not
        // matter.
        const unsigned before = changes();
        t.call();
        EXPECT_EQ(changes() - before, t.counted) << t.writer;
    }
    // A minimum without IDENTIFICATION writes and counts nothing.
    c().store().DeleteProperty(conn(), "EXCEL", net::kTypeLicenseProfile, kIdentificationBindery);
    const unsigned before = changes();
    SetProfileMinimum(c(), "EXCEL", 3);
    EXPECT_EQ(changes(), before);
    net::Segment identification;
    // Setting the minimum does not repair a missing IDENTIFICATION, although reading the minimum
    // does.
    EXPECT_NE(ReadProfileSegment(c(), "EXCEL", kIdentificationBindery, 1, &identification), 0);
}

// The network tool seeds the demo's profiles with its own writer (the platform may not include
// the console's record): a profile it makes must be the one CreateProfile makes, property for
// property and byte for byte, all but the object's name and ID.
TEST_F(ProfilesOnNetwork, TheToolSeedsAProfileAsTheRecordCreatesIt) {
    QxnetOutput({"log", "generate", "ALPHA", "--create-profiles", "SEEDED", "--from-server",
                 "SUPERVISOR", "--records", "10"});
    Start();
    ASSERT_EQ(CreateProfile(c(), "RECORDED"), 0);
    // The dump after the object's own line: its properties, flags, security and segments.
    auto properties = [this](const std::string& name) {
        const std::string dump = QxnetOutput({"bindery", "dump", "ALPHA", name});
        const size_t object = dump.find("object " + name);
        // The object's own line holds its name and ID, which differ between the two profiles, so
        // the comparison starts at the end of that line. If the object is not found, an empty
        // string is returned, as substr would throw on npos.
        const size_t first = dump.find('\n', object);
        EXPECT_NE(object, std::string::npos) << dump;
        return object == std::string::npos ? std::string() : dump.substr(first);
    };
    const std::string seeded = properties("SEEDED");
    // Without this check two empty dumps would compare equal and the test would pass with nothing
    // compared.
    EXPECT_NE(seeded.find("property DEPTH_OUT"), std::string::npos) << seeded;
    EXPECT_EQ(seeded, properties("RECORDED"));
}

// What the network tool shows of a profile the record wrote: the bytes of IDENTIFICATION and
// DEPTH as the metering server reads them.
TEST_F(ProfilesOnNetwork, TheBinderyDumpShowsTheRecordsBytes) {
    Start();
    ASSERT_EQ(CreateProfile(c(), "EXCEL"), 0);
    SetProfileNote(c(), "EXCEL", 1, "Spreadsheet");
    SetQueueHoldTime(c(), "EXCEL", 5);
    // A table sized from nothing: three segments, the first two flagged "more".
    c().store().DeleteProperty(c().state().CurrentConnection, "EXCEL", net::kTypeLicenseProfile,
                               kDepthProperty);
    // At eight users a segment, 17 users need three: two full ones and a third for the last user.
    SetProfileMaximum(c(), "EXCEL", 17);
    SetProfileMinimum(c(), "EXCEL", 2);
    const std::string dump = QxnetOutput({"bindery", "dump", "ALPHA", "EXCEL"});
    const std::string zeros = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  ................\n";
    // The first row starts with 11 00, which is 17 low byte first, then 05 for the hold time. The
    // note's 11 letters fill bytes 3 to 13.
    std::string identification =
        "    property IDENTIFICATION  flags 0x00 (static item) security 0x31\n"
        "      segment 1 (more 0x00)\n"
        "        00: 11 00 05 53 70 72 65 61 64 73 68 65 65 74 00 00  ...Spreadsheet..\n";
    for (const char* row : {"10", "20", "30", "40", "50", "60"})
        identification += std::string("        ") + row + ": " + zeros;
    // The row begins at 0x70, or 112, so the 02 in its fifteenth place is byte 126, the low byte
    // of the minimum.
    identification +=
        "        70: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 02 00  ................\n";
    EXPECT_NE(dump.find(identification), std::string::npos) << dump;

    // The padding after the name is part of the search text; it keeps the search from stopping at
    // DEPTH_OUT.
    const size_t depth = dump.find("    property DEPTH           flags 0x00 (static item)");
    ASSERT_NE(depth, std::string::npos) << dump;
    // Searching from depth + 1 skips the DEPTH line itself. If no property follows, next is npos
    // and substr takes the rest of the dump.
    const size_t next = dump.find("    property", depth + 1);
    const std::string table = dump.substr(depth, next - depth);
    EXPECT_NE(table.find("segment 1 (more 0xFF)"), std::string::npos) << table;
    EXPECT_NE(table.find("segment 2 (more 0xFF)"), std::string::npos) << table;
    EXPECT_NE(table.find("segment 3 (more 0x00)"), std::string::npos) << table;
    EXPECT_EQ(table.find("segment 4"), std::string::npos) << table;
}

}  // namespace
}  // namespace qx::profiles
