// Connection entries: requester, attach/login/logout, connection and server information,
// NetWare requests and broadcast messages. Each is one call on the workstation's client.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "qxnw.h"
#include "service/bindery_fields.h"
#include "service/boundary.h"
#include "service/client_holder.h"
#include "service/fragments.h"

using qx::network::Client;
using qx::service::AllPresent;
using qx::service::CopyField;
using qx::service::FragmentBytes;
using qx::service::FragmentsAddressed;
using qx::service::GatherFragments;
using qx::service::kObjectNameField;
using qx::service::PutIfAsked;
using qx::service::ScatterFragments;
using qx::service::TakeObjectName;
using qx::service::TakePassword;
using qx::service::TakeText;
using qx::service::Workstation;

namespace {

// Limit passed to TakeText for a broadcast message, in the same role kObjectNameField has for a
// server name.
constexpr size_t kMaxBroadcast = 55;

}  // namespace

extern "C" {

// Asks about the client side, so there is no connection argument.
QXNW_EXPORT uint16_t NW_GetRequesterVersion(uint8_t* major, uint8_t* minor, uint8_t* revision) {
    if (!AllPresent(major, minor, revision)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        c.RequesterVersion(major, minor, revision);
        // RequesterVersion yields no code that is used here, so success is reported once it has
        // filled the three outputs.
        return NWCC_SUCCESS;
    });
}

// Uses NWCC_NO_DEFAULT for a null pointer as well as for the With fallback, so the caller sees one
// code for both. The output is zeroed beforehand and does not keep a stale handle if the client
// writes nothing.
QXNW_EXPORT uint16_t NW_GetDefaultConnectionID(uint16_t* conn) {
    if (!conn) return NWCC_NO_DEFAULT;
    *conn = 0;
    return Workstation().With(NWCC_NO_DEFAULT,
                              [&](Client& c) -> uint16_t { return c.DefaultConnection(conn); });
}

// Copies connection handles into the caller's array and ignores the mode argument. count reports
// how many were written, not how many exist: with three connections and maxConns 2, it ends at 2
// and the call still succeeds.
QXNW_EXPORT uint16_t NW_GetConnectionList(uint16_t /*mode*/, uint16_t* connList, uint16_t maxConns,
                                          uint16_t* count) {
    if (!AllPresent(connList, count)) return NWCC_FAILURE;
    *count = 0;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        for (qx::network::ConnId id : c.ConnectionList()) {
            // Testing before the write keeps the index inside the array; with maxConns 0 nothing
            // is stored. The count doubles as the next free index, which is why it had to be
            // zeroed before the loop.
            if (*count >= maxConns) break;
            connList[(*count)++] = id;
        }
        return NWCC_SUCCESS;
    });
}

// Translates the local connection handle into a connection number. A null output gives
// NWCC_FAILURE, while With is given NWCC_INVALID_CONNECTION.
QXNW_EXPORT uint16_t NW_GetConnectionNumber(uint16_t conn, uint16_t* connNumber) {
    if (!connNumber) return NWCC_FAILURE;
    return Workstation().With(NWCC_INVALID_CONNECTION, [&](Client& c) -> uint16_t {
        return c.ConnectionNumber(conn, connNumber);
    });
}

// conn chooses the server connection to ask through, and connNumber the connection being asked
// about. Results are collected in a local and copied out after success, so a failure leaves all
// four outputs as they were.
QXNW_EXPORT uint16_t NW_GetConnectionInformation(uint16_t conn, uint16_t connNumber,
                                                 char* objectName, uint16_t* objectType,
                                                 uint32_t* objectID, uint8_t loginTime[7]) {
    if (!AllPresent(objectName, objectType, objectID, loginTime)) return NWCC_FAILURE;
    return Workstation().With(NWCC_INVALID_CONNECTION, [&](Client& c) -> uint16_t {
        qx::network::ConnectionInfo info;
        uint16_t code = c.ConnectionInformation(conn, connNumber, &info);
        if (code != NWCC_SUCCESS) return code;
        CopyField(objectName, kObjectNameField, info.objectName);
        *objectType = info.objectType;
        *objectID = info.objectId;
        // The length comes from the source array, so that array must not grow past the seven bytes
        // promised in the signature.
        std::memcpy(loginTime, info.loginTime.data(), info.loginTime.size());
        return NWCC_SUCCESS;
    });
}

