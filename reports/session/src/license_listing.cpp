/*
 * Prints the requested license profiles as paged plain text in one file. WriteLicenseListing
 * chooses and opens the file, lends it to a ListingWriter and closes it afterwards. ListAll takes
 * the profiles in order, and ListProfile runs each through the same steps, which read the server
 * as they print. Text written by Line counts toward the page length, text written by Put alone
 * does not, and Count is the one place where a page ends. The run also changes the server: it can
 * create DEPTH_OUT and, on NDS servers, add groups to a profile's GROUPS set.
 */
#include "reports/session/license_listing.h"

#include <cstdio>
#include <filesystem>

#include "net/byte_order.h"
#include "net/directory_types.h"
#include "profiles/profile_global.h"
#include "profiles/profile_names.h"
#include "profiles/profile_options.h"
#include "profiles/profile_record.h"
#include "profiles/profile_segments.h"
#include "profiles/stored_text.h"
#include "profiles/tracked_groups.h"
#include "reports/log_path.h"
#include "strings/string_table.h"

namespace qx::reports::session {
namespace {

using res::LoadText;

constexpr std::size_t kNameColumn = 21;
constexpr std::size_t kNoteLine = 64;
constexpr std::size_t kSuiteOffset = profiles::kOptionsSuiteOffset;
// This one is a printf format and takes the page number as an int; the other texts go out through
// fwrite, so percent signs in them do no harm.
constexpr char kPageTrailer[] = "\n\r                                    Page %3d\f";
constexpr int kMaximumDigits = 5;

std::string Number(long value) { return std::to_string(value); }

// The listing of one run: the file, the page state and the fixed texts.
class ListingWriter {
public:
    // The context, the file and the request are borrowed and must outlive the writer; the caller
    // closes the file.
    ListingWriter(net::ConsoleContext& context, std::FILE* file,
                  const LicenseListingRequest& request)
        : c_(context),
          file_(file),
          request_(request),
          p_(LoadText(res::IDS_LISTING_INDENT)),
          yes_(LoadText(res::IDS_LISTING_YES)),
          no_(LoadText(res::IDS_LISTING_NO)) {}

    // An empty list writes nothing, not even a header, and the caller still reports the file as
    // written.
    void ListAll() {
        const std::size_t count = request_.profiles.size();
        for (std::size_t i = 0; i < count; ++i) {
            const std::string& name = request_.profiles[i];
            MakeSureOfDepthOut(name);
            ListProfile(name);
            // The next profile starts on a new page; after the last no header follows.
            lastBreak_ = i + 1 == count;
            // Puts the counter past the limit so that the next Count ends the page however short
            // it is: with 40 lines per page it becomes 41, Count makes it 42, writes the trailer
            // and returns it to 0. Count reads lastBreak_, so that must be set first.
            counter_ = request_.linesPerPage + 1;
            Count();
        }
    }

private:
    void Put(const std::string& text) { std::fwrite(text.data(), 1, text.size(), file_); }
    // Writes the text and counts it as a line.
    void Line(const std::string& text) {
        Put(text);
        Count();
    }

    // The page ends when the counter exceeds the limit, so with linesPerPage 40 the trailer
    // follows the 41st counted line. Header lines are not counted. A break may fall inside a
    // profile, whose remaining lines then continue under a new header.
    void Count() {
        ++counter_;
        if (counter_ <= request_.linesPerPage) return;
        std::fprintf(file_, kPageTrailer, ++page_);
        counter_ = 0;
        if (!lastBreak_) Header();
    }

    void Header() {
        const std::tm* t = std::localtime(&request_.printDate);
        char date[64] = {};
        // The date stays empty if localtime fails, and the rest of the header is still written.
        // tm_mon runs from 0 to 11, so the month texts need consecutive ids starting at January.
        if (t)
            std::snprintf(date, sizeof date, "%s %d, %d",
                          LoadText(res::IDS_MONTH_JANUARY + t->tm_mon), t->tm_mday,
                          t->tm_year + 1900);
        Put(p_ + LoadText(res::IDS_TYPE_OF_REPORT) +
            LoadText(res::IDS_LICENSE_PROFILE_DEFINITIONS) + "\n");
        Put("\n");
        Put(p_ + LoadText(res::IDS_FILE_SERVER_LABEL) + c_.state().ServerName + "\n");
        Put(p_ + LoadText(res::IDS_REQUESTED_BY_LABEL) + request_.requestedBy + "\n");
        Put(p_ + LoadText(res::IDS_PRINT_DATE_LABEL) + date + "\n");
        Put(std::string(80, '-') + "\n");
    }

