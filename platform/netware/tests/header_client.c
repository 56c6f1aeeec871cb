/*
 * A program written only against qxnw.h and qxnt.h, in C, as any client of the service libraries
 * would be: it attaches to a NetWare server, logs in as SUPERVISOR, creates a license-profile-
 * like object (type 0x290C, security 0x31), writes a three-segment property and reads it back,
 * and checks the completion codes of the mistakes along the way; then does the same through the
 * registry of an NT server.
 *
 * usage: header_client NETWARE_SERVER NT_SERVER
 * Prints one line per failed check; the exit status is the number of failed checks.
 */
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "qxnt.h"
#include "qxnw.h"

/* Nothing stops at a failed check: the count goes up and the calls go on, so one early failure,
   such as the login, can bring a row of later ones. The first line printed is the one to look at. */
static int failures = 0;

/* Takes unsigned so that 16-bit completion codes and single-byte flags go through the same check:
   a flag of 0xFF is widened and printed as 0x00FF. The received value comes first, the wanted one
   second. */
static void expect_code(const char* what, unsigned got, unsigned want) {
    if (got != want) {
        printf("FAILED %s: got 0x%04X, expected 0x%04X\n", what, got, want);
        ++failures;
    }
}

/* For conditions with no single expected code, such as "any failure will do" or a string
   comparison; only the label is printed. */
static void expect_true(const char* what, int ok) {
    if (!ok) {
        printf("FAILED %s\n", what);
        ++failures;
    }
}

/* The name has to fit the pattern QX_HEADER_* that the scan below uses. Both halves of the program
   create it and delete it again, because creation is expected to answer 0 and an object left
   behind would fail that check. */
static const char kObject[] = "QX_HEADER_CLIENT";
static const uint16_t kProfileType = 0x290C;
static const char kProperty[] = "IDENTIFICATION";

/* Gives each segment its own bytes: segment 1 runs from 37 to 164, segment 2 from 74 to 201,
   segment 3 from 111 to 238. None of them wraps at 256, and a swapped segment or a shift by one
   byte shows in the comparison. */
static void fill_segment(uint8_t data[128], int segment) {
    for (int i = 0; i < 128; ++i) data[i] = (uint8_t)(segment * 37 + i);
}

/* The order of the calls matters: the connection from the attach serves every later call, the
   objects are created after the login, and logout and detach end it. */
