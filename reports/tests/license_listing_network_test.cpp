// The license profile listing on the embedded demo network (ALPHA, NetWare 3): a profile with
// every option set, line by line; a plain one; the page break inside a long profile; DEPTH_OUT
// created where it is missing; and PRT_LIC_DEF on command 339 into LICDEF.001 and the preview.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>

#include "catalog/console_resources.h"
#include "console/console_session.h"
#include "net/directory_types.h"
#include "profiles/profile_global.h"
#include "profiles/profile_limits.h"
#include "profiles/profile_notes.h"
#include "profiles/profile_options.h"
#include "profiles/profile_passwords.h"
#include "profiles/profile_record.h"
#include "profiles/profile_segments.h"
#include "profiles/tracked_files.h"
#include "profiles/tracked_groups.h"
#include "reports/log_path.h"
#include "reports/session/license_listing.h"
#include "reports/ui/preview_window.h"
#include "reports/ui/report_windows.h"
#include "testing/console_on_network.h"
#include "ui/headless/headless_host.h"

namespace qx::reports {
namespace {

using namespace qx::profiles;

// The left margin of five blanks that stands before the listing's text lines.
const std::string P = "     ";
const std::string kHyphens(80, '-');
// With 90 characters the note is longer than the 64 that fit on its first line. The cut falls
// right behind "renewed", so the second line starts with the blank before "every".
const std::string kNote1 =
    "Spreadsheets for the accounting department, site licence renewed every March by purchasing";

// Binary mode keeps the carriage returns and form feeds the page trailers contain. A file that
// can't be opened gives empty text, so the comparison fails instead of the test stopping here.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The console's core started on ALPHA, as start-up and the current-server set-up leave it.
class LicenseListingOnNetwork : public qx::testing::ConsoleCoreOnNetwork {
protected:
    // A failed ASSERT inside StartCore returns only from StartCore, so the wrapper is needed to
    // stop the set-up as well. The connection is kept for the direct calls to the store.
    void SetUp() override {
        ConsoleCoreOnNetwork::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartCore());
        ASSERT_TRUE(context->state().HasSupervisorRights);
        conn = c().state().CurrentConnection;
    }
    std::vector<StoredSegment> Segments(const std::string& name, const char* property) {
        return ReadAllProfileSegments(*context, name, property);
    }

    // EVERY_OPTION: global, passwords, limits, overflow, early request, blocked, not alerted,
    // part of the suite OFFICE, restricted on Saturday from 16:00, two notes, a group, a file of
    // every list.
    void MakeProfileWithEveryOption() {
        // OFFICE has to exist first, because its object id is looked up below and stored as the
        // suite.
        ASSERT_EQ(CreateProfile(c(), "OFFICE"), 0);
        ASSERT_EQ(CreateProfile(c(), "EVERY_OPTION"), 0);
        const std::string name = "EVERY_OPTION";
        EnableGlobal(c(), name);
        SetProfileMaximum(c(), name, 250);
        SetProfileMinimum(c(), name, 3);
        SetQueueHoldTime(c(), name, 12);
        ASSERT_EQ(ChangeLicensePassword(c(), name, "", "SECRET"), 0);
        SetGlobalPassword(c(), name, "SHARED");
        SetProfileNote(c(), name, 1, kNote1);
        SetProfileNote(c(), name, 2, "Serial 9-1234");
        ProfileOptions o = LoadOrCreateProfileOptions(c(), name);
        o.SetBlockedMaximum(250);
        // The level differs from the maximum of 250 so that the listing shows which of the two it
        // prints.
        o.SetOverflowAlertLevel(240);
        o.SetEarlyRequest(5);
        o.SetDoNotAlert(true);
        uint32_t office = 0;
        ASSERT_EQ(c().store().GetObjectID(conn, "OFFICE", net::kTypeLicenseProfile, &office), 0);
        o.SetSuite(office);
        // One bit stands for one hour, so 16 to 23 sets eight bits and covers the day from 16:00
        // to midnight.
        for (int hour = 16; hour < 24; ++hour) o.SetRestricted(TimeRestrictionBit(6, hour), true);
        // The setters above change only the options object; this call writes them to the profile,
        // so it must come after the last of them.
        WriteProfileOptions(c(), name, o);
        // The scan starts at the beginning and takes the first group the demo network offers. Its
        // name is kept for the expected text, so no group name is fixed in the test.
        uint32_t groupId = net::kScanStart;
        net::ScannedObject group;
        ASSERT_EQ(c().store().ScanObject(conn, "*", net::kTypeGroup, &groupId, &group), 0);
        groupName = group.name;
        ReadTrackedGroupIds(c(), name);
        ASSERT_EQ(AddTrackedGroup(c(), name, groupName), 0);
        // The first list gets a full path and a bare file name, since an entry may be either; the
        // other lists get one entry each.
        StoreFileEntry(c(), name, FileListKind::DosWindows, "SYS:\\APPS\\EXCEL.EXE");
        StoreFileEntry(c(), name, FileListKind::DosWindows, "XL.DLL");
        StoreFileEntry(c(), name, FileListKind::Macintosh, "EXCEL");
        StoreFileEntry(c(), name, FileListKind::Os2Gui, "EXCELPM.EXE");
        StoreFileEntry(c(), name, FileListKind::Os2NonGui, "XLCMD.EXE");
        StoreFileEntry(c(), name, FileListKind::Tracked, "SYS:\\APPS\\XLVIEW.EXE");
        // The property is removed last, so the listing finds it missing and has to create it.
        c().store().DeleteProperty(conn, name.c_str(), net::kTypeLicenseProfile, kDepthOutProperty);
    }

