// The object store's road choice, the NT retry rule, the rights cache and the special results.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "store_fixture.h"
#include "strings/string_table.h"

namespace qx::net {
namespace {

// One server situation for the road tests. The defaults describe a bindery server with full
// rights, so a case names only what differs. RoadChoice::Apply carries the values over into the
// fakes and the console state.
struct ServerSetup {
    bool nt = false;
    bool nds = false;      // IsNDS of the current server
    bool context = false;  // an NDS context exists
    bool rights = true;    // supervisor rights (access level and HasSupervisorRights)
    bool manager = false;  // IsLicenseManager
    bool ntVariant = false;
    bool otherIsNds = false;    // NW_IsDSServer of connection 9
    // Matters only together with `context`: without a context Apply makes the switch fail in any
    // case.
    bool switchNotNds = false;  // the context switch to connection 9 answers 0xAA
};

// Pairs a call with the label that appears in a failure trace, which lets one table run very
// different store methods through the same loop.
struct Operation {
    const char* label;
    std::function<uint16_t(ObjectStore&)> run;
};

// Shared by the read and write operations below, which are captureless lambdas at namespace scope
// and have no fixture to keep a buffer in. No test checks its contents.
uint8_t g_data[128];

Operation Op(const char* label, std::function<uint16_t(ObjectStore&)> run) {
    return {label, std::move(run)};
}

const Operation kCreate = Op("CreateObject", [](ObjectStore& s) {
    return s.CreateObject(kCurrent, "WP", kTypeLicenseProfile, 0, 0x31);
});
// The same creation on another connection. On an NDS server this brings the context switch into
// play, and its answer decides between the NDS road and the bindery.
const Operation kCreateOther = Op("CreateObject on 9", [](ObjectStore& s) {
    return s.CreateObject(kOther, "WP", kTypeLicenseProfile, 0, 0x31);
});
const Operation kDelete = Op("DeleteObject", [](ObjectStore& s) {
    return s.DeleteObject(kCurrent, "WP", kTypeLicenseProfile);
});
const Operation kRename = Op("RenameObject", [](ObjectStore& s) {
    return s.RenameObject(kCurrent, "WP", "WP2", kTypeLicenseProfile);
});
const Operation kCreateProperty = Op("CreateProperty", [](ObjectStore& s) {
    return s.CreateProperty(kCurrent, "WP", kTypeLicenseProfile, "FN", 0, 0x31);
});
const Operation kDeleteProperty = Op("DeleteProperty", [](ObjectStore& s) {
    return s.DeleteProperty(kCurrent, "WP", kTypeLicenseProfile, "FN");
});
const Operation kRead = Op("ReadPropertyValue", [](ObjectStore& s) {
    return s.ReadPropertyValue(kCurrent, "WP", kTypeLicenseProfile, "IDENTIFICATION", 1, g_data,
                               nullptr, nullptr);
});
const Operation kReadOther = Op("ReadPropertyValue on 9", [](ObjectStore& s) {
    return s.ReadPropertyValue(kOther, "WP", kTypeLicenseProfile, "IDENTIFICATION", 1, g_data,
                               nullptr, nullptr);
});
// The file server type together with NET_ADDRESS is looked up in the bindery even on NDS and NT
// servers, so this operation needs cases apart from kRead.
const Operation kReadNetAddress = Op("ReadPropertyValue NET_ADDRESS", [](ObjectStore& s) {
    return s.ReadPropertyValue(kCurrent, "ALPHA", kTypeFileServer, "NET_ADDRESS", 1, g_data,
                               nullptr, nullptr);
});
// Network list read with empty names and segment 254. Its road depends on the edition of the NT
// library, not on the kind of server.
const Operation kReadNetworkList = Op("ReadPropertyValue 0xABBB", [](ObjectStore& s) {
    return s.ReadPropertyValue(kCurrent, "", kTypeRegistryNetworkList, "", 254, g_data, nullptr,
                               nullptr);
});
const Operation kWrite = Op("WritePropertyValue", [](ObjectStore& s) {
    return s.WritePropertyValue(kCurrent, "WP", kTypeLicenseProfile, "FN", 1, g_data, 0);
});
// Scans are built per type because the type decides the road. It is captured by value, since the
// stored function outlives this call.
Operation ScanOf(const char* label, uint16_t type) {
    return Op(label, [type](ObjectStore& s) {
        // The position is local to the lambda, so each run starts a new scan at kScanStart however
        // often the operation is used.
        uint32_t id = kScanStart;
        return s.ScanObject(kCurrent, "*", type, &id, nullptr);
    });
}
// Kept apart from ScanOf because the two treat types differently: on NDS, kTypeMeteringServer2 is
// scanned for objects in the bindery, but for properties through NDS.
Operation ScanPropertiesOf(const char* label, uint16_t type) {
    return Op(label, [type](ObjectStore& s) {
        uint32_t sequence = kScanStart;
        return s.ScanProperty(kCurrent, "ALPHA", type, "*", &sequence, nullptr);
    });
}
const Operation kAddToSet = Op("AddObjectToSet", [](ObjectStore& s) {
    return s.AddObjectToSet(kCurrent, "WP", kTypeLicenseProfile, "GROUPS", "STAFF", kTypeGroup);
});
const Operation kIsInSet = Op("IsObjectInSet", [](ObjectStore& s) {
    return s.IsObjectInSet(kCurrent, "WP", kTypeLicenseProfile, "GROUPS", "STAFF", kTypeGroup);
});
const Operation kVerify = Op("VerifyObjectPassword", [](ObjectStore& s) {
    return s.VerifyObjectPassword(kCurrent, "WP", kTypeLicenseProfile, "SECRET");
});
const Operation kChangePassword = Op("ChangeObjectPassword", [](ObjectStore& s) {
    return s.ChangeObjectPassword(kCurrent, "WP", kTypeLicenseProfile, "OLD", "NEW");
});
// Asks on kOther, not on the current connection. BinderyNameLookupsUseTheCurrentConnection depends
// on that difference to see which of the two the store uses.
const Operation kGetId = Op("GetObjectID", [](ObjectStore& s) {
    uint32_t id = 0;
    return s.GetObjectID(kOther, "WP", kTypeLicenseProfile, &id);
});

// `road` names the one call expected to do the work: a bare NW_ or REG_ name is a library entry,
// the prefix "nds:" marks the NDS road, and "proxy" the metering NLM.
struct RoadCase {
    const char* server;
    ServerSetup setup;
    Operation operation;
    const char* road;
};

// These constants are copied into the table below. Their designated initializers have to follow
// the member order of ServerSetup, or they do not compile.
const ServerSetup kBindery{};
const ServerSetup kBinderyNoRights{.rights = false};
const ServerSetup kNds{.nds = true, .context = true};
// IsNDS is set but no context exists, so the flag alone must not be enough to choose the NDS road.
const ServerSetup kNdsWithoutContext{.nds = true};
// Lacks supervisor rights but is a license profile manager. It differs from kNdsNoRights in that
// flag alone, so the pair shows what the flag changes: the same write goes to NDS here and to the
// proxy there.
const ServerSetup kNdsManager{.nds = true, .context = true, .rights = false, .manager = true};
const ServerSetup kNdsNoRights{.nds = true, .context = true, .rights = false};
const ServerSetup kNt{.nt = true};

// The rows do not depend on each other or on their order, because Apply resets the fakes and the
// rights cache before each one. A new row must state everything in which its server differs from
// the defaults.
const RoadCase kRoadCases[] = {
    // NetWare 3 with supervisor rights: the bindery.
    {"bindery", kBindery, kCreate, "NW_CreateObject"},
    {"bindery", kBindery, kWrite, "NW_WritePropertyValue"},
    {"bindery", kBindery, kDeleteProperty, "NW_DeleteProperty"},
    {"bindery", kBindery, kRename, "NW_RenameObject"},
    {"bindery", kBindery, kRead, "NW_ReadPropertyValue"},
    // Without rights: reads stay, every change goes to the metering NLM.
    {"bindery without rights", kBinderyNoRights, kRead, "NW_ReadPropertyValue"},
    {"bindery without rights", kBinderyNoRights, ScanOf("ScanObject", kTypeLicenseProfile),
     "NW_ScanObject"},
    {"bindery without rights", kBinderyNoRights, kIsInSet, "NW_IsObjectInSet"},
    {"bindery without rights", kBinderyNoRights, kCreate, "proxy"},
    {"bindery without rights", kBinderyNoRights, kDelete, "proxy"},
    {"bindery without rights", kBinderyNoRights, kRename, "proxy"},
    {"bindery without rights", kBinderyNoRights, kCreateProperty, "proxy"},
    {"bindery without rights", kBinderyNoRights, kWrite, "proxy"},
    {"bindery without rights", kBinderyNoRights, kDeleteProperty, "proxy"},
    {"bindery without rights", kBinderyNoRights, kAddToSet, "proxy"},
    {"bindery without rights", kBinderyNoRights, kVerify, "proxy"},
    {"bindery without rights", kBinderyNoRights, kChangePassword, "proxy"},
    // NetWare 4 with NDS: the NDS road, except the server addresses and server lists.
    {"NDS", kNds, kCreate, "nds:CreateObject"},
    {"NDS", kNds, kRead, "nds:ReadPropertyValue"},
    {"NDS", kNds, kGetId, "nds:GetObjectID"},
    {"NDS", kNds, kReadNetAddress, "NW_ReadPropertyValue"},
    {"NDS", kNds, ScanOf("ScanObject 0x0400", kTypeFileServer), "NW_ScanObject"},
    {"NDS", kNds, ScanOf("ScanObject 0x2C0C", kTypeMeteringServer), "NW_ScanObject"},
    {"NDS", kNds, ScanOf("ScanObject 0x330C", kTypeMeteringServer2), "NW_ScanObject"},
    {"NDS", kNds, ScanOf("ScanObject 0x290C", kTypeLicenseProfile), "nds:ScanObject"},
    {"NDS", kNds, ScanPropertiesOf("ScanProperty 0x0400", kTypeFileServer), "NW_ScanProperty"},
    {"NDS", kNds, ScanPropertiesOf("ScanProperty 0x2C0C", kTypeMeteringServer), "NW_ScanProperty"},
    {"NDS", kNds, ScanPropertiesOf("ScanProperty 0x330C", kTypeMeteringServer2),
     "nds:ScanProperty"},
    // No NDS context: NetWare 4 goes down the bindery road.
    {"NDS without context", kNdsWithoutContext, kCreate, "NW_CreateObject"},
    {"NDS without context", kNdsWithoutContext, kRead, "NW_ReadPropertyValue"},
    // A license profile manager without rights works on NDS itself, except objects.
    {"NDS license manager", kNdsManager, kWrite, "nds:WritePropertyValue"},
    {"NDS license manager", kNdsManager, kCreateProperty, "nds:CreateProperty"},
    {"NDS license manager", kNdsManager, kDeleteProperty, "nds:DeleteProperty"},
    {"NDS license manager", kNdsManager, kAddToSet, "nds:AddObjectToSet"},
    {"NDS license manager", kNdsManager, kVerify, "nds:VerifyObjectPassword"},
    {"NDS license manager", kNdsManager, kCreate, "proxy"},
    {"NDS license manager", kNdsManager, kDelete, "proxy"},
    {"NDS license manager", kNdsManager, kRename, "proxy"},
    {"NDS without rights", kNdsNoRights, kWrite, "proxy"},
    // Other connections: NW_IsDSServer decides for reads, the context switch for creation.
    {"bindery, other server not NDS", kNds, kReadOther, "NW_ReadPropertyValue"},
    {"bindery, other server NDS",
     {.nds = false, .context = true, .otherIsNds = true},
     kReadOther,
     "nds:ReadPropertyValue"},
    {"NDS, other server answers 0xAA",
     {.nds = true, .context = true, .switchNotNds = true},
     kCreateOther,
     "NW_CreateObject"},
    // NT: the registry, but NetWare servers and their addresses from the default connection.
    {"NT", kNt, kCreate, "REG_CreateObject"},
    {"NT", kNt, kRead, "REG_ReadPropertyValue"},
    {"NT", kNt, kVerify, "REG_VerifyObjectPassword"},
    {"NT", kNt, kReadNetAddress, "NW_ReadPropertyValue"},
    {"NT", kNt, ScanOf("ScanObject 0x0400", kTypeFileServer), "NW_ScanObject"},
    {"NT", kNt, ScanOf("ScanObject 0x2C0C", kTypeMeteringServer), "NW_ScanObject"},
    {"NT", kNt, ScanOf("ScanObject 0x330C", kTypeMeteringServer2), "NW_ScanObject"},
    {"NT", kNt, ScanOf("ScanObject 0x290C", kTypeLicenseProfile), "REG_ScanObject"},
    {"NT", kNt, ScanPropertiesOf("ScanProperty 0x0400", kTypeFileServer), "REG_ScanProperty"},
    // The NT variant's list reads go to the registry whatever the server kind.
    {"bindery, NT variant", {.ntVariant = true}, kReadNetworkList, "REG_ReadPropertyValue"},
    {"bindery, other NT edition", kBindery, kReadNetworkList, "NW_ReadPropertyValue"},
};

class RoadChoice : public StoreFixture {
protected:
    // Puts the fixture into the given situation. It may be called several times in one test, so
    // what an earlier operation logged or cached is dropped first.
    void Apply(const ServerSetup& setup) {
        nw.calls.clear();
        ntFake.calls.clear();
        nds.calls.clear();
        // Without this a row would inherit the previous answer for the same connection. A creation
        // without rights that followed one with rights would then go to NW_CreateObject and not to
        // the proxy.
        store.ClearRightsCache();
        state.IsNT = setup.nt;
        state.IsNDS = setup.nds;
        nds.context = setup.context;
        // The switch succeeds with 0 only if a context exists and the case does not ask for a
        // refusal. kNds gives 0, while kBindery and a case with switchNotNds give
        // kNdsNotNdsServer.
        nds.switchAnswer = setup.context && !setup.switchNotNds ? 0 : kNdsNotNdsServer;
        nds.enoughRights = setup.rights;
        // The right is set in three places because the store has several sources for it: NDS
        // effective rights, the bindery access level and the flag in the console state. 0x33 is
        // enough for the bindery, 0x11 is not.
        accessLevel = setup.rights ? 0x33 : 0x11;
        // Version 4 is what makes the rights test turn to NDS when a context exists. With version
        // 3 it asks the bindery.
        serverMajor = setup.nds ? 4 : 3;
        state.HasSupervisorRights = setup.rights;
        state.IsLicenseManager = setup.manager;
        state.NtLibraryIsNtVariant = setup.ntVariant;
        otherIsNds = setup.otherIsNds;
    }
};

TEST_F(RoadChoice, EachOperationTakesItsRoad) {
    for (const RoadCase& c : kRoadCases) {
        SCOPED_TRACE(std::string(c.server) + ": " + c.operation.label);
        Apply(c.setup);
        c.operation.run(store);
        // The whole list is compared, so an operation that takes a second road besides the
        // expected one fails too.
        EXPECT_EQ(Roads(), std::vector<std::string>{c.road});
    }
}

// The road table shows which entry is called but not on which connection. Here the entries are
// replaced to catch it: kCurrent is passed in, and kDefaultNetWare must arrive.
TEST_F(RoadChoice, NtLookupsOfNetWareUseTheDefaultConnection) {
    Apply(kNt);
    uint16_t connSeen = 0;
    nw.NW_ReadPropertyValue = [&](uint16_t conn, const char*, uint16_t, const char*, uint8_t,
                                  uint8_t*, uint8_t*, uint8_t*) -> uint16_t {
        connSeen = conn;
        return 0;
    };
    kReadNetAddress.run(store);
    EXPECT_EQ(connSeen, kDefaultNetWare);
    nw.NW_ScanObject = [&](uint16_t conn, const char*, uint16_t, uint32_t*, char*, uint16_t*,
                           uint8_t*, uint8_t*, uint8_t*) -> uint16_t {
        connSeen = conn;
        return 0;
    };
    // Cleared so that the value left by the address read cannot satisfy the second check.
    connSeen = 0;
    ScanOf("", kTypeFileServer).run(store);
    EXPECT_EQ(connSeen, kDefaultNetWare);
}

// Elsewhere the copy is refused with kNotOffered before any road is taken. On NT it is a
// REG_RenameObject call whose last argument is 1.
TEST_F(RoadChoice, CopyObjectOnlyOnNt) {
    Apply(kBindery);
    EXPECT_EQ(store.CopyObject(kCurrent, "WP", "WP2", kTypeLicenseProfile), kNotOffered);
    EXPECT_TRUE(Roads().empty());

    Apply(kNt);
    // Starts at a value that is neither 0 nor 1, so a replacement that is not called shows up in
    // the last check.
    uint16_t copyFlag = 99;
    ntFake.REG_RenameObject = [&](const char* from, const char* to, uint16_t type,
                                  uint16_t copy) -> uint16_t {
        EXPECT_STREQ(from, "WP");
        EXPECT_STREQ(to, "WP2");
        EXPECT_EQ(type, kTypeLicenseProfile);
        copyFlag = copy;
        return 0;
    };
    EXPECT_EQ(store.CopyObject(kCurrent, "WP", "WP2", kTypeLicenseProfile), 0);
    EXPECT_EQ(copyFlag, 1);
}

// The access level is asked for the connection being changed, and that connection has to be the
// current one while the question runs. The previous connection must be back once the write
// returns.
TEST_F(RoadChoice, ChangesNameTheirConnectionForTheRightsTest) {
    Apply(kBindery);
    std::vector<uint16_t> asked;
    nw.NW_GetBinderyAccessLevel = [&](uint16_t conn, uint8_t* level, uint32_t*) -> uint16_t {
        asked.push_back(conn);
        EXPECT_EQ(state.CurrentConnection, conn);  // conn is current during the test
        *level = 0x33;
        return 0;
    };
    store.WritePropertyValue(kOther, "WP", kTypeLicenseProfile, "FN", 1, g_data, 0);
    // Comparing the full list also proves that the level was asked just once and not for kCurrent
    // as well.
    EXPECT_EQ(asked, std::vector<uint16_t>{kOther});
    EXPECT_EQ(state.CurrentConnection, kCurrent);
}

// Work on another NDS server runs between a switch and a restore. During the read the override
// holds the replication target, 11, and afterwards it is back at 5.
TEST_F(RoadChoice, ForeignNdsWorkSwitchesAndRestoresContextAndOverride) {
    Apply({.nds = true, .context = true, .otherIsNds = true});
    state.NdsConnectionOverride = 5;
    state.ReplicationTargetConnection = 11;
    uint16_t overrideDuringRead = 0;
    // The hook runs while the NDS call is in progress. That is the only moment to see the
    // temporary value, as the store has put the old one back by the time run returns.
    nds.onRoad = [&](const std::string&) { overrideDuringRead = state.NdsConnectionOverride; };
    kReadOther.run(store);
    EXPECT_EQ(overrideDuringRead, 11);
    EXPECT_EQ(state.NdsConnectionOverride, 5);
    // The order matters: a read before the switch would go to the wrong server, and without the
    // restore later work would stay in the context of connection 9.
    EXPECT_EQ(nds.calls, (std::vector<std::string>{"SwitchNdsContext 9", "ReadPropertyValue",
                                                   "RestoreCurrentContext"}));
}

// One creation must cause one switch, not a second one nested inside the first, and the restore
// has to come last so that the console ends in its own context.
TEST_F(RoadChoice, CreationOnAnotherNdsServerSwitchesOnceAndBack) {
    Apply(kNds);
    kCreateOther.run(store);
    EXPECT_EQ(nds.Count("SwitchNdsContext 9"), 1);
    EXPECT_EQ(nds.Count("CreateObject"), 1);
    EXPECT_EQ(nds.calls.back(), "RestoreCurrentContext");
}

// The name is shortened only for the license profile type. For a user the NDS name passes through
// unchanged, with its "CN=" prefix.
TEST_F(RoadChoice, NdsNameOfALicenseProfileLosesItsTypeTag) {
    Apply(kNds);
    char name[48] = {};
    uint16_t type = kTypeLicenseProfile;
    EXPECT_EQ(store.GetObjectName(kCurrent, 0x1234, name, &type), 0);
    EXPECT_STREQ(name, "WORDPERFECT");
    // The type is handed over by pointer and decides how the name is treated, so it is set again
    // before the second lookup.
    type = kTypeUser;
    nds.objectName = "CN=ADMIN";
    store.GetObjectName(kCurrent, 0x1234, name, &type);
    EXPECT_STREQ(name, "CN=ADMIN");
}

// On the bindery road the store ignores the connection it is given for an ID lookup and uses the
// current one.
TEST_F(RoadChoice, BinderyNameLookupsUseTheCurrentConnection) {
    Apply(kBindery);
    uint16_t connSeen = 0;
    nw.NW_GetObjectID = [&](uint16_t conn, const char*, uint16_t, uint32_t*) -> uint16_t {
        connSeen = conn;
        return 0;
    };
    kGetId.run(store);  // asks on connection 9
    EXPECT_EQ(connSeen, kCurrent);
}

// ----------------------------------------------------------------------------------------------
// The NT retry rule

class RegistryRetry : public StoreFixture {
protected:
    // IsNT sends the store's calls to the registry entries, the only ones to which the retry rule
    // applies.
    RegistryRetry() { state.IsNT = true; }