static void netware(const char* server) {
    uint16_t conn = 0;
    uint16_t code = NW_AttachToFileServer(server, 0, &conn);
    /* An existing attachment is as good as a new one here, so its code is accepted too; what
       counts is the nonzero connection checked next. */
    expect_true("attach", code == 0 || code == NWCC_ALREADY_ATTACHED);
    expect_true("attach gives a connection", conn != 0);
    /* Tried before the real login, so that the session in use afterwards comes from the login that
       succeeded. */
    expect_code("login with a wrong password",
                NW_LoginToFileServer(conn, "SUPERVISOR", 0x0100, "WRONG"), NWCC_BAD_PASSWORD);
    expect_code("login", NW_LoginToFileServer(conn, "SUPERVISOR", 0x0100, ""), 0);

    /* The station number is used twice: to ask who is logged in on this connection, and later as
       the target of the broadcast. */
    uint16_t station = 0;
    char name[48];
    uint16_t type = 0;
    uint32_t id = 0;
    uint8_t loginTime[7];
    expect_code("connection number", NW_GetConnectionNumber(conn, &station), 0);
    expect_code("connection information",
                NW_GetConnectionInformation(conn, station, name, &type, &id, loginTime), 0);
    expect_true("logged in as SUPERVISOR", strcmp(name, "SUPERVISOR") == 0 && type == 0x0100);
    char serverName[48];
    expect_code("file server name", NW_GetFileServerName(conn, serverName), 0);
    /* strcmp makes this case-sensitive: the name on the command line must be spelled exactly as
       the server reports it. */
    expect_true("file server name is the server", strcmp(serverName, server) == 0);

    expect_code("create object", NW_CreateObject(conn, kObject, kProfileType, 0, 0x31), 0);
    /* The repeated creation has to be told apart from other failures by its own code, and the
       first object must survive it, since the property is attached to it next. */
    expect_code("create it again", NW_CreateObject(conn, kObject, kProfileType, 0, 0x31),
                NWCC_OBJECT_EXISTS);
    expect_code("create property",
                NW_CreateProperty(conn, kObject, kProfileType, kProperty, 0, 0x31), 0);
    expect_code("create it again",
                NW_CreateProperty(conn, kObject, kProfileType, kProperty, 0, 0x31),
                NWCC_PROPERTY_EXISTS);

    uint8_t data[128];
    /* Segments count from 1 and are written in ascending order. The last argument says whether
       more follow: 0xFF for segments 1 and 2, 0x00 for segment 3. */
    for (int segment = 1; segment <= 3; ++segment) {
        fill_segment(data, segment);
        expect_code("write segment",
                    NW_WritePropertyValue(conn, kObject, kProfileType, kProperty, (uint8_t)segment,
                                          data, segment < 3 ? 0xFF : 0x00),
                    0);
    }
    for (int segment = 1; segment <= 3; ++segment) {
        /* 0x55 is neither of the two flag values expected below, so a call that answers 0 without
           filling in the flags still fails the checks. */
        uint8_t want[128], more = 0x55, flags = 0x55;
        fill_segment(want, segment);
        /* The buffer still holds the bytes of an earlier call; cleared, it cannot make the
           comparison pass by itself. */
        memset(data, 0, sizeof data);
        expect_code("read segment",
                    NW_ReadPropertyValue(conn, kObject, kProfileType, kProperty, (uint8_t)segment,
                                         data, &more, &flags),
                    0);
        expect_true("segment bytes as written", memcmp(data, want, 128) == 0);
        expect_code("more-segments flag as written", more, segment < 3 ? 0xFF : 0x00);
        /* The property was created with flags 0, and the same value must come back with each
           segment. */
        expect_code("static item property", flags, 0);
    }
    uint8_t more = 0, flags = 0;
    /* One past the last segment written. This and the next two reads get one thing wrong each, the
       segment, the property or the object, and each mistake must have its own code. */
    expect_code(
        "read segment 4",
        NW_ReadPropertyValue(conn, kObject, kProfileType, kProperty, 4, data, &more, &flags),
        NWCC_NO_SUCH_SEGMENT);
    expect_code(
        "read a missing property",
        NW_ReadPropertyValue(conn, kObject, kProfileType, "NO_SUCH_PROP", 1, data, &more, &flags),
        NWCC_NO_SUCH_PROPERTY);
    expect_code("read a missing object",
                NW_ReadPropertyValue(conn, "NO_SUCH_OBJECT", kProfileType, kProperty, 1, data,
                                     &more, &flags),
                NWCC_NO_SUCH_OBJECT);

    /* All bits set starts a scan from the beginning; the call gets the address because it also
       hands back the position. */
    uint32_t scanId = 0xFFFFFFFFu;
    /* The starting values would fail the checks, and name and type still hold SUPERVISOR and
       0x0100 from the login check, so a scan that fills in nothing is noticed. */
    uint8_t hasProperties = 0, objectFlags = 0xFF, security = 0;
    expect_code("scan for the object",
                NW_ScanObject(conn, "QX_HEADER_*", kProfileType, &scanId, name, &type,
                              &hasProperties, &objectFlags, &security),
                0);
    expect_true("scan finds it with its security", strcmp(name, kObject) == 0 &&
                                                       type == kProfileType && security == 0x31 &&
                                                       hasProperties);

    /* Takes the property and its segments along, and leaves the name free for the next run. */
    expect_code("delete object", NW_DeleteObject(conn, kObject, kProfileType), 0);

    /* The server's licensed connections in the OS version information. */
    uint8_t info[128];
    uint16_t maxConnections = 0;
    expect_code("OS version information", NW_GetOSVersionInfo(conn, info), 0);
    /* Just the connection limit is wanted from this call, to compare with the version information;
       the other outputs are passed as NULL. */
    expect_code("file server information",
                NW_GetFileServerInformation(conn, NULL, NULL, NULL, NULL, &maxConnections, NULL,
                                            NULL, NULL),
                0);
    /* The count is stored low byte first: bytes 0x2C and 0x01 at 24 and 25 give 0x012C, which is
       300. */
    expect_code("licensed connections at byte 24", (unsigned)(info[24] | (info[25] << 8)),
                maxConnections);

    /* The metering service's presence request (function 200, short form). */
    uint8_t request[3] = {209, 0xDA, 0x9A};
    uint8_t reply[256];
    /* Request and reply are passed as lists of fragments, here one each; the fragment carries the
       size, so the library knows how much it may write into the reply. */
    NWFragment requestFrag = {request, sizeof request};
    NWFragment replyFrag = {reply, sizeof reply};
    expect_code("metering service presence",
                NW_Request(conn, NW_METERING_FUNCTION, 1, &requestFrag, 1, &replyFrag), 0);

    /* A broadcast to this workstation's own station. */
    uint8_t result = 0xEE;
    expect_code("broadcast",
                NW_SendBroadcastMessage(conn, "Hello from the header client", 1, &station, &result),
                0);
    /* The completion code covers the request as a whole; delivery is reported per station in this
       byte, which began as 0xEE so that an untouched result fails. */
    expect_code("broadcast reached the station", result, 0);

    /* Files: a directory made, found by a search, and a path that tries to leave its volume. */
    expect_code("create directory", NW_CreateDirectory(conn, 0, "SYS:SYSTEM\\HDRTEST", 0xFF), 0);
    uint8_t volume = 0, rights = 0;
    uint16_t dirId = 0, sequence = 0;
    /* Fills in the volume, directory number and sequence that each following search call needs. */
    expect_code("search initialize",
                NW_FileSearchInitialize(conn, 0, "SYS:SYSTEM", &volume, &dirId, &sequence, &rights),
                0);
    NWFileEntry entry;
    int found = 0;
    /* Each call moves sequence on to the next entry, and the first nonzero code ends the loop. A
       match is kept in found, so later entries cannot undo it. */
    while (NW_FileSearchContinue(conn, volume, dirId, &sequence, 0x10, "HDR*", &entry) == 0)
        found = found || (strcmp(entry.name, "HDRTEST") == 0 && (entry.attributes & 0x10));
    expect_true("the search finds the directory", found);
    /* SYSTEM lies directly under the root, so the first ".." reaches the root and the second would
       already leave the volume. Any nonzero code counts as refusal. */
    expect_true("a path out of the volume is refused",
                NW_CreateDirectory(conn, 0, "SYS:SYSTEM\\..\\..\\..\\ESCAPE", 0xFF) != 0);

    expect_code("logout", NW_LogoutFromFileServer(conn), 0);
    expect_code("detach", NW_DetachFromFileServer(conn), 0);
}

