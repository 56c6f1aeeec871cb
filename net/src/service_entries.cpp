// The stubs that stand in for missing entries of the service libraries.
#include "net/service_entries.h"

#include <type_traits>

namespace qx::net {
namespace {

// The stub of an entry: answers 255 (a null pointer for the one entry that answers a pointer)
// and touches none of its arguments.
template <typename Entry>
struct EntryStub;

template <typename Result, typename... Args>
struct EntryStub<Result (*)(Args...)> {
    static Result Call(Args...) {
        if constexpr (std::is_pointer_v<Result>)
            return nullptr;
        else
            return static_cast<Result>(255);
    }
};

uint32_t SwapLong(uint32_t value) { return ReverseBytes32(value); }
uint16_t SwapWord(uint16_t value) { return ReverseBytes16(value); }

}  // namespace

uint32_t ReverseBytes32(uint32_t value) {
    return ((value & 0x000000FFu) << 24) | ((value & 0x0000FF00u) << 8) |
           ((value & 0x00FF0000u) >> 8) | ((value & 0xFF000000u) >> 24);
}

uint16_t ReverseBytes16(uint16_t value) {
    return static_cast<uint16_t>(((value & 0x00FFu) << 8) | ((value & 0xFF00u) >> 8));
}

#define QX_STUB_ENTRY(name) table.name = &EntryStub<decltype(&::name)>::Call;

NetWareEntries StubNetWareEntries() {
    NetWareEntries table;
    QX_NETWARE_ENTRIES(QX_STUB_ENTRY)
    table.NW_LongSwap = &SwapLong;
    table.NW_WordSwap = &SwapWord;
    return table;
}

NtEntries StubNtEntries() {
    NtEntries table;
    QX_NT_ENTRIES(QX_STUB_ENTRY)
    return table;
}

#undef QX_STUB_ENTRY

}  // namespace qx::net
