/*
 * Attaches to a file server and signs the user in, through NDS where the server has it and by
 * bindery login otherwise. A failed attach returns at once with attachFailed set; a failed sign-in
 * gives up the connection and leaves only the code, which is 0 on success.
 */
#include "net/attach.h"

#include "net/directory_types.h"

namespace qx::net {

AttachResult AttachAndAuthenticate(const NetWareEntries& nw, NdsMapping& nds, const char* server,
                                   const char* user, const char* password) {
    AttachResult result;
    const uint16_t attach = nw.NW_AttachToFileServer(server, 0, &result.connection);
    // Being attached already counts as success, so the sign-in still runs on that connection.
    if (attach != 0 && attach != NWCC_ALREADY_ATTACHED) {
        result.code = attach;
        result.attachFailed = true;
        return result;
    }
    if (nw.NW_IsDSServer(result.connection, nullptr) == 1) {
        // The name context is set before authenticating and put back only when that fails.
        nds.SetInitialNameContext();
        if (nw.NW_DSAuthenticate(result.connection, 0, nullptr, nullptr, nullptr) != 0) {
            nds.RestoreCurrentContext();
            nw.NW_FreeConnectionSlot(result.connection, 0);
            result.code = kNdsAuthenticationFailed;
        }
        return result;
    }
    result.code = nw.NW_LoginToFileServer(result.connection, user, kTypeUser, password);
    if (result.code != 0) {
        nw.NW_LogoutFromFileServer(result.connection);
        nw.NW_DetachFromFileServer(result.connection);
    }
    return result;
}

}  // namespace qx::net
