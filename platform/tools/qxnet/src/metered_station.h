// A station of a workstation at a server's metering service, on NetWare or Windows NT, and the
// license requests it sends: 60 a program starts, 61 it ended (or a queued request is withdrawn),
// 62 a queued request asks again (network/license_requests.h). On NetWare the station is a
// connection logged in as the user and the requests are payload requests of function 200; on NT
// the workstation is logged on as the user and the requests travel in the NT service's request
// record (the 0xABCD read), the service keeping the workstation's station itself.
#ifndef QXNET_METERED_STATION_H
#define QXNET_METERED_STATION_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "network/license_requests.h"
#include "network_access.h"

namespace qx::tools::qxnet {

struct LicenseAnswer {
    net::Code code = 0;  // the request's completion code (NetWare) or Windows error (NT)
    net::LicenseOutcome outcome = net::LicenseOutcome::NotMetered;
    int message = 0;  // the status message sent to the station (1-5), 0 none
    uint32_t token = 0;
    std::string license;
};

class MeteredStation {
public:
    // The password of a user, asked for only when a login of its own is needed; nothing when
    // none can be had (standard input ended).
    using PasswordSource = std::function<std::optional<std::string>()>;

    // A station of `server` as `user`: the workstation's own login (NetWare) or logon (NT) when
    // it is to that server as that user, else a login or logon of this client with the password.
    // Throws CommandError when the login fails.
    static MeteredStation Open(net::Client& client, const net::ServerSummary& server,
                               const std::string& user, const PasswordSource& password);

    // One license request; the answer's code says whether the service took it.
    LicenseAnswer Ask(uint8_t code, const std::string& program, uint32_t token);
    // Logs out and detaches a login of its own (NetWare). An NT station ends with the client.
    void Close();

    bool IsNT() const { return nt_; }
    // The station's number: the NetWare connection's; on NT the one the service keeps for the
    // workstation, told with the answer to its first request (0 before).
    uint16_t Number() const { return number_; }
    // The longest program path a request carries.
    size_t MaxProgramPath() const {
        return nt_ ? net::kNtLicenseMaxProgramPath : net::kLicenseMaxProgramPath;
    }

private:
    MeteredStation(net::Client& client, std::string server) : client_(&client), server_(server) {}

    net::Client* client_;
    std::string server_;
    bool nt_ = false;
    net::ConnId conn_ = 0;
    uint16_t number_ = 0;
    bool own_ = false;  // logged in here: logged out and detached by Close
};

// The text of a refusal of the service ("the metering service is not loaded on this server").
std::string LicenseRefusalText(const MeteredStation& station, net::Code code);

}  // namespace qx::tools::qxnet

#endif
