/*
 * Reads and writes segments of the administration object's properties, which hold the console's
 * settings on a server. Access goes over the current connection under the name AdminObjectNameFor
 * picks, so NDS and other servers differ in one place. EnsureAdminProperty adds creation to the
 * plain read; MISC_ITEMS is read through it, so a writer has a whole segment in which to change a
 * few bytes. Codes come from the store, with 0 as success.
 */
#include "admin/admin_object.h"

#include "admin/misc_items.h"
#include "net/byte_order.h"
#include "strings/string_table.h"

namespace qx::admin {
namespace {

const char* AdminName(net::ConsoleContext& context) { return AdminObjectNameFor(context.state()); }

// Clears the buffer before the read, so bytes of an earlier use are not mistaken for stored ones.
// ReadMeterPath relies on this when it passes an uninitialized segment.
uint16_t ReadSegment(net::ConsoleContext& context, const char* property, net::Segment* segment) {
    segment->fill(0);
    return context.store().ReadPropertyValue(context.state().CurrentConnection, AdminName(context),
                                             net::kTypeAdminObject, property, 1, segment->data(),
                                             nullptr, nullptr);
}

}  // namespace

// The NDS name points into the state's own string, so the pointer holds only until AdminObjectName
// changes.
const char* AdminObjectNameFor(const state::AppState& state) {
    return state.IsNDS ? state.AdminObjectName.c_str() : net::kAdminObjectName;
}

bool ReadAdminSegment(net::ConsoleContext& context, const char* property, net::Segment& segment) {
    return ReadSegment(context, property, &segment) == 0;
}

uint16_t WriteAdminSegment(net::ConsoleContext& context, const char* property, uint8_t number,
                           const net::Segment& segment, uint8_t more) {
    return context.store().WritePropertyValue(context.state().CurrentConnection, AdminName(context),
                                              net::kTypeAdminObject, property, number,
                                              segment.data(), more);
}

bool AllLogFilesSelected(const net::Segment& misc) {
    return misc[kAllLogFilesOffset] != 0 || misc[kAllLogFilesOffset + 1] != 0;
}

// A failed read leads to creation in the order object, property, value, since each needs the one
// before. The creation results are not examined: an object that already exists must not stop the
// property from being made. The caller finds `initial` in `segment` even when the write fails.
void EnsureAdminProperty(net::ConsoleContext& context, const char* property, uint8_t flags,
                         uint8_t security, net::Segment* segment, const net::Segment& initial) {
    if (ReadSegment(context, property, segment) == 0) return;
    const uint16_t conn = context.state().CurrentConnection;
    net::ObjectStore& store = context.store();
    store.CreateObject(conn, AdminName(context), net::kTypeAdminObject, net::kStaticFlags,
                       net::kConsoleSecurity);
    store.CreateProperty(conn, AdminName(context), net::kTypeAdminObject, property, flags,
                         security);
    *segment = initial;
    store.WritePropertyValue(conn, AdminName(context), net::kTypeAdminObject, property, 1,
                             segment->data(), net::kLastSegment);
}

net::Segment ReadMiscItems(net::ConsoleContext& context) {
    net::Segment segment{};
    EnsureAdminProperty(context, kMiscItemsProperty, net::kStaticFlags, net::kConsoleSecurity,
                        &segment, NewMiscItems());
    return segment;
}

uint16_t WriteMiscItems(net::ConsoleContext& context, const net::Segment& segment) {
    return context.store().WritePropertyValue(context.state().CurrentConnection, AdminName(context),
                                              net::kTypeAdminObject, kMiscItemsProperty, 1,
                                              segment.data(), net::kLastSegment);
}

// With n 0 this is a query: it names the choice and returns 1 or 0. Another n stores n - 1 as a
// 16-bit value, low byte first, and returns 255 without touching `currentChoice`: n 1 stores 0
// (METER.LOG), n 2 stores 1 (all files).
int SelectAllLogFiles(net::ConsoleContext& context, int n, std::string* currentChoice) {
    net::Segment misc = ReadMiscItems(context);
    if (n == 0) {
        const bool all = AllLogFilesSelected(misc);
        *currentChoice = all ? res::LoadText(res::IDS_ALL_METER_FILES_SELECTED) : "METER.LOG";
        return all ? 1 : 0;
    }
    const uint16_t value = static_cast<uint16_t>(n - 1);
    misc[kAllLogFilesOffset] = static_cast<uint8_t>(value & 0xFF);
    misc[kAllLogFilesOffset + 1] = static_cast<uint8_t>(value >> 8);
    WriteMiscItems(context, misc);
    return 255;
}

std::optional<std::string> ReadMeterPath(net::ConsoleContext& context) {
    net::Segment segment;
    uint16_t code = ReadSegment(context, kMeterPathProperty, &segment);
    // On an NT server code 1010 gets one more try; if that fails too, the result is nullopt.
    if (code == 1010 && context.state().IsNT)
        code = ReadSegment(context, kMeterPathProperty, &segment);
    if (code != 0) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(segment.data()),
                       net::TextFieldEnd(segment.data(), segment.size()));
}

// The creation result is dropped, so a property that already exists just has its path overwritten.
uint16_t WriteDefaultMeterPath(net::ConsoleContext& context) {
    context.store().CreateProperty(context.state().CurrentConnection, AdminName(context),
                                   net::kTypeAdminObject, kMeterPathProperty, net::kStaticFlags,
                                   net::kConsoleSecurity);
    net::Segment segment{};
    net::PutTextField(segment.data(), segment.size(), kDefaultMeterPath);
    return WriteAdminSegment(context, kMeterPathProperty, 1, segment, net::kLastSegment);
}

uint16_t WriteMeterPath(net::ConsoleContext& context, const std::string& path) {
    net::Segment segment{};
    net::PutTextField(segment.data(), segment.size(), path.c_str());
    return WriteAdminSegment(context, kMeterPathProperty, 1, segment, net::kLastSegment);
}

}  // namespace qx::admin
