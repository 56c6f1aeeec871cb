// NLM_GRID, the metering server's switches: byte 0 do not dispatch global licenses, 4 do not
// display the "Server Refreshed" messages, 8 cleared by every save, 16 do not ping NT servers,
// 48 use QX_BLOC.EXE, 52 record uses of unmetered applications. Bytes 32-40 hold the time zone
// (time_zone.h). A save of the options clears bytes 0-15 first and keeps the rest as read.
#pragma once

#include "net/console_context.h"
#include "net/directory_types.h"

namespace qx::admin {

inline constexpr std::size_t kGridNoDispatch = 0;
inline constexpr std::size_t kGridNoRefreshedMessages = 4;
inline constexpr std::size_t kGridNoPing = 16;
inline constexpr std::size_t kGridUseQxBloc = 48;
inline constexpr std::size_t kGridRecordUnmetered = 52;
inline constexpr std::size_t kGridClearedBytes = 16;  // bytes 0-15

struct ServerOptions {
    bool noDispatch = false;
    bool noRefreshedMessages = false;
    bool noPing = false;
    bool useQxBloc = false;
    bool recordUnmetered = false;
};

ServerOptions DecodeServerOptions(const net::Segment& grid);
// Clears bytes 0-15 and sets the switches; every other byte keeps its value.
void ApplyServerOptions(net::Segment& grid, const ServerOptions& options);

// Segment 1 of NLM_GRID; when it cannot be read the object (an existing one is no error) and
// NLM_GRID are created and a zero segment written, and `grid` is zeros.
void ReadOrCreateNlmGrid(net::ConsoleContext& context, net::Segment& grid);
// Segment 1 of NLM_GRID; false when it cannot be read.
bool ReadNlmGrid(net::ConsoleContext& context, net::Segment& grid);
uint16_t WriteNlmGrid(net::ConsoleContext& context, const net::Segment& grid);

}  // namespace qx::admin
