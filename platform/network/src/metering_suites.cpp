// Suites of applications (OPTIONS bytes 96-99 of a license profile: 1 the profile is a suite,
// any other non-zero value the object ID of the suite an application belongs to). A program
// named by an application of a suite is metered against the suite: the suite's maximum, queue,
// hold time, time restrictions, block and options, its DEPTH and QUEUE, its status messages and
// its ID in METER.LOG. The programs one station runs of a suite share one license of it (a seat):
// the first takes a DEPTH entry, the others ride on it and the entry passes to one of them when
// the first ends, so the seat is freed with the station's last program of the suite. An
// application whose suite is gone, or is no longer a suite, is metered on its own profile.
#include <cstring>

#include "metering_uses_internal.h"
#include "qxclock.h"

namespace qx::network {

using namespace metering_detail;

namespace {

constexpr size_t kSuite = 96;
constexpr uint32_t kIsSuite = 1;

uint32_t SuiteField(const SegmentData& options) {
    return uint32_t(options[kSuite]) | uint32_t(options[kSuite + 1]) << 8 |
           uint32_t(options[kSuite + 2]) << 16 | uint32_t(options[kSuite + 3]) << 24;
}

}  // namespace

void LicenseUses::TakeSuiteLicense(Profile* p) {
    if (p->tracked) return;
    const uint32_t suiteId = SuiteField(p->options);
    if (suiteId == 0 || suiteId == kIsSuite || suiteId == p->id) return;
    std::string name;
    uint16_t type = 0;
    if (!bindery_.Describe(suiteId, &name, &type) || type != kProfileType) return;
    Profile suite;
    if (!ReadProfile(name, &suite) || SuiteField(suite.options) != kIsSuite) return;
    *p = suite;
}

uint32_t LicenseUses::ShareSuiteSeat(const Profile& p, const Use& use) {
    if (p.tracked || SuiteField(p.options) != kIsSuite) return 0;
    for (const Use& u : UsesOf(p.name))
        if (u.state == kInUse && u.slot >= 0 && u.station == use.station &&
            u.objectId == use.objectId && u.loginTime == use.loginTime)
            return Insert(p, use.station, use.objectId, use.loginTime, kInUse, -1, use.from);
    return 0;
}

bool LicenseUses::PassSuiteSeat(const Profile& p, const Use& ending) {
    if (ending.slot < 0 || SuiteField(p.options) != kIsSuite) return false;
    for (const Use& u : UsesOf(p.name))
        if (u.token != ending.token && u.state == kInUse && u.slot < 0 &&
            u.station == ending.station && u.objectId == ending.objectId &&
            u.loginTime == ending.loginTime) {
            auto st = store_.db->Prepare("UPDATE license_uses SET slot = ?1 WHERE token = ?2");
            st.Bind(1, int64_t(ending.slot)).Bind(2, int64_t(u.token)).Run();
            return true;
        }
    return false;
}

}  // namespace qx::network
