// The client of a network served by qxnetd: every call travels as one request of the wire
// protocol (protocol.h) over a loopback TCP connection.
#pragma once

#include <memory>
#include <string>

#include "network/client.h"

namespace qx::network {

std::unique_ptr<Client> ConnectRemoteClient(const std::string& host, uint16_t port,
                                            std::string* error, const std::string& logonName);

}  // namespace qx::network