    // DEPTH_OUT is created (one segment of zeros) where the profile lacks it.
    void MakeSureOfDepthOut(const std::string& name) {
        // Zero means the property has just been created; only then are zeros written, so an
        // existing DEPTH_OUT keeps its values.
        if (profiles::CreateProfileProperty(c_, name, profiles::kDepthOutProperty) == 0)
            profiles::WriteProfileSegment(c_, name, profiles::kDepthOutProperty, 1, net::Segment{},
                                          net::kLastSegment);
    }

    // Tries the empty password: if the server accepts it, the profile has none. Any answer other
    // than 0 and the no-such-property code counts as a password being set.
    bool PasswordSet(const std::string& name) {
        // An object that has no password at all answers 0x89FB: it has none, as an empty one.
        const uint16_t code = c_.store().VerifyObjectPassword(
            c_.state().CurrentConnection, name.c_str(), net::kTypeLicenseProfile, "");
        return code != 0 && code != net::kNoSuchProperty;
    }

    void ListProfile(const std::string& name) {
        // True for the first profile only; for later ones the page break in ListAll has already
        // written the header and raised page_.
        if (counter_ == 0 && page_ == 0) Header();
        const bool global = profiles::IsGlobalProfile(c_, name);
        const std::optional<net::Segment> options = profiles::ReadProfileOptions(c_, name);
        profiles::ProfileOptions o;
        if (options) o.bytes = *options;
        const std::string noNull = LoadText(res::IDS_LISTING_NO_NULL);

        // Cut or padded to 21 bytes so that the next text starts in a fixed column: a name of 5
        // bytes gets 16 blanks, one of 30 loses its last 9.
        std::string shown = name.substr(0, kNameColumn);
        shown.resize(kNameColumn, ' ');
        Line(p_ + LoadText(res::IDS_LISTING_LICENSE_NAME) + shown +
             LoadText(res::IDS_LISTING_DEFINED_GLOBAL) + (global ? yes_ : no_) + "\n");

        std::string password =
            p_ + LoadText(res::IDS_LISTING_LICENSE_PASSWORD) + (PasswordSet(name) ? yes_ : noNull);
        if (global)
            password += std::string(12, ' ') + LoadText(res::IDS_LISTING_GLOBAL_PASSWORD) +
                        (profiles::GetGlobalPassword(c_, name).empty() ? noNull : yes_);
        Line(password + "\n");

        const uint16_t setAside = profiles::GetSetAsideMaximum(c_, name);
        // A set-aside maximum other than 0 is shown in place of the profile's own maximum.
        const long maximum = setAside ? setAside : profiles::GetProfileMaximum(c_, name);
        std::string users = p_ + LoadText(res::IDS_LISTING_MAXIMUM_USERS) + Number(maximum);
        if (global) {
            // The blanks shrink as the number grows, which keeps the minimum in one column: 250 is
            // followed by 16 + 2 blanks, 12000 by 16. The max with 0 stops a longer number from
            // giving a negative count, which would become a huge size_t.
            const int digits = static_cast<int>(Number(maximum).size());
            users +=
                std::string(16, ' ') +
                std::string(static_cast<std::size_t>(std::max(0, kMaximumDigits - digits)), ' ') +
                LoadText(res::IDS_LISTING_MINIMUM_USERS) +
                Number(profiles::GetProfileMinimum(c_, name));
        }
        Line(users + "\n");

        std::string overflow = p_ + LoadText(res::IDS_LISTING_ALLOW_OVERFLOW) +
                               (o.OverflowAlertLevel() ? yes_ : no_) + std::string(12, ' ') +
                               LoadText(res::IDS_LISTING_EARLY_GLOBAL_REQUEST);
        // A global profile with an early request of 3 shows yes and [3]; a value of 0, or a
        // profile that is not global, shows no.
        if (global && o.EarlyRequest())
            overflow += yes_ + "[" + Number(o.EarlyRequest()) + "]";
        else
            overflow += no_;
        Line(overflow + "\n");

        Line(p_ + LoadText(res::IDS_LISTING_QUEUE_HOLD_TIME) +
             Number(profiles::GetQueueHoldTime(c_, name)) + "\n");
        Line("\n");

        // Blocked and not-alerted: when neither, the blanks stay on the line the next step ends.
        Put(p_);
        const bool blocked = o.BlockedMaximum() != 0;
        Put(blocked ? LoadText(res::IDS_LISTING_USAGE_BLOCKED) : std::string(39, ' '));
        const bool quiet = o.DoNotAlert();
        if (quiet) Put(LoadText(res::IDS_LISTING_DO_NOT_ALERT));
        if (blocked || quiet) Line("\n");

        ListSuite(options, o);
        if (options && HasTimeRestrictions(o)) {
            // Not counted as a line. It closes the line left open above or, when that is already
            // closed, leaves a blank one.
            Put("\n");
            Line(p_ + LoadText(res::IDS_LISTING_TIME_RESTRICTIONS) + "\n");
        }
        Line("\n");

        ListNotes(name);
        ListGroups(name);
        ListFiles(name);
    }

