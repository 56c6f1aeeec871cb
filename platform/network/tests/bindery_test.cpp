// The bindery rules, through the client interface, in both modes (embedded and qxnetd).
#include "support.h"

#include <functional>

#include "qxnw.h"

namespace qx::network::testing {
namespace {

// Checks the bindery's return codes and stored state by driving the Client interface, running each
// test once with embedded clients and once with clients of an in-process daemon. The fixture
// builds fresh servers in a temporary directory and logs in two clients on ALPHA: SUPERVISOR, who
// arranges objects and properties, and JOE, who has ordinary rights. Tests then make calls through
// either client, or through a third that only attaches, and compare the codes and values that come
// back.
enum class Mode { Embedded, Shared };

// The mode parameter decides only how clients are made; the test bodies go through the Client
// interface and expect the same answers in both modes.
class BinderyTest : public ::testing::TestWithParam<Mode> {
protected:
    // The servers must exist on disk before a daemon or client opens the directory, and SUPERVISOR
    // must be logged in before JOE can be added and log in himself.
    void SetUp() override {
        CreateFourServers(dir_.Path());
        if (GetParam() == Mode::Shared) {
            daemon_ = std::make_unique<InProcessDaemon>(dir_.Path());
            client_ = daemon_->Connect();
        } else {
            // Embedded clients share no daemon; what they have in common is the directory, so one
            // client's changes must reach the other through it.
            client_ = Embedded(dir_.Path());
        }
        // A fatal failure here ends SetUp and keeps the test body from running, so the client is
        // not dereferenced when null.
        ASSERT_TRUE(client_);
        sup_ = LoginAs(*client_, "ALPHA", "SUPERVISOR", "");
        AddUser(*client_, sup_, "JOE", "JOEPW");
        // A second workstation where JOE logs in.
        other_ = GetParam() == Mode::Shared ? daemon_->Connect() : Embedded(dir_.Path());
        joe_ = LoginAs(*other_, "ALPHA", "JOE", "JOEPW");
    }

    Client& c() { return *client_; }
    Client& j() { return *other_; }

