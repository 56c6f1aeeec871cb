// The license uses of one server's metering service. A workstation starting a program asks for
// the license whose tracked files name it; the service grants it (an entry of DEPTH), queues the
// request (an entry of QUEUE / QUEUE4) or rejects it, sends the user the status message of the
// case as a broadcast to that station and appends the event to METER.LOG. The service's own
// bookkeeping is the table license_uses (one row per use or queued request); DEPTH and QUEUE(4)
// mirror it in the layouts the console reads.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "bindery.h"
#include "metering_clock.h"
#include "network/license_requests.h"
#include "server_store.h"

namespace qx::network {

// The station a request comes from, as the server knows it (never as the request says).
struct RequestingStation {
    uint16_t number = 0;
    uint32_t network = 0;
    std::array<uint8_t, 6> node{};
};

// The table of the service's uses and queued requests (called with the server's schema).
void CreateLicenseUseSchema(Database& db);

class LicenseUses {
public:
    explicit LicenseUses(ServerStore& store) : store_(store), bindery_(*store.db) {}

    // Request 60: `program` is the path the workstation starts.
    uint16_t OpenProgram(const Caller& caller, const RequestingStation& station,
                         const std::string& program, std::vector<uint8_t>* reply);
    // Request 61: the program of the use `token` ended.
    uint16_t EndUse(const Caller& caller, const RequestingStation& station, uint32_t token,
                    std::vector<uint8_t>* reply);
    // Request 62: is the queued request `token` granted yet?
    uint16_t PollRequest(const Caller& caller, const RequestingStation& station, uint32_t token,
                         std::vector<uint8_t>* reply);
    // The station logs out or ends: its uses are purged, its queued requests dropped.
    void EndStation(uint16_t station);

private:
    struct Use;
    struct Profile;

    bool StationIsCaller(const Caller& caller, uint16_t station, int64_t* loginTime);
    bool StationLive(uint16_t station, uint32_t objectId, int64_t loginTime);
    bool FindProfile(uint32_t userId, const std::string& program, Profile* out);
    bool ReadProfile(const std::string& name, Profile* out);
    bool LoadUse(uint32_t token, Use* out);
    std::vector<Use> UsesOf(const std::string& license);
    // Ends the uses whose station is gone (logged out, logged in again, ended): purges.
    void SweepStale(const Profile& p);
    void PromoteQueued(const Profile& p);
    int LiveCount(const std::string& license);
    int FreeDepthSlot(const Profile& p);
    int FreeQueueSlot(const Profile& p);
    void WriteDepthEntry(const Profile& p, int slot, const Use* use);
    void WriteQueueEntry(const Profile& p, int slot, const Use* use);
    void EndOne(const Profile& p, const Use& use, uint16_t code);
    uint32_t Insert(const Profile& p, uint16_t station, uint32_t objectId, int64_t loginTime,
                    int state, int slot, const RequestingStation& from);

    // The server's clock: its time zone (NLM_GRID of QUORUMIX_ADMIN) when set, else local time.
    std::tm ServerTime(int64_t at);
    bool UserExcluded(uint32_t userId);
    void SendStatus(uint16_t station, int number, const std::string& license, int64_t heldUntil);
    std::string StatusText(int number, const std::string& license, int64_t heldUntil);
    void AppendRecord(const Profile& p, uint16_t code, const Use& use, int64_t at, int inUse);
    void Reply(std::vector<uint8_t>* reply, LicenseOutcome outcome, int message, const Profile* p,
               uint32_t token);

    // metering_suites.cpp: a program of a suite takes the suite's license; the programs of one
    // station share that station's seat of the suite.
    void TakeSuiteLicense(Profile* p);
    uint32_t ShareSuiteSeat(const Profile& p, const Use& use);
    bool PassSuiteSeat(const Profile& p, const Use& ending);
    // metering_notify.cpp: the notices of significant usage to the users of NOTIFY_USERS after a
    // grant brought the license's live uses to `inUse`.
    void NotifySignificantUse(const Profile& p, int inUse);

    ServerStore& store_;
    Bindery bindery_;
    // The server's time zone, read once per request.
    ServerClock clock_{bindery_};
};

}  // namespace qx::network
