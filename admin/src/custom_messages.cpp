/*
 * Checks, reads and stores the custom texts that replace the built-in license messages. They lie
 * in numbered slots spread over the segments of CUSTOM_LS_MSGS, in no fixed order, so both reading
 * and storing load the whole chain and search it by message number. Text is kept in OEM form and
 * converted at the edges. StoreCustomMessage runs the check itself, without alerts, before it
 * changes anything.
 */
#include "admin/custom_messages.h"

#include <cstdio>
#include <vector>

#include "admin/admin_object.h"
#include "net/byte_order.h"
#include "ui/code_pages.h"

namespace qx::admin {
namespace {

constexpr const char* kBuiltIn[kCustomMessageCount] = {
    "License %s is unavailable.",
    "Request for License %s has been queued.",
    "License %s is unavailable, cannot queue.",
    "License %s is being held until %t.",
    "Request for License %s is still queued.",
};
// Segment numbers are passed to the store as one byte, which limits the chain to 255.
constexpr uint8_t kMaxSegments = 255;

struct StoredSegment {
    net::Segment data{};
    uint8_t more = net::kLastSegment;
};

// Segments 1, 2, ... of CUSTOM_LS_MSGS until a read fails or one says it is the last.
std::vector<StoredSegment> ReadAllSegments(net::ConsoleContext& context) {
    std::vector<StoredSegment> segments;
    // The counter is an int: a uint8_t could never exceed 255 and the loop condition would always
    // hold.
    for (int number = 1; number <= kMaxSegments; ++number) {
        StoredSegment s;
        if (context.store().ReadPropertyValue(
                context.state().CurrentConnection, AdminObjectNameFor(context.state()),
                net::kTypeAdminObject, kCustomMessagesProperty, static_cast<uint8_t>(number),
                s.data.data(), &s.more, nullptr) != 0)
            break;
        segments.push_back(s);
        if (s.more == net::kLastSegment) break;
    }
    return segments;
}

uint16_t WriteSegment(net::ConsoleContext& context, int number, const net::Segment& data,
                      uint8_t more) {
    return context.store().WritePropertyValue(context.state().CurrentConnection,
                                              AdminObjectNameFor(context.state()),
                                              net::kTypeAdminObject, kCustomMessagesProperty,
                                              static_cast<uint8_t>(number), data.data(), more);
}

// A slot is the message number in two bytes, low byte first, followed by the text field. Number 0
// marks a free slot, so messages are numbered from 1.
void PutSlot(net::Segment& segment, std::size_t slot, int number, const std::string& oem) {
    uint8_t* at = segment.data() + kSlotOffsets[slot];
    net::PutLE16(at, static_cast<uint16_t>(number));
    net::PutTextField(at + 2, kCustomMessageTextSize, oem.c_str());
}

int SlotNumber(const net::Segment& segment, std::size_t slot) {
    return net::GetLE16(segment.data() + kSlotOffsets[slot]);
}

std::string SlotText(const net::Segment& segment, std::size_t slot) {
    const uint8_t* at = segment.data() + kSlotOffsets[slot] + 2;
    return std::string(reinterpret_cast<const char*>(at),
                       net::TextFieldEnd(at, kCustomMessageTextSize));
}

std::size_t Count(const std::string& text, const char* what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

// Numbers count from 1 and the table from 0: message 4 is kBuiltIn[3]. A number outside the table
// gives an empty text.
const char* BuiltInMessage(int number) {
    return number >= 1 && number <= kCustomMessageCount ? kBuiltIn[number - 1] : "";
}

// Works on the caller's text and turns %S and %T into lower case, even if the text is refused
// later. `alert` may be empty, and then only the result tells what was found. A text without any %
// is Valid despite the notice; MayBeTooLong is a warning that StoreCustomMessage does not treat as
// a refusal.
MessageCheck CheckCustomMessage(std::string& text, int number, const std::string& stored,
                                const MessageAlert& alert) {
    auto tell = [&](const std::string& message, qx::ui::MessageIcon icon) {
        if (alert) alert(message, icon);
    };
    if (text.empty()) return MessageCheck::Valid;
    if (text.find('%') == std::string::npos) {
        tell(kNoIdentifiersText, qx::ui::MessageIcon::Information);
        return MessageCheck::Valid;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A % at the very end has no letter to check and is passed over, so "50%" gets through
        // here while "50%%" is refused.
        if (text[i] != '%' || i + 1 == text.size()) continue;
        char& after = text[i + 1];
        if (after == 'S') after = 's';
        if (after == 'T') after = 't';
        if (after != 's' && after != 't') {
            tell(kIllegalIdentifierText, qx::ui::MessageIcon::Error);
            return MessageCheck::Refused;
        }
    }
    // Comes after the loop, so a typed %T has already become %t and is found as well.
    if (number != kHeldMessage && text.find("%t") != std::string::npos) {
        tell(kNoTimeAllowedText, qx::ui::MessageIcon::Information);
        return MessageCheck::Refused;
    }
    if (Count(text, "%s") > 1 || Count(text, "%t") > 1) {
        tell(kOneOfEachText, qx::ui::MessageIcon::Error);
        return MessageCheck::Refused;
    }
    // Characters as the server counts them: bytes of the OEM form.
    if (text == stored || text == BuiltInMessage(number) ||
        ui::AnsiToOem(text).size() <= kCustomMessageSafeLength)
        return MessageCheck::Valid;
    // The format's own length plus the text's, plus one for the terminator, is enough room, since
    // the text takes the place of the format's identifier.
    std::vector<char> shown(std::string(kMayBeTooLongText).size() + text.size() + 1);
    std::snprintf(shown.data(), shown.size(), kMayBeTooLongText, text.c_str());
    tell(shown.data(), qx::ui::MessageIcon::Error);
    return MessageCheck::MayBeTooLong;
}

std::string ReadCustomMessage(net::ConsoleContext& context, int number) {
    for (const StoredSegment& s : ReadAllSegments(context))
        for (std::size_t slot = 0; slot < kSlotsPerSegment; ++slot)
            if (SlotNumber(s.data, slot) == number) return ui::OemToAnsi(SlotText(s.data, slot));
    return {};
}

// Returns false when the text is refused, the chain is full or the final write fails. A message
// that already has a slot is replaced there, so it does not take up a second one.
bool StoreCustomMessage(net::ConsoleContext& context, int number, std::string text) {
    if (CheckCustomMessage(text, number, {}) == MessageCheck::Refused) return false;
    const std::string oem = ui::AnsiToOem(text);
    std::vector<StoredSegment> segments = ReadAllSegments(context);
    if (segments.empty()) {
        net::Segment first{};
        EnsureAdminProperty(context, kCustomMessagesProperty, net::kStaticFlags,
                            net::kConsoleSecurity, &first);
        PutSlot(first, 0, number, oem);
        return WriteSegment(context, 1, first, net::kLastSegment) == 0;
    }
    // The message's own slot, else the first free one.
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass looks for the message in all segments before the second looks for number
        // 0. Taking a free slot at once could leave two slots for one message, the older one
        // further on.
        const int wanted = pass == 0 ? number : 0;
        for (std::size_t i = 0; i < segments.size(); ++i)
            for (std::size_t slot = 0; slot < kSlotsPerSegment; ++slot) {
                if (SlotNumber(segments[i].data, slot) != wanted) continue;
                PutSlot(segments[i].data, slot, number, oem);
                // The segment keeps the more-segments flag it was read with; otherwise a change in
                // the middle could cut off the segments after it.
                return WriteSegment(context, static_cast<int>(i + 1), segments[i].data,
                                    segments[i].more) == 0;
            }
    }
    // No free slot: the last segment now has a successor.
    const int last = static_cast<int>(segments.size());
    if (last >= kMaxSegments) return false;
    // ReadAllSegments stops at a segment marked last, so the old end must be marked as continued
    // or the new segment would not be found. Should the second write fail, the reader ends at the
    // failed read and the earlier messages remain readable.
    WriteSegment(context, last, segments.back().data, net::kMoreSegments);
    net::Segment added{};
    PutSlot(added, 0, number, oem);
    return WriteSegment(context, last + 1, added, net::kLastSegment) == 0;
}

}  // namespace qx::admin