    session::LicenseListingOutcome List(std::vector<std::string> names, long linesPerPage = 40,
                                        const std::string& file = "LICDEF.001") {
        session::ReportSession session(c(), "METER.LOG");
        session::LicenseListingRequest request;
        request.fileName = file;
        request.linesPerPage = linesPerPage;
        request.requestedBy = "SUPERVISOR";
        std::tm day{};
        day.tm_year = 2026 - 1900;
        day.tm_mon = 2;
        day.tm_mday = 2;
        day.tm_hour = 12;
        request.printDate = std::mktime(&day);
        request.profiles = std::move(names);
        return session::WriteLicenseListing(session, request);
    }

    // The header as each page repeats it, page breaks inside a profile included. It must agree
    // with the user and date set in List.
    std::string Header() const {
        return P + "Type of Report: License Profile Definitions\n\n" + P +
               "File Server:    ALPHA\n" + P + "Requested by:   SUPERVISOR\n" + P +
               "Print Date:     March 2, 2026\n" + kHyphens + "\n";
    }

    // The METER.LOG directory of ALPHA as the console names it, and a console path on this machine.
    std::string LogDirectory() {
        session::ReportSession session(c(), "METER.LOG");
        return LogDirectoryOf(session.BuildLogPath(kLogPathWithChoice), "METER.LOG");
    }
    std::filesystem::path Resolve(const std::string& consolePath) {
        session::ReportSession session(c(), "METER.LOG");
        return session.Resolver()(consolePath);
    }