    // Writes nothing when the options could not be read or there is no suite. Suite() holds one of
    // two special values or else the object ID of the suite's profile, which is why the last case
    // looks up a name.
    void ListSuite(const std::optional<net::Segment>& options, const profiles::ProfileOptions& o) {
        if (!options || o.Suite() == profiles::kSuiteNone) return;
        Line("\n");
        if (o.Suite() == profiles::kSuiteOfApplications) {
            Line(p_ + LoadText(res::IDS_LISTING_SUITE_OF_APPLICATIONS) + "\n");
            return;
        }
        Put(p_ + LoadText(res::IDS_LISTING_SINGLE_APPLICATION_IN_SUITE) + "\n");
        char suite[net::kObjectNameField] = {};
        uint16_t type = net::kTypeLicenseProfile;
        const bool named =
            c_.store().GetObjectName(c_.state().CurrentConnection, o.Suite(), suite, &type) == 0;
        const std::string suiteName =
            named ? std::string(suite) : LoadText(res::IDS_LISTING_UNKNOWN);
        Line(p_ + res::FormatText(res::IDS_LISTING_SUITE_PROFILE_IS, suiteName.c_str()) + "\n");
    }

    // One byte other than 0 in the time block is enough; what the bytes say is not examined.
    static bool HasTimeRestrictions(const profiles::ProfileOptions& o) {
        for (std::size_t i = 0; i < profiles::kOptionsTimeBytes; ++i)
            if (o.bytes[profiles::kOptionsTimeOffset + i]) return true;
        return false;
    }

    void ListNotes(const std::string& name) {
        bool any = false;
        for (int which : {1, 2}) {
            const std::string note = profiles::GetProfileNote(c_, name, which);
            if (note.empty()) continue;
            any = true;
            const std::string label =
                LoadText(which == 1 ? res::IDS_LISTING_NOTE_1 : res::IDS_LISTING_NOTE_2);
            if (note.size() > kNoteLine) {
                // Two lines of at most 64 bytes each, split between two characters.
                const std::string first = profiles::FitStoredText(note, kNoteLine);
                // Starts where the first part really ended, which can be before byte 64 if a
                // character would have been cut, so nothing is lost between the lines. A note of
                // 100 single-byte characters gives 64 and 36; text beyond the second line is left
                // out.
                const std::string rest =
                    profiles::FitStoredText(std::string_view(note).substr(first.size()), kNoteLine);
                Line(p_ + label + first + "\n");
                Line(p_ + p_ + "   " + rest + "\n");
            } else {
                Line(p_ + label + note + "\n");
            }
        }
        if (any) Line("\n");
    }

    void ListGroups(const std::string& name) {
        Line(p_ + LoadText(res::IDS_LISTING_GROUPS_TRACKED) + "\n");
        const uint16_t conn = c_.state().CurrentConnection;
        net::Segment segment{};
        // Must come before the loop below, which reads GROUPS again from segment 1 and so lists
        // the added groups too. A profile whose GROUPS cannot be read skips this step.
        if (c_.state().IsNDS &&
            profiles::ReadProfileSegment(c_, name, profiles::kGroupsProperty, 1, &segment) == 0)
            AddNdsMembers(name);
        bool any = false;
        for (int number = 1; number <= 255; ++number) {
            uint8_t more = 0;
            if (profiles::ReadProfileSegment(c_, name, profiles::kGroupsProperty,
                                             static_cast<uint8_t>(number), &segment, &more) != 0)
                break;
            for (int i = 0; i < profiles::kGroupIdsPerSegment; ++i) {
                const uint32_t id = net::GetBE32(segment.data() + 4 * i);
                // A zero slot is skipped without ending the segment, so IDs behind a gap are still
                // listed.
                if (!id) continue;
                char group[net::kObjectNameField] = {};
                uint16_t type = net::kTypeGroup;
                // IDs that cannot be turned into a name are passed over; if that leaves no group
                // printed, the text for none appears.
                if (c_.store().GetObjectName(conn, id, group, &type) != 0) continue;
                Line(p_ + "  " + group + "\n");
                any = true;
            }
        }
        if (!any) Line(p_ + LoadText(res::IDS_LISTING_NONE) + "\n");
    }