// Empties the name before asking, so a caller that ignores the code reads an empty string after a
// failure. NW_GetObjectName, by contrast, leaves its buffer alone.
QXNW_EXPORT uint16_t NW_GetFileServerName(uint16_t conn, char* serverName) {
    if (!serverName) return NWCC_FAILURE;
    *serverName = '\0';
    return Workstation().With(NWCC_INVALID_CONNECTION, [&](Client& c) -> uint16_t {
        std::string name;
        uint16_t code = c.FileServerName(conn, &name);
        if (code == NWCC_SUCCESS) CopyField(serverName, kObjectNameField, name);
        return code;
    });
}

// Every output is optional, so there is no up-front null check; each is tested as it is filled. A
// caller wanting just the volume count can pass null for the rest.
QXNW_EXPORT uint16_t NW_GetFileServerInformation(uint16_t conn, char* serverName,
                                                 uint8_t* majorVersion, uint8_t* minorVersion,
                                                 uint8_t* revision, uint16_t* maxConnections,
                                                 uint16_t* maxConnectionsUsed,
                                                 uint16_t* connectionsInUse,
                                                 uint16_t* numberOfVolumes) {
    return Workstation().With(NWCC_INVALID_CONNECTION, [&](Client& c) -> uint16_t {
        qx::network::FileServerInfo info;
        uint16_t code = c.FileServerInformation(conn, &info);
        if (code != NWCC_SUCCESS) return code;
        // CopyField has no test for null at this call, so the pointer is checked here; the numeric
        // fields leave that to PutIfAsked.
        if (serverName) CopyField(serverName, kObjectNameField, info.name);
        PutIfAsked(majorVersion, info.majorVersion);
        PutIfAsked(minorVersion, info.minorVersion);
        PutIfAsked(revision, info.revision);
        PutIfAsked(maxConnections, info.maxConnections);
        PutIfAsked(maxConnectionsUsed, info.maxConnectionsUsed);
        PutIfAsked(connectionsInUse, info.connectionsInUse);
        PutIfAsked(numberOfVolumes, info.numberOfVolumes);
        return NWCC_SUCCESS;
    });
}

#ifndef QXNW_OMIT_GETOSVERSIONINFO
// Defining QXNW_OMIT_GETOSVERSIONINFO drops this export from the build. The 128 bytes pass through
// a zeroed local, so the caller's buffer changes on success alone, and then as a whole.
QXNW_EXPORT uint16_t NW_GetOSVersionInfo(uint16_t conn, uint8_t info[128]) {
    if (!info) return NWCC_FAILURE;
    return Workstation().With(NWCC_INVALID_CONNECTION, [&](Client& c) -> uint16_t {
        std::array<uint8_t, 128> bytes{};
        uint16_t code = c.OSVersionInfo(conn, &bytes);
        if (code == NWCC_SUCCESS) std::memcpy(info, bytes.data(), bytes.size());
        return code;
    });
}
#endif

// Answers 1 or 0, not a completion code: a connection that cannot be asked is not an NDS server.
QXNW_EXPORT uint16_t NW_IsDSServer(uint16_t conn, char* treeName) {
    // The tree name is optional, and is emptied first so that an answer of 0 comes with an empty
    // string.
    if (treeName) *treeName = '\0';
    uint16_t answer = 0;
    // The value returned by With is ignored. The result travels through answer, which stays 0 if
    // the client is not reached.
    Workstation().With(0, [&](Client& c) -> uint16_t {
        bool isDS = false;
        std::string tree;
        // Both conditions count: a successful call that reports isDS as false still answers 0 and
        // leaves the tree name empty.
        if (c.IsDSServer(conn, &isDS, &tree) == NWCC_SUCCESS && isDS) {
            answer = 1;
            if (treeName) CopyField(treeName, kObjectNameField, tree);
        }
        return NWCC_SUCCESS;
    });
    return answer;
}

// Also answers 1 or 0 in place of a completion code, with 0 as the starting value that survives if
// the lambda does not run.
QXNW_EXPORT uint16_t NW_IsDSAuthenticated(void) {
    uint16_t answer = 0;
    Workstation().With(0, [&](Client& c) -> uint16_t {
        answer = c.IsDSAuthenticated() ? 1 : 0;
        return NWCC_SUCCESS;
    });
    return answer;
}

