// The C boundary of the service libraries: every exported entry runs its body through Guarded so
// that no C++ exception ever crosses into the caller, and uses the small helpers below to check
// and fill the caller's buffers.
#ifndef QX_SERVICE_BOUNDARY_H
#define QX_SERVICE_BOUNDARY_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "qxlist.h"

namespace qx::service {

// Runs body() and answers its code; any exception becomes `failure`.
template <class Body>
uint16_t Guarded(uint16_t failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

// True when none of the pointers is null.
template <class... P>
bool AllPresent(const P*... pointers) {
    return ((pointers != nullptr) && ...);
}

// Copies text into a zero-terminated field of `size` bytes, cutting it when too long and
// zero-filling the rest (fixed fields travel whole, so no stale bytes are left behind).
inline void CopyField(char* field, std::size_t size, std::string_view text) {
    if (!field || size == 0) return;
    std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, size - n);
}

// Reads a caller's zero-terminated text, never more than `limit` characters. Callers pass the
// size of the text's fixed field, so an over-long text arrives one character too long and the
// server refuses it instead of acting on a cut name.
inline std::string TakeText(const char* text, std::size_t limit) {
    if (!text) return {};
    std::size_t n = 0;
    while (n < limit && text[n] != '\0') ++n;
    return std::string(text, n);
}

// Stores value where the caller asked for it (a null output is one the caller does not want).
template <class T>
void PutIfAsked(T* out, T value) {
    if (out) *out = value;
}

// A yes/no answer in a byte field: 0xFF yes, 0 no.
inline uint8_t FlagByte(bool yes) { return yes ? 0xFF : 0; }

// A list box handed in by the console: valid only with its magic number and callback.
inline bool IsListWindow(const void* handle) {
    auto* list = static_cast<const QxListWindow*>(handle);
    return list && list->magic == QXLIST_MAGIC && list->addString;
}

// Adds one entry; false when the list refused it.
inline bool AddToList(const QxListWindow* list, const std::string& text) {
    return list->addString(list->context, text.c_str()) >= 0;
}

}  // namespace qx::service

#endif  // QX_SERVICE_BOUNDARY_H