    // NetWare 4: the groups of the profile's "Member" attribute join GROUPS, named from the root
    // (a period before the name).
    void AddNdsMembers(const std::string& name) {
        const uint16_t conn = c_.state().CurrentConnection;
        net::Segment segment{};
        for (int number = 1; number <= 255; ++number) {
            if (profiles::ReadProfileSegment(c_, name, profiles::kMemberAttribute,
                                             static_cast<uint8_t>(number), &segment) != 0)
                break;
            for (int i = 0; i < profiles::kGroupIdsPerSegment; ++i) {
                const uint32_t id = net::GetBE32(segment.data() + 4 * i);
                if (!id) continue;
                char member[net::kObjectNameField] = {};
                uint16_t type = net::kTypeGroup;
                if (c_.store().GetObjectName(conn, id, member, &type) != 0) continue;
                // The leading period marks the NDS name as complete, so the current name context
                // is not added to it. The answer of the call below is not tested, and one group
                // that cannot be added does not stop the rest.
                const std::string rooted = std::string(".") + member;
                c_.store().AddObjectToSet(conn, name.c_str(), net::kTypeLicenseProfile,
                                          profiles::kGroupsProperty, rooted.c_str(),
                                          net::kTypeGroup);
            }
        }
    }

    void ListFiles(const std::string& name) {
        struct FileList {
            const char* property;
            int label;
        };
        static const FileList lists[] = {
            {"FN", res::IDS_LISTING_DOS_WINDOWS_FILES},
            {"FN_MAC", res::IDS_LISTING_MACINTOSH_FILES},
            {"FN_OS2_GUI", res::IDS_LISTING_OS2_GUI_FILES},
            {"FN_OS2_CMD", res::IDS_LISTING_OS2_NON_GUI_FILES},
            {"FN_TRACKED", res::IDS_LISTING_FILES_TRACKED},
        };
        for (const FileList& list : lists) {
            Line("\n");
            Line(p_ + LoadText(list.label) + "\n");
            bool any = false;
            for (const profiles::StoredSegment& s :
                 profiles::ReadAllProfileSegments(c_, name, list.property)) {
                // Segments that begin with a zero byte hold no name. They do not set any, so a
                // property with only such segments still shows the text for none.
                if (s.data[0] == 0) continue;
                Line(p_ + "  " + profiles::SegmentText(s.data, 0, net::kSegmentSize) + "\n");
                any = true;
            }
            if (!any) Line(p_ + LoadText(res::IDS_LISTING_NONE) + "\n");
        }
    }

    net::ConsoleContext& c_;
    std::FILE* file_;
    const LicenseListingRequest& request_;
    const std::string p_, yes_, no_;
    // Counted lines on the current page, back to 0 at each break.
    long counter_ = 0;
    int page_ = 0;
    bool lastBreak_ = false;
};

}  // namespace

LicenseListingOutcome WriteLicenseListing(ReportSession& session,
                                          const LicenseListingRequest& request) {
    LicenseListingOutcome outcome;
    const std::string directory =
        LogDirectoryOf(session.BuildLogPath(kLogPathWithChoice), session.CurrentChoice());
    // Filled in before a file is opened, so the caller has this path even if the listing lands
    // elsewhere or nowhere. Nothing is put between the parts, so the directory must end in its
    // separator.
    outcome.firstPath = directory + request.fileName;
    std::FILE* file = nullptr;
    const std::filesystem::path inLogDirectory = session.Resolver()(outcome.firstPath);
    // Without a log directory the path is just the bare name, which is left to the second attempt.
    // An empty resolved path means that the console path could not be mapped to this machine.
    if (!directory.empty() && !inLogDirectory.empty()) {
        file = std::fopen(inLogDirectory.c_str(), "w");
        if (file) outcome.hostPath = inLogDirectory.string();
    }
    if (!file && !request.fileName.empty()) {
        file = std::fopen(request.fileName.c_str(), "w");
        if (file) outcome.hostPath = request.fileName;
    }
    if (!file) return outcome;
    ListingWriter writer(session.Context(), file, request);
    writer.ListAll();
    std::fclose(file);
    outcome.written = true;
    return outcome;
}

}  // namespace qx::reports::session
