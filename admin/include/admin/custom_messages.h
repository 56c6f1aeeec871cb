// The customized license messages of CUSTOM_LS_MSGS: the five status messages the metering
// server sends a user whose license is not free, their built-in texts, the rules of a
// customized text (%s the license name, %t the hold time of message 4 only) and the segment
// packing (two slots a segment: number uint16 + 60 bytes of OEM text, at 0 and 62; every segment
// but the last with the more-segments flag 0xFF).
//
// Texts are UTF-8 in the console; they are stored in the OEM set (code page 437) and shown in
// the ANSI set, so a character one of the sets lacks comes back changed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "net/console_context.h"
#include "ui/message_box.h"

namespace qx::admin {

inline constexpr int kCustomMessageCount = 5;
inline constexpr int kHeldMessage = 4;  // the one message that may carry %t
inline constexpr std::size_t kCustomMessageTextSize = 60;
inline constexpr std::size_t kSlotsPerSegment = 2;
inline constexpr std::size_t kSlotOffsets[kSlotsPerSegment] = {0, 62};
// Texts longer than this may be cut off, depending on the license name.
inline constexpr std::size_t kCustomMessageSafeLength = 38;

inline constexpr const char* kMessageAlertCaption = "Customized Message Alert";
inline constexpr const char* kNoIdentifiersText =
    "Customized message has no identifiers (%s or %t).";
inline constexpr const char* kIllegalIdentifierText =
    "Customized message has illegal % identifier, only %s and %t are allowed.";
inline constexpr const char* kNoTimeAllowedText = "Customized message does not allow use of %t.";
inline constexpr const char* kOneOfEachText =
    "Customized message does not allow use of more than one %s and one %t.";
inline constexpr const char* kMayBeTooLongText =
    "Customized message:\n\n\r%s\n\n\r"
    "may be too long, depending on License name, it may be cut off.";
inline constexpr const char* kEmptyMessageText =
    "Empty Message NOT saved, all messages must have literal context.";

// The built-in text of message 1-5 ("License %s is unavailable.", ...).
const char* BuiltInMessage(int number);

enum class MessageCheck { Valid = 0, Refused = 1, MayBeTooLong = 100 };

// Shows one alert of the check (text, icon); empty for a silent check.
using MessageAlert = std::function<void(const std::string& text, qx::ui::MessageIcon icon)>;

// The rules of a customized text of message `number`. Capital S and T after a percent sign are
// turned to lower case in `text`. `stored` is the customized text found when the dialog opened
// (empty: none); a text equal to it or to the built-in text is never "too long".
MessageCheck CheckCustomMessage(std::string& text, int number, const std::string& stored,
                                const MessageAlert& alert = {});

// The customized text of message `number` in the console's form; empty when not customized.
std::string ReadCustomMessage(net::ConsoleContext& context, int number);

// Stores message `number` (checked silently: a refused text is not stored) in its slot, the
// first free slot, or a new segment after the last. True when it was written.
bool StoreCustomMessage(net::ConsoleContext& context, int number, std::string text);

}  // namespace qx::admin