    uint16_t conn = 0;
    std::string groupName;
};

TEST_F(LicenseListingOnNetwork, AProfileWithEveryOptionLineByLine) {
    MakeProfileWithEveryOption();
    const session::LicenseListingOutcome outcome = List({"EVERY_OPTION"});
    ASSERT_TRUE(outcome.written);
    EXPECT_EQ(outcome.firstPath, LogDirectory() + "LICDEF.001");
    EXPECT_EQ(outcome.hostPath, Resolve(outcome.firstPath).string());
    const std::string expected =
        Header() + P + "License Name    : EVERY_OPTION" + std::string(21 - 12, ' ') +
        "Defined Global : YES      \n" + P + "License Password: YES      " + std::string(12, ' ') +
        "Global Password: YES      \n" +
        // The set-aside maximum (the overflow level) stands for the maximum; 16 blanks and two
        // more for a maximum of three digits.
        P + "Maximum Users   : 240" + std::string(18, ' ') + "Minimum Users  : 3\n" + P +
        "Allow Overflow  : YES      " + std::string(12, ' ') + "Early Global Rq: YES      [5]\n" +
        P + "Queue Hold Time : 12\n" + "\n" + P +
        "*Usage Blocked *                       *Do NOT Alert*\n" + "\n" + P +
        "This Profile represents a single application in a Suite.\n" + P +
        " The Suite Profile is OFFICE.\n" + "\n" + P +
        "This Profile includes Time Restrictions.\n" + "\n" + P +
        "Note 1: " + kNote1.substr(0, 64) + "\n" + P + P + "   " + kNote1.substr(64) + "\n" + P +
        "Note 2: Serial 9-1234\n" + "\n" + P + "Groups Tracked:\n" + P + "  " + groupName + "\n" +
        "\n" + P + "DOS and Windows Files:\n" + P + "  SYS:\\APPS\\EXCEL.EXE\n" + P + "  XL.DLL\n" +
        "\n" + P + "Macintosh Files:\n" + P + "  EXCEL\n" + "\n" + P + "OS/2 GUI Files:\n" + P +
        "  EXCELPM.EXE\n" + "\n" + P + "OS/2 Non-GUI Files:\n" + P + "  XLCMD.EXE\n" + "\n" + P +
        "Files Tracked:\n" + P + "  SYS:\\APPS\\XLVIEW.EXE\n" +
        "\n\r                                    Page   1\f";
    EXPECT_EQ(ReadText(outcome.hostPath), expected);
    // DEPTH_OUT, which the profile lacked, is there now: one segment of zeros.
    const auto depthOut = Segments("EVERY_OPTION", kDepthOutProperty);
    ASSERT_EQ(depthOut.size(), 1u);
    EXPECT_EQ(depthOut[0].data, net::Segment{});
}

TEST_F(LicenseListingOnNetwork, APlainProfileAndThePageBreakBetweenProfiles) {
    ASSERT_EQ(CreateProfile(c(), "PLAIN"), 0);
    ProfileOptions o = LoadOrCreateProfileOptions(c(), "PLAIN");
    o.SetOverflowAlertLevel(3);
    o.SetEarlyRequest(2);  // not global: still NO
    WriteProfileOptions(c(), "PLAIN", o);
    ASSERT_EQ(CreateProfile(c(), "SECOND"), 0);
    const session::LicenseListingOutcome outcome = List({"PLAIN", "SECOND"});
    ASSERT_TRUE(outcome.written);
    auto block = [&](const std::string& name, const std::string& maximum,
                     const std::string& overflow) {
        std::string shown = name;
        shown.resize(21, ' ');
        return P + "License Name    : " + shown + "Defined Global : NO       \n" + P +
               "License Password: NO (NULL)\n" + P + "Maximum Users   : " + maximum + "\n" + P +
               "Allow Overflow  : " + overflow + "            Early Global Rq: NO       \n" + P +
               "Queue Hold Time : 0\n" + "\n" +
               // Neither blocked nor quiet: the blanks stay on the line the empty line ends.
               P + std::string(39, ' ') + "\n" + P + "Groups Tracked:\n" + P + " -NONE-\n" + "\n" +
               P + "DOS and Windows Files:\n" + P + " -NONE-\n" + "\n" + P + "Macintosh Files:\n" +
               P + " -NONE-\n" + "\n" + P + "OS/2 GUI Files:\n" + P + " -NONE-\n" + "\n" + P +
               "OS/2 Non-GUI Files:\n" + P + " -NONE-\n" + "\n" + P + "Files Tracked:\n" + P +
               " -NONE-\n";
    };
    const std::string expected = Header() + block("PLAIN", "3", "YES      ") +
                                 "\n\r                                    Page   1\f" + Header() +
                                 block("SECOND", "1", "NO       ") +
                                 "\n\r                                    Page   2\f";
    EXPECT_EQ(ReadText(outcome.hostPath), expected);
}

// A note longer than a line is split between two characters: the first line takes the whole
// characters of its 64 bytes, the second starts with the character the cut would have halved.
TEST_F(LicenseListingOnNetwork, ALongNoteIsSplitBetweenCharacters) {
    ASSERT_EQ(CreateProfile(c(), "ACCENTS"), 0);
    std::string note = "a";
    for (int i = 0; i < 50; ++i) note += "\u00e9";  // "é", two bytes each
    SetProfileNote(c(), "ACCENTS", 1, note);
    const std::string stored = GetProfileNote(c(), "ACCENTS", 1);
    ASSERT_GT(stored.size(), 64u);
    const session::LicenseListingOutcome outcome = List({"ACCENTS"});
    ASSERT_TRUE(outcome.written);
    const std::string text = ReadText(outcome.hostPath);
    const std::string first = stored.substr(0, 63), second = stored.substr(63, 64);
    EXPECT_NE(text.find("Note 1: " + first + "\n" + P + P + "   " + second + "\n"),
              std::string::npos)
        << text;
}

TEST_F(LicenseListingOnNetwork, ALongProfileBreaksAfterItsLinesPerPagePlusOne) {
    MakeProfileWithEveryOption();
    const session::LicenseListingOutcome outcome = List({"EVERY_OPTION"}, 10);
    ASSERT_TRUE(outcome.written);
    const std::string text = ReadText(outcome.hostPath);
    // 11 counted lines on the first page, then the trailer and the header of the next.
    const std::string trailer = "\n\r                                    Page   1\f";
    const std::size_t firstBreak = text.find(trailer);
    ASSERT_NE(firstBreak, std::string::npos);
    EXPECT_EQ(text.substr(firstBreak + trailer.size(), Header().size()), Header());
    // The 11th counted line is the empty line after the time restrictions.
    const std::string firstPage = text.substr(0, firstBreak);
    const std::string end = P + "This Profile includes Time Restrictions.\n\n";
    EXPECT_EQ(firstPage.substr(firstPage.size() - end.size()), end);
    // 33 counted lines make three full pages; the fourth has the header alone, and the break
    // after the last profile ends it.
    EXPECT_NE(text.find("Page   3\f"), std::string::npos);
    const std::string last =
        "Page   3\f" + Header() + "\n\r                                    Page   4\f";
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
}

TEST_F(LicenseListingOnNetwork, Command339WritesTheListingAndPreviewsIt) {
    ASSERT_EQ(CreateProfile(c(), "PLAIN"), 0);
    ::qx::ui::headless::HeadlessHost host{res::ConsoleResources()};
    console::ConsoleSession session(c(), host);
    ui::RegisterReportWindows(session);
    host.AnswerDialog("PRT_LIC_DEF", [](::qx::ui::Dialog& d) {
        EXPECT_EQ(d.Text(703), "LICDEF.001");
        EXPECT_EQ(d.Text(154), "40");
        EXPECT_GE(d.ItemCount(353), 1);
        d.UserClick(1);
    });
    EXPECT_TRUE(session.RunRegisteredDialog("PRT_LIC_DEF"));
    const std::filesystem::path listing = Resolve(LogDirectory() + "LICDEF.001");
    const std::string text = ReadText(listing);
    EXPECT_EQ(text.rfind(P + "Type of Report: License Profile Definitions\n\n" + P +
                             "File Server:    ALPHA\n" + P + "Requested by:   SUPERVISOR\n",
                         0),
              0u);
    EXPECT_NE(text.find(P + "License Name    : PLAIN"), std::string::npos);
    ::qx::ui::Window* preview = host.FindWindow(ui::kPrintPreviewClass);
    ASSERT_NE(preview, nullptr);
    bool shown = false;
    for (const std::string& t : host.PaintWindow(*preview)->Texts())
        shown |= t.find("Type of Report: License Profile Definitions") != std::string::npos;
    EXPECT_TRUE(shown);
    preview->Close();
    EXPECT_TRUE(std::filesystem::exists(listing)) << "the listing stays; the preview's copy goes";
}

}  // namespace
}  // namespace qx::reports