// Opens a connection by server name and stores its handle in conn, which the later login, logout
// and detach calls take. The scope flag is ignored. conn is zeroed first so a failed attach leaves
// no old handle behind.
QXNW_EXPORT uint16_t NW_AttachToFileServer(const char* serverName, uint16_t /*scopeFlag*/,
                                           uint16_t* conn) {
    if (!AllPresent(serverName, conn)) return NWCC_SERVER_UNKNOWN;
    *conn = 0;
    return Workstation().With(NWCC_SERVER_UNKNOWN, [&](Client& c) -> uint16_t {
        return c.Attach(TakeText(serverName, kObjectNameField), conn);
    });
}

// Needs a handle such as the one from NW_AttachToFileServer. An empty password is accepted by the
// check; a null one is not.
QXNW_EXPORT uint16_t NW_LoginToFileServer(uint16_t conn, const char* objectName,
                                          uint16_t objectType, const char* password) {
    if (!AllPresent(objectName, password)) return NWCC_FAILURE;
    return Workstation().With(NWCC_INVALID_CONNECTION, [&](Client& c) -> uint16_t {
        return c.Login(conn, TakeObjectName(objectName), objectType, TakePassword(password));
    });
}

// Logout and detach are separate client operations on the same handle; this one does not call
// Detach.
QXNW_EXPORT uint16_t NW_LogoutFromFileServer(uint16_t conn) {
    return Workstation().With(NWCC_INVALID_CONNECTION,
                              [&](Client& c) -> uint16_t { return c.Logout(conn); });
}

QXNW_EXPORT uint16_t NW_DetachFromFileServer(uint16_t conn) {
    return Workstation().With(NWCC_INVALID_CONNECTION,
                              [&](Client& c) -> uint16_t { return c.Detach(conn); });
}

// disconnectType is handed on as given, leaving its interpretation to the client.
QXNW_EXPORT uint16_t NW_FreeConnectionSlot(uint16_t conn, uint16_t disconnectType) {
    return Workstation().With(NWCC_INVALID_CONNECTION, [&](Client& c) -> uint16_t {
        return c.FreeConnectionSlot(conn, disconnectType);
    });
}

// Gathers the request fragments into one request and scatters the reply over the reply
// fragments, in order.
QXNW_EXPORT uint16_t NW_Request(uint16_t conn, uint16_t function, uint16_t numRequestFrags,
                                const NWFragment* requestFrags, uint16_t numReplyFrags,
                                NWFragment* replyFrags) {
    // A null array is allowed when its count is 0, so a request with no reply fragments is valid.
    // This test comes first so that FragmentsAddressed is not given a null array with a nonzero
    // count.
    if ((numRequestFrags && !requestFrags) || (numReplyFrags && !replyFrags)) return NWCC_FAILURE;
    if (!FragmentsAddressed(requestFrags, numRequestFrags) ||
        !FragmentsAddressed(replyFrags, numReplyFrags))
        return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        // The total is needed twice: to tell the client how much reply is expected, and to size
        // the buffer afterwards. Fragments of 4 and 6 bytes give 10; a 7-byte reply is then padded
        // with three zeros, all landing in the second fragment.
        const size_t replySize = FragmentBytes(replyFrags, numReplyFrags);
        std::vector<uint8_t> reply;
        uint16_t code = c.Request(conn, function, GatherFragments(requestFrags, numRequestFrags),
                                  replySize, &reply);
        reply.resize(replySize);  // the reply fragments are filled whole, zeros after a short reply
        // Runs whatever the code was, so a failed request also overwrites the reply fragments.
        ScatterFragments(replyFrags, numReplyFrags, reply);
        return code;
    });
}

// Sends one message to a list of connections and reports a result byte for each. With connCount 0
// both arrays may be null, and the call still reaches the client.
QXNW_EXPORT uint16_t NW_SendBroadcastMessage(uint16_t conn, const char* message, uint16_t connCount,
                                             const uint16_t* connList, uint8_t* resultList) {
    if (!message || (connCount && !AllPresent(connList, resultList))) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        std::vector<uint16_t> stations(connList, connList + connCount);
        std::vector<uint8_t> results;
        uint16_t code = c.SendBroadcast(conn, TakeText(message, kMaxBroadcast), stations, &results);
        // Fills each slot even if the client returned fewer results: for three stations and two
        // results, the third slot becomes 0xFF. This also happens on failure, so the caller never
        // reads an unset byte.
        for (uint16_t i = 0; i < connCount; ++i)
            resultList[i] = i < results.size() ? results[i] : 0xFF;
        return code;
    });
}

}  // extern "C"