/* The same round trip as for NetWare, but no connection is passed around: REG_Init names the
   server, and the calls up to REG_DeInit work on it. */
static void nt(const char* server) {
    char name[48];
    /* REG_Init is given a local copy, cut to 47 characters and a terminator if the argument is
       longer. */
    snprintf(name, sizeof name, "%s", server);
    expect_code("REG_Init", REG_Init(name), 0);
    uint32_t now = (uint32_t)time(NULL);
    expect_code("create object", REG_CreateObject(kObject, kProfileType, 0, 0x31, now), 0);
    /* Any failure is accepted here, unlike the NetWare half, which asks for a particular code. */
    expect_true("create it again fails",
                REG_CreateObject(kObject, kProfileType, 0, 0x31, now) != 0);
    expect_code("create property", REG_CreateProperty(kObject, kProfileType, kProperty, 0, 0x31),
                0);
    uint8_t data[128];
    for (int segment = 1; segment <= 3; ++segment) {
        fill_segment(data, segment);
        expect_code("write segment",
                    REG_WritePropertyValue(kObject, kProfileType, kProperty, (uint8_t)segment, data,
                                           segment < 3 ? 0xFF : 0x00),
                    0);
    }
    for (int segment = 1; segment <= 3; ++segment) {
        /* As above, 0x55 and the cleared buffer keep values from before the call from passing as
           its result. */
        uint8_t want[128], more = 0x55, flags = 0x55;
        fill_segment(want, segment);
        memset(data, 0, sizeof data);
        expect_code("read segment",
                    REG_ReadPropertyValue(kObject, kProfileType, kProperty, (uint8_t)segment, data,
                                          &more, &flags),
                    0);
        expect_true("segment bytes as written", memcmp(data, want, 128) == 0);
        expect_code("more-segments flag as written", more, segment < 3 ? 0xFF : 0x00);
    }
    uint8_t more = 0, flags = 0;
    expect_true("read segment 4 fails", REG_ReadPropertyValue(kObject, kProfileType, kProperty, 4,
                                                              data, &more, &flags) != 0);
    /* The object and segment are valid, so the code can only be about the property name. */
    expect_code(
        "read a missing property",
        REG_ReadPropertyValue(kObject, kProfileType, "NO_SUCH_PROP", 1, data, &more, &flags),
        REG_NOT_FOUND);
    expect_code("delete object", REG_DeleteObject(kObject, kProfileType), 0);
    expect_code("REG_DeInit", REG_DeInit(), 0);
}

int main(int argc, char** argv) {
    /* Wrong use ends with 100 before any server is contacted. */
    if (argc != 3) {
        fprintf(stderr, "usage: %s NETWARE_SERVER NT_SERVER\n", argv[0]);
        return 100;
    }
    netware(argv[1]);
    nt(argv[2]);
    return failures;
}
