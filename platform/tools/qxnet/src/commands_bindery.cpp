// qxnet user add / group add / member add / bindery dump.
#include <cstdio>
#include <iostream>

#include "command_line.h"
#include "commands.h"
#include "directory_edits.h"
#include "network_access.h"
#include "password_input.h"

namespace qx::tools::qxnet {
namespace {

constexpr uint8_t kSetFlag = 0x02;
constexpr uint8_t kDynamicFlag = 0x01;

// Reads two independent bits: 0x00 gives "static item", 0x03 "dynamic set". Other bits are ignored
// here, which is why the callers print the raw byte as well.
std::string FlagsText(uint8_t flags) {
    std::string text = (flags & kDynamicFlag) ? "dynamic" : "static";
    text += (flags & kSetFlag) ? " set" : " item";
    return text;
}

// One segment as eight lines of 16 bytes, hexadecimal and printable characters.
void PrintSegment(uint8_t number, const net::Segment& seg) {
    std::printf("      segment %u (more 0x%02X)\n", number, seg.more);
    for (size_t row = 0; row < net::kSegmentSize; row += 16) {
        // The row label is the offset of its first byte, in hexadecimal: 00, 10, up to 70.
        std::printf("        %02zX:", row);
        for (size_t i = 0; i < 16; ++i) std::printf(" %02X", seg.data[row + i]);
        std::printf("  ");
        for (size_t i = 0; i < 16; ++i) {
            uint8_t c = seg.data[row + i];
            // Bytes outside 0x20 to 0x7E become a dot, so control characters cannot disturb the
            // terminal or the columns.
            std::putchar(c >= 0x20 && c < 0x7F ? c : '.');
        }
        std::putchar('\n');
    }
}

// The members of a set segment by name.
void PrintMembers(ServerDirectory& d, const net::Segment& seg) {
    for (size_t i = 0; i < net::kIdsPerSegment; ++i) {
        uint32_t id = net::SetMemberAt(seg.data.data(), i);
        // A zero id is an empty slot. The loop goes on past it, so members stored after a gap are
        // still listed.
        if (id == 0) continue;
        std::string name;
        uint16_t type = 0;
        // An id whose name cannot be read is printed all the same, so the dump accounts for each
        // occupied slot.
        if (d.GetObjectName(id, &name, &type) == 0)
            std::printf("        member %08X %s (type %04X)\n", id, name.c_str(), type);
        else
            std::printf("        member %08X (unknown)\n", id);
    }
}

// Every stored segment of every property, each with its more-segments flag. The flag is what a
// writer said, not how many segments there are: a writer may flag a segment 0 and still keep
// segments after it (DEPTH does), so the segments are read until the server has no next one.
void DumpProperties(ServerDirectory& d, const net::ObjectEntry& object) {
    // 0xFFFFFFFF starts the scan. ScanProperty gets the address of this variable, so it must live
    // outside the loop to carry the position from one call to the next.
    uint32_t sequence = 0xFFFFFFFF;
    net::PropertyEntry p;
    while (d.ScanProperty(object.name, object.type, "*", &sequence, &p) == 0) {
        std::printf("    property %-15s flags 0x%02X (%s) security 0x%02X\n", p.name.c_str(),
                    p.flags, FlagsText(p.flags).c_str(), p.security);
        // The counter is wider than the uint8_t segment number on purpose: an 8-bit counter would
        // wrap from 255 to 0 and the loop would never end.
        for (unsigned segment = 1; segment <= 255; ++segment) {
            net::Segment seg;
            net::Code code = d.ReadPropertyValue(object.name, object.type, p.name,
                                                 static_cast<uint8_t>(segment), &seg);
            if (code != 0) {
                // A failure on segment 1 means there is no value to show, and the reason is
                // printed. On a later segment it is the normal end of the value and stays silent.
                if (segment == 1)
                    std::printf("      (value not readable: %s)\n", d.Describe(code).c_str());
                break;
            }
            PrintSegment(static_cast<uint8_t>(segment), seg);
            // Only set properties hold object ids; the bytes of an item would be misread as
            // members.
            if (p.flags & kSetFlag) PrintMembers(d, seg);
        }
        if (!p.moreProperties) break;
    }
}

}  // namespace

int UserAddCommand(const Invocation& in) {
    CommandLine cl(in.args, {"password-stdin"}, {});
    cl.ExpectPositional(2, 2);
    std::string password;
    // Without the flag the user is created with an empty password, and nothing is prompted for.
    // The password is read before the network is opened, so input that ends early changes nothing.
    if (cl.Has("password-stdin")) {
        auto read = ReadPassword("", true);
        if (!read) throw CommandError{"no password given (standard input ended)"};
        password = *read;
    }
    auto client = OpenNetwork(in.networkDir);
    // The directory works through *client, so client is declared first and destroyed last.
    ServerDirectory d(*client, FindServer(*client, cl.Positional()[0]));
    std::string name = Upper(cl.Positional()[1]);
    AddUser(d, name, password);
    std::cout << "User " << name << " created on " << d.Server().name << ".\n";
    return 0;
}

int GroupAddCommand(const Invocation& in) {
    CommandLine cl(in.args, {}, {});
    cl.ExpectPositional(2, 2);
    auto client = OpenNetwork(in.networkDir);
    ServerDirectory d(*client, FindServer(*client, cl.Positional()[0]));
    std::string name = Upper(cl.Positional()[1]);
    AddGroup(d, name);
    std::cout << "Group " << name << " created on " << d.Server().name << ".\n";
    return 0;
}

int MemberAddCommand(const Invocation& in) {
    CommandLine cl(in.args, {}, {});
    cl.ExpectPositional(3, 3);
    auto client = OpenNetwork(in.networkDir);
    ServerDirectory d(*client, FindServer(*client, cl.Positional()[0]));
    std::string group = Upper(cl.Positional()[1]);
    std::string user = Upper(cl.Positional()[2]);
    // AddMember answers false when the user was in the group already. That is reported differently
    // but is still success, with exit status 0.
    if (AddMember(d, group, user))
        std::cout << user << " is now a member of " << group << " on " << d.Server().name << ".\n";
    else
        std::cout << user << " was already a member of " << group << " on " << d.Server().name
                  << ".\n";
    return 0;
}

int BinderyDumpCommand(const Invocation& in) {
    CommandLine cl(in.args, {}, {});
    cl.ExpectPositional(1, 2);
    auto client = OpenNetwork(in.networkDir);
    ServerDirectory d(*client, FindServer(*client, cl.Positional()[0]));
    // The pattern is uppercased as the add commands do with the names they create, so "guest"
    // finds GUEST.
    std::string search = cl.Positional().size() == 2 ? Upper(cl.Positional()[1]) : "*";
    std::printf("Server %s (%s), read as %s\n", d.Server().name.c_str(),
                KindText(d.Server().kind).c_str(), d.Identity().c_str());
    // As with the property scan, 0xFFFFFFFF asks for the first object, and ScanObject is handed
    // the variable again on each call to find the next.
    uint32_t id = 0xFFFFFFFF;
    net::ObjectEntry object;
    size_t count = 0;
    // 0xFFFF is the bindery's wildcard type, so users, groups and other objects are all visited.
    while (d.ScanObject(search, 0xFFFF, &id, &object) == 0) {
        ++count;
        std::printf("object %-47s id %08X type %04X flags 0x%02X (%s) security 0x%02X\n",
                    object.name.c_str(), object.id, object.type, object.flags,
                    (object.flags & kDynamicFlag) ? "dynamic" : "static", object.security);
        if (object.hasProperties) DumpProperties(d, object);
    }
    if (count == 0) {
        std::printf("(no object matches %s)\n", search.c_str());
        // An empty result for "*" is a valid answer (0); a name or pattern that matches nothing
        // counts as failure (1), which scripts can test.
        return search == "*" ? 0 : 1;
    }
    return 0;
}

}  // namespace qx::tools::qxnet
