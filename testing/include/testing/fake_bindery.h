// An in-memory bindery behind the fake NetWare entries (net/testing), for tests of the parts
// that read and write directory objects: objects with IDs, item properties with segments, and
// a supervisor login on one connection.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/console_context.h"
#include "net/testing/fake_entries.h"
#include "net/testing/recorders.h"

namespace qx::testing {

class FakeBindery {
public:
    struct Object {
        std::string name;
        uint16_t type = 0;
        uint32_t id = 0;
        std::map<std::string, std::vector<net::Segment>> properties;
    };

    // `nds`: the context's NDS mapping (null: the mapping without NDS).
    explicit FakeBindery(std::unique_ptr<net::NdsMapping> nds = nullptr);
    // A console context on this bindery: current connection 1, server "ALPHA", bindery kind,
    // supervisor rights.
    net::ConsoleContext& Context() { return *context_; }

    uint32_t AddObject(const std::string& name, uint16_t type);
    void SetProperty(const std::string& name, uint16_t type, const std::string& property,
                     std::vector<net::Segment> segments);
    const Object* Find(const std::string& name, uint16_t type) const;

    net::testing::FakeNetWare nw;
    net::testing::FakeNt nt;
    net::testing::RecordingMessageBoxes boxes;
    net::testing::RecordingWindowHooks hooks;

private:
    Object* FindMutable(const std::string& name, uint16_t type);
    std::vector<Object> objects_;
    uint32_t nextId_ = 0x00010000;
    std::unique_ptr<net::ConsoleContext> context_;
};

net::Segment TextSegment(const std::string& text);

}  // namespace qx::testing
