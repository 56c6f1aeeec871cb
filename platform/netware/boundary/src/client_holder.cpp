/*
 * Loads the requester configuration, opens a client from it and caches that client for later
 * calls.
 */
#include "service/client_holder.h"

#include <stdexcept>
#include <string>

namespace qx::service {

// Runs under With's lock; a throw leaves client_ null, so no failed open is cached.
network::Client& ClientHolder::Open() {
    if (client_) return *client_;
    std::string error;
    auto config = network::RequesterConfig::Load(&error);
    if (!config) throw std::runtime_error(error);
    client_ = network::OpenClient(*config, &error);
    if (!client_) throw std::runtime_error(error);
    return *client_;
}

ClientHolder& Workstation() {
    static ClientHolder holder;
    return holder;
}

}  // namespace qx::service