    // REG_CreateObject answers `codes` one after the other and records the creation times.
    void Script(std::vector<uint16_t> codes) {
        answers = std::move(codes);
        ntFake.REG_CreateObject = [this](const char*, uint16_t, uint8_t, uint8_t,
                                         uint32_t created) -> uint16_t {
            // The time is noted before the clock moves on by 5. A retry that reused the first
            // creation time would therefore differ visibly from one that reads the clock again.
            times.push_back(created);
            clock.now += 5;
            // The number of calls so far selects the answer. A call beyond the script makes at()
            // throw, and a test that scripts again has to clear `times`, or the index carries on
            // from the earlier calls.
            uint16_t code = answers.at(times.size() - 1);
            return code;
        };
        ntFake.REG_Init = [this](char* server) -> uint16_t {
            initServers.emplace_back(server);
            // Records how many creations had been made when the reconnection came: 1 means that it
            // fell between the first attempt and the retry.
            initOrder = static_cast<int>(times.size());
            return initAnswer;
        };
    }

    std::vector<uint16_t> answers;
    std::vector<uint32_t> times;
    std::vector<std::string> initServers;
    // Stays -1 as long as REG_Init has not been called.
    int initOrder = -1;
    uint16_t initAnswer = 0;
};

// The cases mark the edges of two ranges: 3 to 59, and 1000 to 32767. The code is read as a signed
// 16-bit number, so 0x8000 becomes -32768 and falls outside, as do 0x89FB and 0xFFFF.
TEST_F(RegistryRetry, RetryRangeIsSigned) {
    struct {
        uint16_t code;
        bool retried;
    } cases[] = {{0, false},    {1, false},    {2, false},      {3, true},       {59, true},
                 {60, false},   {259, false},  {999, false},    {1000, true},    {1114, true},
                 {22102, true}, {32767, true}, {0x8000, false}, {0x89FB, false}, {0xFFFF, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(InRegistryRetryRange(c.code), c.retried);
    }
}

// Code 2 lies just below the retry range, so it comes back after one call and without a
// reconnection.
TEST_F(RegistryRetry, NotFoundIsFinal) {
    Script({2});
    EXPECT_EQ(store.CreateObject(kCurrent, "WP", kTypeLicenseProfile, 0, 0x31), 2);
    EXPECT_EQ(times.size(), 1u);
    EXPECT_TRUE(initServers.empty());
}

TEST_F(RegistryRetry, RetryableCodesAreRetriedOnceAfterReconnecting) {
    for (uint16_t first : {uint16_t{3}, uint16_t{1000}}) {
        SCOPED_TRACE(first);
        // Both lists are emptied for each round. With two entries left in `times`, the second
        // round would look for answer 2 in a script of two and throw.
        times.clear();
        initServers.clear();
        Script({first, 0});
        EXPECT_EQ(store.CreateObject(kCurrent, "WP", kTypeLicenseProfile, 0, 0x31), 0);
        ASSERT_EQ(times.size(), 2u);
        EXPECT_EQ(initServers, std::vector<std::string>{"ALPHA"});
        EXPECT_EQ(initOrder, 1);            // REG_Init between the two calls
        EXPECT_EQ(times[1], times[0] + 5);  // a fresh creation time on the retry
    }
}

// The retry's own code is the result, even if it lies in the retry range itself, as 53 does.
TEST_F(RegistryRetry, SecondFailureIsReturned) {
    Script({1000, 53});
    EXPECT_EQ(store.CreateObject(kCurrent, "WP", kTypeLicenseProfile, 0, 0x31), 53);
    EXPECT_EQ(times.size(), 2u);
    // Three answers are scripted although two are expected: a third attempt would then be answered
    // and be caught by the count below.
    Script({5, 5, 5});
    // Removes the two times of the first half, so that the new script starts at its first answer.
    times.clear();
    EXPECT_EQ(store.CreateObject(kCurrent, "WP", kTypeLicenseProfile, 0, 0x31), 5);
    EXPECT_EQ(times.size(), 2u);  // exactly one retry
}

// For a password check the registry's code 2 is translated to 0x89FB. It is still outside the
// retry range, so there is one call and no reconnection.
TEST_F(RegistryRetry, PasswordOfObjectWithoutOneIsNoSuchProperty) {
    int calls = 0;
    ntFake.REG_VerifyObjectPassword = [&](const char*, uint16_t, const char*) -> uint16_t {
        ++calls;
        return 2;
    };
    EXPECT_EQ(store.VerifyObjectPassword(kCurrent, "WP", kTypeLicenseProfile, ""), 0x89FB);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ntFake.Count("REG_Init"), 0);
}

// The outcome of REG_Init decides only which message appears, not whether the call is repeated.
// Codes 5 and 53 share the text about denied access, 1114 has its own, and 0, 0x6969 and 1210 stay
// silent.
TEST_F(RegistryRetry, ReconnectionFailuresShowTheirTexts) {
    struct {
        uint16_t init;
        const char* text;
    } cases[] = {
        {0, nullptr},
        {0x6969, nullptr},
        {5,
         "Connection to Registry on ALPHA was denied.\n\nTypically this indicates "
         "insufficient logon privileges."},
        {53,
         "Connection to Registry on ALPHA was denied.\n\nTypically this indicates "
         "insufficient logon privileges."},
        {1114, res::LoadText(res::IDS_REMOTE_REGISTRY_SERVICE_NOT)},
        {1210, nullptr},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.init);
        boxes.shown.clear();
        times.clear();
        // The 1000 forces a reconnection and the 0 lets the retry succeed, so the result is 0 even
        // where REG_Init failed.
        Script({1000, 0});
        initAnswer = c.init;
        EXPECT_EQ(store.CreateObject(kCurrent, "WP", kTypeLicenseProfile, 0, 0x31), 0);
        EXPECT_EQ(times.size(), 2u);  // the retry follows in every case
        if (!c.text) {
            EXPECT_TRUE(boxes.shown.empty());
            // Leaves the round here, because the checks below need a box and a text to compare
            // with.
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.text);
        EXPECT_EQ(boxes.shown[0].icon, ui::MessageIcon::Error);
        EXPECT_EQ(boxes.shown[0].caption, state.Caption);
    }
}

// ----------------------------------------------------------------------------------------------
// The rights test

TEST_F(StoreFixture, RightsAreAskedOncePerConnection) {
    // The second check on the same connection is answered from the cache, so the count stays at 1.
    // Another connection needs its own question, and after ClearRightsCache the store asks again.
    accessLevel = 0x33;
    EXPECT_TRUE(store.CheckRights(kCurrent));
    EXPECT_TRUE(store.CheckRights(kCurrent));
    EXPECT_EQ(nw.Count("NW_GetBinderyAccessLevel"), 1);
    // The level changes together with the connection: if the first answer were reused for kOther,
    // the next check would be true.
    accessLevel = 0x31;
    EXPECT_FALSE(store.CheckRights(kOther));
    EXPECT_EQ(nw.Count("NW_GetBinderyAccessLevel"), 2);
    store.ClearRightsCache();
    accessLevel = 0x33;
    EXPECT_TRUE(store.CheckRights(kOther));
    EXPECT_EQ(nw.Count("NW_GetBinderyAccessLevel"), 3);
}

// Reaching 3 in one hexadecimal digit is not enough: 0x31 and 0x32 fail on the lower one, while
// 0x33 and the higher 0x44 pass.
TEST_F(StoreFixture, RightsNeedSupervisorReadAndWrite) {
    struct {
        uint8_t level;
        bool rights;
    } cases[] = {{0x00, false}, {0x11, false}, {0x31, false},
                 {0x32, false}, {0x33, true},  {0x44, true}};
    for (auto c : cases) {
        // All cases use the same connection, so without this each one would get the answer of the
        // first.
        store.ClearRightsCache();
        accessLevel = c.level;
        // The cast prints the level as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(store.CheckRights(kCurrent), c.rights) << int(c.level);
    }
}

TEST_F(StoreFixture, NetWare4RightsComeFromNdsWhenAContextExists) {
    serverMajor = 4;
    nds.context = true;
    nds.enoughRights = true;
    // A level of 0 would be refused by the bindery rule, so a positive answer can come only from
    // NDS.
    accessLevel = 0;
    EXPECT_TRUE(store.CheckRights(kCurrent));
    EXPECT_EQ(nds.Count("NdsEffectiveRights"), 1);
    EXPECT_EQ(nw.Count("NW_GetBinderyAccessLevel"), 0);

    // Otherwise the answer obtained from NDS would be reused and the bindery would not be asked.
    store.ClearRightsCache();
    nds.context = false;  // no context: the bindery's answer counts
    accessLevel = 0x33;
    EXPECT_TRUE(store.CheckRights(kCurrent));
    EXPECT_EQ(nw.Count("NW_GetBinderyAccessLevel"), 1);
}

// On NT the answer is yes without looking at a level. Both checks use the same connection, so a
// cached yes would show as soon as IsNT is switched off and the level of 0x11 has to count.
TEST_F(StoreFixture, NtServersAlwaysHaveRightsUncached) {
    state.IsNT = true;
    EXPECT_TRUE(store.CheckRights(kCurrent));
    state.IsNT = false;
    accessLevel = 0x11;
    EXPECT_FALSE(store.CheckRights(kCurrent));  // the NT answer was not kept
}

}  // namespace
}  // namespace qx::net