    // Members are destroyed in reverse order: the clients go first, then the daemon, then the
    // directory they work on. Keep this order when adding members.
    TempDir dir_;
    std::unique_ptr<InProcessDaemon> daemon_;
    std::unique_ptr<Client> client_, other_;
    // Each connection id belongs to the client that logged in: sup_ goes with c() and joe_ with
    // j().
    ConnId sup_ = 0, joe_ = 0;
};

// Walks from object to property to segment, so each call fails at one known level while the levels
// above it exist.
TEST_P(BinderyTest, DuplicatesAndMissingThingsAnswerTheirCodes) {
    ASSERT_EQ(c().CreateObject(sup_, "WORD", kProfile, 0, 0x31), 0);
    EXPECT_EQ(c().CreateObject(sup_, "word", kProfile, 0, 0x31),
              NWCC_OBJECT_EXISTS);  // names are upper case
    ASSERT_EQ(c().CreateProperty(sup_, "WORD", kProfile, "IDENTIFICATION", 0, 0x31), 0);
    EXPECT_EQ(c().CreateProperty(sup_, "WORD", kProfile, "IDENTIFICATION", 0, 0x31),
              NWCC_PROPERTY_EXISTS);
    Segment seg;
    EXPECT_EQ(c().ReadPropertyValue(sup_, "EXCEL", kProfile, "IDENTIFICATION", 1, &seg),
              NWCC_NO_SUCH_OBJECT);
    EXPECT_EQ(c().ReadPropertyValue(sup_, "WORD", kProfile, "DEPTH", 1, &seg),
              NWCC_NO_SUCH_PROPERTY);
    // The property exists but nothing was written to it, so even segment 1 is missing; this
    // differs from the missing property DEPTH just above.
    EXPECT_EQ(c().ReadPropertyValue(sup_, "WORD", kProfile, "IDENTIFICATION", 1, &seg),
              NWCC_NO_SUCH_SEGMENT);
    EXPECT_EQ(c().DeleteObject(sup_, "EXCEL", kProfile), NWCC_NO_SUCH_OBJECT);
    EXPECT_EQ(c().DeleteProperty(sup_, "WORD", kProfile, "DEPTH"), NWCC_NO_SUCH_PROPERTY);
    // Object and property names have separate length limits: 48 characters are too many for an
    // object, 16 already too many for a property.
    EXPECT_EQ(c().CreateObject(sup_, std::string(48, 'A'), kProfile, 0, 0x31), kIllegalName);
    EXPECT_EQ(c().CreateProperty(sup_, "WORD", kProfile, std::string(16, 'P'), 0, 0x31),
              kIllegalName);
    // Wildcards are for scans; a stored name containing one could not be told from a pattern.
    EXPECT_EQ(c().CreateObject(sup_, "WO*", kProfile, 0, 0x31), NWCC_WILDCARD_NOT_ALLOWED);
    // Only the high nibble differs from the accepted 0x31: 5 instead of 3.
    EXPECT_EQ(c().CreateObject(sup_, "ODD", kProfile, 0, 0x51),
              0x89F1);  // security nibble out of range
}

// The more flag is data supplied by the writer, not something worked out from the segments that
// exist.
TEST_P(BinderyTest, MultiSegmentValuesKeepTheMoreFlagAsWritten) {
    ASSERT_EQ(c().CreateObject(sup_, "WORD", kProfile, 0, 0x31), 0);
    ASSERT_EQ(c().CreateProperty(sup_, "WORD", kProfile, "IDENTIFICATION", 0, 0x31), 0);
    // Segment 2 is refused while segment 1 is absent, so a value cannot start with a gap.
    EXPECT_EQ(c().WritePropertyValue(sup_, "WORD", kProfile, "IDENTIFICATION", 2, Bytes("two"), 0),
              NWCC_NO_SUCH_SEGMENT);  // segments are written in order
    const char* texts[] = {"one", "two", "three"};
    // Segments 1 and 2 are written with 0xFF (more follows) and segment 3 with 0. The assertion
    // needs each write to succeed before the next, as a segment depends on the one before.
    for (uint8_t n = 1; n <= 3; ++n)
        ASSERT_EQ(c().WritePropertyValue(sup_, "WORD", kProfile, "IDENTIFICATION", n,
                                         Bytes(texts[n - 1]), n < 3 ? 0xFF : 0),
                  0);
    for (uint8_t n = 1; n <= 3; ++n) {
        Segment seg;
        ASSERT_EQ(c().ReadPropertyValue(sup_, "WORD", kProfile, "IDENTIFICATION", n, &seg), 0);
        EXPECT_EQ(seg.data, Bytes(texts[n - 1]));
        EXPECT_EQ(seg.more, n < 3 ? 0xFF : 0);
        // These are the property's flags, 0 from CreateProperty, and not the more flag.
        EXPECT_EQ(seg.flags, 0);
    }
    Segment seg;
    EXPECT_EQ(c().ReadPropertyValue(sup_, "WORD", kProfile, "IDENTIFICATION", 4, &seg),
              NWCC_NO_SUCH_SEGMENT);
    // Rewriting segment 1 as the last one keeps the later segments: the flag is stored as written.
    ASSERT_EQ(c().WritePropertyValue(sup_, "WORD", kProfile, "IDENTIFICATION", 1, Bytes("uno"), 0),
              0);
    ASSERT_EQ(c().ReadPropertyValue(sup_, "WORD", kProfile, "IDENTIFICATION", 1, &seg), 0);
    EXPECT_EQ(seg.more, 0);
    // Segment 1 now says nothing follows, yet segment 2 can still be read by number. A reader that
    // stops at the flag would see only "uno".
    EXPECT_EQ(c().ReadPropertyValue(sup_, "WORD", kProfile, "IDENTIFICATION", 2, &seg), 0);
}

// Forty members need two segments: 32 ids of 4 bytes fill the first, and the other 8 take slots 0
// to 7 of the second.
TEST_P(BinderyTest, SetsSpanSegmentsOfThirtyTwoIds) {
    ASSERT_EQ(c().CreateObject(sup_, "QUORUMIX_ADMIN", kAdmin, 0, 0x31), 0);
    // Flag 0x02 makes this a set property, whose value is a list of object ids; the flag 0 used
    // elsewhere makes an item property holding raw bytes.
    ASSERT_EQ(c().CreateProperty(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", 0x02, 0x33), 0);
    std::vector<uint32_t> ids;
    for (int i = 0; i < 40; ++i) {
        std::string name = "U" + std::to_string(i);
        ASSERT_EQ(c().CreateObject(sup_, name, kUser, 0, 0x31), 0);
        uint32_t id = 0;
        ASSERT_EQ(c().GetObjectID(sup_, name, kUser, &id), 0);
        // The ids are kept in the order of adding, so ids[n] should sit in segment n / 32 + 1,
        // slot n % 32.
        ids.push_back(id);
        ASSERT_EQ(c().AddObjectToSet(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", name, kUser), 0);
    }
    // Reads a 4-byte id with its high byte first. Slot 7, for example, covers bytes 28 to 31.
    auto idAt = [](const Segment& s, int slot) {
        return uint32_t(s.data[4 * slot]) << 24 | uint32_t(s.data[4 * slot + 1]) << 16 |
               uint32_t(s.data[4 * slot + 2]) << 8 | s.data[4 * slot + 3];
    };
    Segment first, second;
    ASSERT_EQ(c().ReadPropertyValue(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", 1, &first), 0);
    ASSERT_EQ(c().ReadPropertyValue(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", 2, &second), 0);
    EXPECT_EQ(first.more, 0xFF);
    EXPECT_EQ(second.more, 0);
    EXPECT_EQ(first.flags, 0x02);
    EXPECT_EQ(idAt(first, 0), ids[0]);
    EXPECT_EQ(idAt(first, 31), ids[31]);
    // The last member has index 39, and 39 - 32 gives slot 7 of the second segment. Slot 8 behind
    // it must read as zero, the mark of a free slot.
    EXPECT_EQ(idAt(second, 7), ids[39]);
    EXPECT_EQ(idAt(second, 8), 0u);  // free slot

    // U35 lies in the second segment, so both the membership test and the duplicate check have to
    // look past the first.
    EXPECT_EQ(c().IsObjectInSet(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", "U35", kUser), 0);
    EXPECT_EQ(c().AddObjectToSet(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", "U35", kUser),
              NWCC_MEMBER_EXISTS);
    // Takes a member out of the middle of segment 1. This leaves slot 3 free for the reuse check
    // below.
    ASSERT_EQ(c().DeleteObjectFromSet(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", "U3", kUser), 0);
    EXPECT_EQ(c().IsObjectInSet(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", "U3", kUser),
              NWCC_NO_SUCH_MEMBER);
    EXPECT_EQ(c().DeleteObjectFromSet(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", "U3", kUser),
              NWCC_NO_SUCH_MEMBER);
    // The set exists here and the member does not, so NWCC_NO_SUCH_OBJECT speaks of the member to
    // be added.
    EXPECT_EQ(c().AddObjectToSet(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", "NOBODY", kUser),
              NWCC_NO_SUCH_OBJECT);
    // The freed slot is the first one used again.
    ASSERT_EQ(c().AddObjectToSet(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", "JOE", kUser), 0);
    uint32_t joe = 0;
    ASSERT_EQ(c().GetObjectID(sup_, "JOE", kUser, &joe), 0);
    ASSERT_EQ(c().ReadPropertyValue(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", 1, &first), 0);
    // JOE lands in slot 3, where U3 was, although free slots also remain at the end of segment 2.
    EXPECT_EQ(idAt(first, 3), joe);
    // Deleting an object takes it out of every set.
    ASSERT_EQ(c().DeleteObject(sup_, "U0", kUser), 0);
    ASSERT_EQ(c().ReadPropertyValue(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", 1, &first), 0);
    // U0 was the first member, so its slot 0 is cleared in place; the ids after it are not shifted
    // down.
    EXPECT_EQ(idAt(first, 0), 0u);

    // Set and item properties do not mix: raw bytes cannot be written to a set, and members cannot
    // be added to the item property METER_PATH.
    EXPECT_EQ(c().WritePropertyValue(sup_, "QUORUMIX_ADMIN", kAdmin, "LP_MGRS", 1, Bytes("x"), 0),
              NWCC_NOT_ITEM_OR_SET);
    ASSERT_EQ(c().CreateProperty(sup_, "QUORUMIX_ADMIN", kAdmin, "METER_PATH", 0, 0x31), 0);
    EXPECT_EQ(c().AddObjectToSet(sup_, "QUORUMIX_ADMIN", kAdmin, "METER_PATH", "JOE", kUser),
              NWCC_NOT_ITEM_OR_SET);
}

TEST_P(BinderyTest, ScansFollowWildcardsAndSequences) {
    for (const char* name : {"WORD", "WORDPERFECT", "EXCEL"})
        ASSERT_EQ(c().CreateObject(sup_, name, kProfile, 0, 0x31), 0);
    // Collects the names of a whole scan. 0xFFFFFFFF starts it, and each call updates id to mark
    // where the next one continues. The loop ends on any nonzero code, so a failed scan looks like
    // a finished one with fewer names.
    auto scan = [&](const std::string& pattern, uint16_t type) {
        std::vector<std::string> names;
        uint32_t id = 0xFFFFFFFFu;
        ObjectEntry e;
        while (c().ScanObject(sup_, pattern, type, &id, &e) == 0) names.push_back(e.name);
        return names;
    };
    EXPECT_EQ(scan("WORD*", kProfile), (std::vector<std::string>{"WORD", "WORDPERFECT"}));
    // Each ? stands for one character, so the pattern fits the five letters of EXCEL.
    EXPECT_EQ(scan("?XCE?", kProfile), (std::vector<std::string>{"EXCEL"}));
    EXPECT_EQ(scan("*", kProfile).size(), 3u);
    // Type 0xFFFF matches objects of every type; the exact name still limits the result to one.
    EXPECT_EQ(scan("WORD", 0xFFFF), (std::vector<std::string>{"WORD"}));
    // Three names come back from the four servers the fixture creates, because this type covers
    // only the NetWare ones.
    EXPECT_EQ(scan("*", 0x0400),
              (std::vector<std::string>{"ALPHA", "BRAVO", "DELTA"}));  // NetWare servers

    ASSERT_EQ(c().CreateProperty(sup_, "WORD", kProfile, "FN", 0, 0x31), 0);
    ASSERT_EQ(c().CreateProperty(sup_, "WORD", kProfile, "FN_MAC", 0, 0x31), 0);
    ASSERT_EQ(c().CreateProperty(sup_, "WORD", kProfile, "DEPTH", 0, 0x31), 0);
    ASSERT_EQ(c().WritePropertyValue(sup_, "WORD", kProfile, "FN_MAC", 1, Bytes("x"), 0), 0);
    // Property scans start from the same value, and seq must be handed back unchanged for the next
    // call to go on from there.
    uint32_t seq = 0xFFFFFFFFu;
    PropertyEntry p;
    ASSERT_EQ(c().ScanProperty(sup_, "WORD", kProfile, "FN*", &seq, &p), 0);
    EXPECT_EQ(p.name, "FN");
    EXPECT_FALSE(p.hasValue);
    // moreProperties looks ahead within the pattern: after FN there is still FN_MAC. After FN_MAC
    // it turns false although the property DEPTH exists, since DEPTH does not match FN*.
    EXPECT_TRUE(p.moreProperties);
    ASSERT_EQ(c().ScanProperty(sup_, "WORD", kProfile, "FN*", &seq, &p), 0);
    EXPECT_EQ(p.name, "FN_MAC");
    EXPECT_TRUE(p.hasValue);
    EXPECT_FALSE(p.moreProperties);
    EXPECT_EQ(c().ScanProperty(sup_, "WORD", kProfile, "FN*", &seq, &p), NWCC_NO_SUCH_PROPERTY);

    ObjectEntry e;
    uint32_t id = 0xFFFFFFFFu;
    ASSERT_EQ(c().ScanObject(sup_, "WORD", kProfile, &id, &e), 0);
    EXPECT_TRUE(e.hasProperties);
    std::string name;
    uint16_t type = 0;
    // The scan leaves the found object's id in id, so it serves directly as the key for the
    // reverse lookup.
    ASSERT_EQ(c().GetObjectName(sup_, id, &name, &type), 0);
    EXPECT_EQ(name, "WORD");
    EXPECT_EQ(type, kProfile);
}

// Tries the same kinds of call with ordinary rights, with a connection that is only attached, and
// with supervisor equivalence. The low nibble of a security byte governs reading and the high one
// writing.
TEST_P(BinderyTest, SecurityRefusesAUserWithoutRights) {
    ASSERT_EQ(c().CreateObject(sup_, "WORD", kProfile, 0, 0x31), 0);
    ASSERT_EQ(c().CreateProperty(sup_, "WORD", kProfile, "IDENTIFICATION", 0, 0x31), 0);
    // SECRET differs from IDENTIFICATION only in its read nibble, 3 instead of 1, which shuts out
    // a user who is merely logged in.
    ASSERT_EQ(c().CreateProperty(sup_, "WORD", kProfile, "SECRET", 0, 0x33), 0);
    ASSERT_EQ(c().WritePropertyValue(sup_, "WORD", kProfile, "IDENTIFICATION", 1, Bytes("max"), 0),
              0);

    EXPECT_EQ(j().CreateObject(joe_, "EXCEL", kProfile, 0, 0x31), NWCC_NO_OBJECT_CREATE);
    EXPECT_EQ(j().DeleteObject(joe_, "WORD", kProfile), NWCC_NO_OBJECT_DELETE);
    EXPECT_EQ(j().RenameObject(joe_, "WORD", "WORD2", kProfile), NWCC_NO_OBJECT_RENAME);
    EXPECT_EQ(j().CreateProperty(joe_, "WORD", kProfile, "NOTE", 0, 0x31), NWCC_NO_PROPERTY_CREATE);
    EXPECT_EQ(j().DeleteProperty(joe_, "WORD", kProfile, "IDENTIFICATION"),
              NWCC_NO_PROPERTY_DELETE);
    EXPECT_EQ(j().WritePropertyValue(joe_, "WORD", kProfile, "IDENTIFICATION", 1, Bytes("x"), 0),
              NWCC_NO_PROPERTY_WRITE);
    Segment seg;
    EXPECT_EQ(j().ReadPropertyValue(joe_, "WORD", kProfile, "IDENTIFICATION", 1, &seg),
              0);  // read: logged in
    // SECRET has no value, yet JOE is told he may not read it: rights are checked before segments.
    // Once he is supervisor-equivalent, the same call below gets as far as NWCC_NO_SUCH_SEGMENT.
    EXPECT_EQ(j().ReadPropertyValue(joe_, "WORD", kProfile, "SECRET", 1, &seg),
              NWCC_NO_PROPERTY_READ);
    uint8_t level = 0;
    uint32_t id = 0;
    ASSERT_EQ(c().GetBinderyAccessLevel(sup_, &level, &id), 0);
    EXPECT_EQ(level, 0x33);
    EXPECT_EQ(id, 1u);
    ASSERT_EQ(j().GetBinderyAccessLevel(joe_, &level, &id), 0);
    EXPECT_LT(level, 0x33);

    // A connection that is only attached sees no object readable by logged-in users.
    auto anon = GetParam() == Mode::Shared ? daemon_->Connect() : Embedded(dir_.Path());
    ConnId a = 0;
    ASSERT_EQ(anon->Attach("ALPHA", &a), 0);
    // WORD has read level 1, so without a login it is reported as missing rather than forbidden.
    EXPECT_EQ(anon->GetObjectID(a, "WORD", kProfile, &id), NWCC_NO_SUCH_OBJECT);
    uint32_t scanId = 0xFFFFFFFFu;
    EXPECT_EQ(anon->ScanObject(a, "*", kProfile, &scanId, nullptr), NWCC_NO_SUCH_OBJECT);

    // Nobody grants himself an equivalence, even on a property he may write; SUPERVISOR stays.
    ASSERT_EQ(c().ChangeObjectSecurity(sup_, "JOE", kUser, 0x22), 0);
    // With 0x22 on his own object JOE can create the property and write to it, so the refusal that
    // follows comes from the rule on equivalences and not from a lack of write rights.
    ASSERT_EQ(j().CreateProperty(joe_, "JOE", kUser, "SECURITY_EQUALS", 0x02, 0x22), 0);
    EXPECT_EQ(j().AddObjectToSet(joe_, "JOE", kUser, "SECURITY_EQUALS", "SUPERVISOR", kUser),
              NWCC_NO_PROPERTY_WRITE);
    // Removes the property and restores the security of JOE, so the supervisor-equivalence part
    // starts from a user without SECURITY_EQUALS. AddObjectToSet does not create it on demand.
    ASSERT_EQ(j().DeleteProperty(joe_, "JOE", kUser, "SECURITY_EQUALS"), 0);
    ASSERT_EQ(c().ChangeObjectSecurity(sup_, "JOE", kUser, 0x31), 0);
    EXPECT_EQ(c().DeleteObject(sup_, "SUPERVISOR", kUser), NWCC_NO_OBJECT_DELETE);
    EXPECT_EQ(c().RenameObject(sup_, "SUPERVISOR", "BOSS", kUser), NWCC_NO_OBJECT_RENAME);

    // Supervisor-equivalence passes every check.
    ASSERT_EQ(c().AddObjectToSet(sup_, "JOE", kUser, "SECURITY_EQUALS", "SUPERVISOR", kUser),
              NWCC_NO_SUCH_PROPERTY);
    ASSERT_EQ(c().CreateProperty(sup_, "JOE", kUser, "SECURITY_EQUALS", 0x02, 0x32), 0);
    ASSERT_EQ(c().AddObjectToSet(sup_, "JOE", kUser, "SECURITY_EQUALS", "SUPERVISOR", kUser), 0);
    // JOE's connection was opened before the equivalence was added and gains the rights without a
    // new login.
    EXPECT_EQ(j().CreateObject(joe_, "EXCEL", kProfile, 0, 0x31), 0);
    EXPECT_EQ(j().ReadPropertyValue(joe_, "WORD", kProfile, "SECRET", 1, &seg),
              NWCC_NO_SUCH_SEGMENT);
    ASSERT_EQ(j().GetBinderyAccessLevel(joe_, &level, &id), 0);
    EXPECT_EQ(level, 0x33);
}

// An object a caller may not read answers every call exactly as a missing one does, as scans
// do: an attached-only connection cannot tell which users exist.
TEST_P(BinderyTest, AnObjectTheCallerMayNotReadAnswersLikeAMissingOne) {
    // Attaches without logging in, which leaves the connection below the level needed to read
    // users.
    auto attachedOnly = GetParam() == Mode::Shared ? daemon_->Connect() : Embedded(dir_.Path());
    ConnId anon = 0;
    ASSERT_EQ(attachedOnly->Attach("ALPHA", &anon), 0);
    Segment seg;
    uint32_t seq = 0xFFFFFFFFu;
    PropertyEntry prop;
    // Wraps an operation so that only the user name varies; what labels it in failure messages.
    struct Call {
        const char* what;
        std::function<Code(const std::string& user)> call;
    };
    // The lambdas capture the client, connection and result variables by reference, so they must
    // run while this test's locals are alive.
    const Call calls[] = {
        {"read",
         [&](const std::string& u) {
             return attachedOnly->ReadPropertyValue(anon, u, kUser, "GROUPS_I'M_IN", 1, &seg);
         }},
        {"write",
         [&](const std::string& u) {
             return attachedOnly->WritePropertyValue(anon, u, kUser, "X", 1, Bytes("x"), 0);
         }},
        {"create property",
         [&](const std::string& u) {
             return attachedOnly->CreateProperty(anon, u, kUser, "X", 0, 0);
         }},
        {"delete property",
         [&](const std::string& u) {
             return attachedOnly->DeleteProperty(anon, u, kUser, "GROUPS_I'M_IN");
         }},
        {"scan properties",
         [&](const std::string& u) {
             return attachedOnly->ScanProperty(anon, u, kUser, "*", &seq, &prop);
         }},
        {"add to set",
         [&](const std::string& u) {
             return attachedOnly->AddObjectToSet(anon, u, kUser, "GROUPS_I'M_IN", "EVERYONE",
                                                 kGroup);
         }},
        {"is in set",
         [&](const std::string& u) {
             return attachedOnly->IsObjectInSet(anon, u, kUser, "GROUPS_I'M_IN", "EVERYONE",
                                                kGroup);
         }},
        {"delete",
         [&](const std::string& u) { return attachedOnly->DeleteObject(anon, u, kUser); }},
        {"rename",
         [&](const std::string& u) { return attachedOnly->RenameObject(anon, u, "OTHER", kUser); }},
        {"change security",
         [&](const std::string& u) {
             return attachedOnly->ChangeObjectSecurity(anon, u, kUser, 0);
         }},
    };
    for (const Call& t : calls) {
        SCOPED_TRACE(t.what);
        // The scan entry passes seq by reference and may move it, so it is reset before each of
        // the two calls; otherwise the second could start elsewhere and differ for that reason
        // alone.
        seq = 0xFFFFFFFFu;
        Code existing = t.call("JOE");
        seq = 0xFFFFFFFFu;
        Code missing = t.call("NOBODY");
        // Equal codes alone would also be met if both calls succeeded or failed in some other way,
        // so the next check fixes which code it is.
        EXPECT_EQ(existing, missing);
        EXPECT_EQ(existing, NWCC_NO_SUCH_OBJECT);
    }
}

// CreateUser is one transaction: refused at its last steps, it leaves no user behind.
TEST_P(BinderyTest, CreateUserMakesAllOfTheUserOrNothing) {
    // A 200-character password is refused, and the lookup after it shows that the object was
    // rolled back too.
    EXPECT_EQ(c().CreateUser(sup_, "BOB", std::string(200, 'x')), NWCC_BAD_PASSWORD);
    uint32_t id = 0;
    EXPECT_EQ(c().GetObjectID(sup_, "BOB", kUser, &id), NWCC_NO_SUCH_OBJECT);
    EXPECT_EQ(j().CreateUser(joe_, "BOB", "PW"), NWCC_NO_OBJECT_CREATE);
    ASSERT_EQ(c().CreateUser(sup_, "BOB", "PW"), 0);
    EXPECT_EQ(c().VerifyObjectPassword(sup_, "BOB", kUser, "PW"), 0);
    // Membership is recorded on both sides: in the group's GROUP_MEMBERS and in the user's
    // GROUPS_I'M_IN and SECURITY_EQUALS. All three must be set for a new user.
    EXPECT_EQ(c().IsObjectInSet(sup_, "EVERYONE", kGroup, "GROUP_MEMBERS", "BOB", kUser), 0);
    EXPECT_EQ(c().IsObjectInSet(sup_, "BOB", kUser, "GROUPS_I'M_IN", "EVERYONE", kGroup), 0);
    EXPECT_EQ(c().IsObjectInSet(sup_, "BOB", kUser, "SECURITY_EQUALS", "EVERYONE", kGroup), 0);
    EXPECT_EQ(c().CreateUser(sup_, "BOB", "PW"), NWCC_OBJECT_EXISTS);
}

TEST_P(BinderyTest, PasswordsVerifyChangeAndRefuseTheSameOne) {
    EXPECT_EQ(c().VerifyObjectPassword(sup_, "JOE", kUser, "JOEPW"), 0);
    EXPECT_EQ(c().VerifyObjectPassword(sup_, "JOE", kUser, "WRONG"), NWCC_BAD_PASSWORD);
    EXPECT_EQ(j().ChangeObjectPassword(joe_, "JOE", kUser, "WRONG", "NEWPW"), NWCC_BAD_PASSWORD);
    EXPECT_EQ(j().ChangeObjectPassword(joe_, "JOE", kUser, "JOEPW", "JOEPW"),
              NWCC_PASSWORD_NOT_UNIQUE);
    // The empty old password is the right one for SUPERVISOR, as the login in SetUp shows, so what
    // stops JOE is his lack of rights.
    EXPECT_EQ(j().ChangeObjectPassword(joe_, "SUPERVISOR", kUser, "", "X"), NWCC_NO_PROPERTY_WRITE);
    ASSERT_EQ(j().ChangeObjectPassword(joe_, "JOE", kUser, "JOEPW", "NEWPW"), 0);
    // Checks from the other client that the old password stopped working as well as that the new
    // one works.
    EXPECT_EQ(c().VerifyObjectPassword(sup_, "JOE", kUser, "JOEPW"), NWCC_BAD_PASSWORD);
    EXPECT_EQ(c().VerifyObjectPassword(sup_, "JOE", kUser, "NEWPW"), 0);
    ConnId conn = 0;
    ASSERT_EQ(c().Attach("DELTA", &conn), 0);
    EXPECT_EQ(c().Login(conn, "SUPERVISOR", kUser, "guess"), NWCC_BAD_PASSWORD);
    // An unknown user gets the same code as a wrong password, so a login attempt does not reveal
    // which names exist. The last login, on the same connection, shows that failed attempts do not
    // spoil it.
    EXPECT_EQ(c().Login(conn, "NOSUCHUSER", kUser, ""), NWCC_BAD_PASSWORD);
    EXPECT_EQ(c().Login(conn, "SUPERVISOR", kUser, ""), 0);
}

TEST_P(BinderyTest, RenameKeepsTheObjectId) {
    ASSERT_EQ(c().CreateObject(sup_, "WORD", kProfile, 0, 0x31), 0);
    uint32_t before = 0, after = 0;
    ASSERT_EQ(c().GetObjectID(sup_, "WORD", kProfile, &before), 0);
    ASSERT_EQ(c().CreateObject(sup_, "EXCEL", kProfile, 0, 0x31), 0);
    // The new name is taken by an object of the same type. WORD must survive the refusal, since
    // the next rename starts from it.
    EXPECT_EQ(c().RenameObject(sup_, "WORD", "EXCEL", kProfile), NWCC_OBJECT_EXISTS);
    ASSERT_EQ(c().RenameObject(sup_, "WORD", "WORD97", kProfile), 0);
    EXPECT_EQ(c().GetObjectID(sup_, "WORD", kProfile, &after), NWCC_NO_SUCH_OBJECT);
    ASSERT_EQ(c().GetObjectID(sup_, "WORD97", kProfile, &after), 0);
    // References by id, such as set members, therefore stay valid when an object is renamed.
    EXPECT_EQ(before, after);
}

// Runs every BinderyTest case in both modes. The lambda puts the mode into the test name, where
// GoogleTest would otherwise print an index; such names may contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(BothModes, BinderyTest, ::testing::Values(Mode::Embedded, Mode::Shared),
                         [](const auto& info) {
                             return info.param == Mode::Embedded ? "Embedded" : "Shared";
                         });

}  // namespace
}  // namespace qx::network::testing
