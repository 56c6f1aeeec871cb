/*
 * Maps the server's switches to bytes of NLM_GRID and reads and writes that segment. Changing
 * options means reading the grid, applying them to it and writing it back, since the time zone
 * lies in the same segment.
 */
#include "admin/server_options.h"

#include <algorithm>

#include "admin/admin_object.h"

namespace qx::admin {

// Only the value 1 counts as on; a byte holding 2 shows as off and becomes 0 at the next save.
ServerOptions DecodeServerOptions(const net::Segment& grid) {
    return ServerOptions{
        .noDispatch = grid[kGridNoDispatch] == 1,
        .noRefreshedMessages = grid[kGridNoRefreshedMessages] == 1,
        .noPing = grid[kGridNoPing] == 1,
        .useQxBloc = grid[kGridUseQxBloc] == 1,
        .recordUnmetered = grid[kGridRecordUnmetered] == 1,
    };
}

void ApplyServerOptions(net::Segment& grid, const ServerOptions& options) {
    // Must come before the switches, because bytes 0 and 4 lie in the cleared range.
    std::fill(grid.begin(), grid.begin() + kGridClearedBytes, 0);
    grid[kGridNoDispatch] = options.noDispatch ? 1 : 0;
    grid[kGridNoRefreshedMessages] = options.noRefreshedMessages ? 1 : 0;
    grid[kGridNoPing] = options.noPing ? 1 : 0;
    grid[kGridUseQxBloc] = options.useQxBloc ? 1 : 0;
    grid[kGridRecordUnmetered] = options.recordUnmetered ? 1 : 0;
}

void ReadOrCreateNlmGrid(net::ConsoleContext& context, net::Segment& grid) {
    EnsureAdminProperty(context, kNlmGridProperty, net::kStaticFlags, net::kConsoleSecurity, &grid);
}

bool ReadNlmGrid(net::ConsoleContext& context, net::Segment& grid) {
    return ReadAdminSegment(context, kNlmGridProperty, grid);
}

uint16_t WriteNlmGrid(net::ConsoleContext& context, const net::Segment& grid) {
    return WriteAdminSegment(context, kNlmGridProperty, 1, grid, net::kLastSegment);
}

}  // namespace qx::admin
