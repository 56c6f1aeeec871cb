/*
 * qxnw.h — the NetWare services library (libqxnw.so).
 *
 * The console's only road to NetWare servers. Every NW_ entry takes the arguments of the NetWare
 * client interface function of the same name without the underscore and returns its 16-bit
 * completion code: 0 success, 0x88xx requester codes, 0x89xx server completion codes. IPX_ entries
 * do the same for IPX. This header is the single source of the signatures; the library and the
 * console both include it.
 *
 * Conventions shared by all entries:
 *   - a connection is a 16-bit connection ID handed out by NW_AttachToFileServer;
 *   - object names are at most 47 characters (48-byte fields), property names at most 15 (16-byte
 *     fields), both zero-terminated;
 *   - object types are passed in the byte order of the NetWare client interface: the bindery type
 *     number with its two bytes swapped (user 1 is 0x0100, the license profile 0x0C29 is 0x290C);
 *   - property values move one 128-byte segment per call, segments numbered from 1.
 */
#ifndef QXNW_H
#define QXNW_H

#include <stdint.h>

#include "qxlist.h"

#ifdef __cplusplus
extern "C" {
#endif

#define QXNW_EXPORT __attribute__((visibility("default")))

/* Completion codes the console and the library share. */
#define NWCC_SUCCESS              0x0000
#define NWCC_ALREADY_ATTACHED     0x8800 /* attach: the workstation is already attached */
#define NWCC_INVALID_CONNECTION   0x8801
#define NWCC_NO_MORE_ENTRIES      0x8803 /* scans and searches: nothing more to return */
#define NWCC_BUFFER_TOO_SMALL     0x880E
#define NWCC_SERVER_UNKNOWN       0x880F /* attach: no such server on the network */
#define NWCC_NO_DEFAULT           0x8847 /* no default connection (workstation not logged in) */
#define NWCC_SERVER_BUSY          0x8950 /* metering service still working on a proxy request */
#define NWCC_INVALID_PATH         0x899C /* a path that does not exist or leaves its volume */
#define NWCC_NO_FILES_FOUND       0x89FF /* file search: no (more) matching files */
#define NWCC_PASSWORD_NOT_UNIQUE  0x89D7
#define NWCC_BAD_PASSWORD         0x89DE /* login / verify: wrong password */
#define NWCC_NOT_ITEM_OR_SET      0x89E8
#define NWCC_MEMBER_EXISTS        0x89E9
#define NWCC_NO_SUCH_MEMBER       0x89EA
#define NWCC_NO_SUCH_SEGMENT      0x89EC
#define NWCC_PROPERTY_EXISTS      0x89ED
#define NWCC_OBJECT_EXISTS        0x89EE
#define NWCC_WILDCARD_NOT_ALLOWED 0x89F0
#define NWCC_NO_OBJECT_READ       0x89F2 /* 0x89F1…0x89F9: privilege codes */
#define NWCC_NO_OBJECT_RENAME     0x89F3
#define NWCC_NO_OBJECT_DELETE     0x89F4
#define NWCC_NO_OBJECT_CREATE     0x89F5
#define NWCC_NO_PROPERTY_DELETE   0x89F6
#define NWCC_NO_PROPERTY_CREATE   0x89F7
#define NWCC_NO_PROPERTY_WRITE    0x89F8
#define NWCC_NO_PROPERTY_READ     0x89F9
#define NWCC_NO_SUCH_PROPERTY     0x89FB
#define NWCC_NO_SUCH_OBJECT       0x89FC
#define NWCC_FAILURE              0x89FF
#define NWCC_NOT_OFFERED          0x00FF /* the entry is missing (console's stub) */

/* Request function of the metering service (short, payload and proxy requests). */
#define NW_METERING_FUNCTION 200

/* ----------------------------------------------------------------------------------------- */
/* IPX                                                                                       */
/* ----------------------------------------------------------------------------------------- */

/* 12-byte IPX address: network (4, high byte first), node (6), socket (2, high byte first). */
typedef struct IPXAddress {
    uint8_t network[4];
    uint8_t node[6];
    uint8_t socket[2];
} IPXAddress;

/* 30-byte IPX header as it travels in front of every datagram. */
typedef struct IPXHeader {
    uint16_t checksum; /* 0xFFFF */
    uint16_t length;   /* whole packet, high byte first */
    uint8_t transportControl;
    uint8_t packetType; /* 4 = IPX */
    IPXAddress destination;
    IPXAddress source;
} IPXHeader;

typedef struct ECBFragment {
    void* address;
    uint16_t size;
} ECBFragment;

/*
 * Event control block. The caller owns it and keeps it alive while inUseFlag is non-zero: the
 * library sets inUseFlag when the block is posted (listen or send) and clears it when the
 * datagram has been sent or received; completionCode then holds 0 or a failure (0xFC cancelled,
 * 0xFF send failed / socket not open). Received datagrams are copied into the fragments, the
 * first of which holds the IPXHeader.
 */
typedef struct ECB {
    void* link;
    void (*esr)(struct ECB*); /* not called by this library; kept for layout */
    uint8_t inUseFlag;
    uint8_t completionCode;
    uint16_t socketNumber; /* high byte first, as on the wire */
    uint8_t ipxWorkspace[4];
    uint8_t driverWorkspace[12];
    uint8_t immediateAddress[6];
    uint16_t fragmentCount;
    ECBFragment fragments[2];
} ECB;

/* taskID receives the IPX handle. Answers 0, or 0xFF / 0xFFFF when IPX is unavailable. */
QXNW_EXPORT uint16_t IPX_Initialize(uint32_t* taskID, uint16_t maxECBs, uint16_t maxPacketSize);
/* socket: in = wanted socket (high byte first, 0 = dynamic), out = opened socket. longevity 0xFF
   keeps the socket until closed. 0xFE socket table full, 0xFF socket already open. */
QXNW_EXPORT uint16_t IPX_OpenSocket(uint32_t taskID, uint16_t* socket, uint8_t longevity);
QXNW_EXPORT uint16_t IPX_CloseSocket(uint32_t taskID, uint16_t socket);
/* Posts ecb to receive the next datagram on ecb->socketNumber. */
QXNW_EXPORT uint16_t IPX_ListenForPacket(uint32_t taskID, ECB* ecb);
/* Sends the datagram whose first fragment starts with an IPXHeader (destination filled in). */
QXNW_EXPORT uint16_t IPX_SendPacket(uint32_t taskID, ECB* ecb);
/* destination: 12-byte IPXAddress; immediateAddress: 6 bytes; transportTime: ticks. */
QXNW_EXPORT uint16_t IPX_GetLocalTarget(uint32_t taskID, const uint8_t destination[12],
                                        uint8_t immediateAddress[6], uint16_t* transportTime);
/* Gives the processor away briefly and completes pending event control blocks. */
QXNW_EXPORT uint16_t IPX_RelinquishControl(void);
QXNW_EXPORT uint16_t IPX_SPXDeinit(uint32_t taskID);

/* ----------------------------------------------------------------------------------------- */
/* Connections                                                                               */
/* ----------------------------------------------------------------------------------------- */

QXNW_EXPORT uint16_t NW_GetRequesterVersion(uint8_t* major, uint8_t* minor, uint8_t* revision);
/* The workstation's default connection: the one left by `qxnet login`. NWCC_NO_DEFAULT when none.
 */
QXNW_EXPORT uint16_t NW_GetDefaultConnectionID(uint16_t* conn);
/* connList receives up to maxConns connection IDs of attached servers; count the number filled. */
QXNW_EXPORT uint16_t NW_GetConnectionList(uint16_t mode, uint16_t* connList, uint16_t maxConns,
                                          uint16_t* count);
/* The station number of this workstation's connection on the server. */
QXNW_EXPORT uint16_t NW_GetConnectionNumber(uint16_t conn, uint16_t* connNumber);
/* Who is logged in at station connNumber: objectName (48 bytes; "NOT_LOGGED_IN" before login),
   objectType (swapped form), objectID, loginTime[7] = year-1900, month, day, hour, minute,
   second, day of week (0 Sunday). */
QXNW_EXPORT uint16_t NW_GetConnectionInformation(uint16_t conn, uint16_t connNumber,
                                                 char* objectName, uint16_t* objectType,
                                                 uint32_t* objectID, uint8_t loginTime[7]);
/* serverName: 48 bytes; empty for a connection that is not in use. */
QXNW_EXPORT uint16_t NW_GetFileServerName(uint16_t conn, char* serverName);
/* Any pointer may be NULL. serverName: 48 bytes. */
QXNW_EXPORT uint16_t NW_GetFileServerInformation(uint16_t conn, char* serverName,
                                                 uint8_t* majorVersion, uint8_t* minorVersion,
                                                 uint8_t* revision, uint16_t* maxConnections,
                                                 uint16_t* maxConnectionsUsed,
                                                 uint16_t* connectionsInUse,
                                                 uint16_t* numberOfVolumes);
/* info: 128 bytes of OS version information; bytes 24-25 hold the licensed connection count
   (little-endian). */
QXNW_EXPORT uint16_t NW_GetOSVersionInfo(uint16_t conn, uint8_t info[128]);
/* Answers 1 when the server keeps an NDS tree (NetWare 4), else 0. treeName (48 bytes) may be NULL.
 */
QXNW_EXPORT uint16_t NW_IsDSServer(uint16_t conn, char* treeName);
/* scopeFlag 0. conn receives the connection (also when the answer is NWCC_ALREADY_ATTACHED). */
QXNW_EXPORT uint16_t NW_AttachToFileServer(const char* serverName, uint16_t scopeFlag,
                                           uint16_t* conn);
QXNW_EXPORT uint16_t NW_LoginToFileServer(uint16_t conn, const char* objectName,
                                          uint16_t objectType, const char* password);
QXNW_EXPORT uint16_t NW_LogoutFromFileServer(uint16_t conn);
QXNW_EXPORT uint16_t NW_DetachFromFileServer(uint16_t conn);
/* disconnectType 0: logout and detach at once (used for NDS connections). */
QXNW_EXPORT uint16_t NW_FreeConnectionSlot(uint16_t conn, uint16_t disconnectType);

/* One fragment of a request or reply buffer. */
typedef struct NWFragment {
    void* address;
    uint16_t size;
} NWFragment;

/* NetWare request `function` on the connection. The metering service answers function 200. */
QXNW_EXPORT uint16_t NW_Request(uint16_t conn, uint16_t function, uint16_t numRequestFrags,
                                const NWFragment* requestFrags, uint16_t numReplyFrags,
                                NWFragment* replyFrags);

/* ----------------------------------------------------------------------------------------- */
/* Bindery                                                                                   */
/* ----------------------------------------------------------------------------------------- */

QXNW_EXPORT uint16_t NW_CreateObject(uint16_t conn, const char* objectName, uint16_t objectType,
                                     uint8_t objectFlags, uint8_t objectSecurity);
QXNW_EXPORT uint16_t NW_DeleteObject(uint16_t conn, const char* objectName, uint16_t objectType);
QXNW_EXPORT uint16_t NW_RenameObject(uint16_t conn, const char* oldName, const char* newName,
                                     uint16_t objectType);
/* searchName may hold * and ?; searchType 0xFFFF matches every type. objectID: in the ID of the
   last object found (0xFFFFFFFF to start), out the ID of this one. objectName 48 bytes. Any output
   pointer may be NULL. NWCC_NO_SUCH_OBJECT when nothing more matches. */
QXNW_EXPORT uint16_t NW_ScanObject(uint16_t conn, const char* searchName, uint16_t searchType,
                                   uint32_t* objectID, char* objectName, uint16_t* objectType,
                                   uint8_t* hasProperties, uint8_t* objectFlags,
                                   uint8_t* objectSecurity);
/* objectName 48 bytes; objectType receives the type. */
QXNW_EXPORT uint16_t NW_GetObjectName(uint16_t conn, uint32_t objectID, char* objectName,
                                      uint16_t* objectType);
QXNW_EXPORT uint16_t NW_GetObjectID(uint16_t conn, const char* objectName, uint16_t objectType,
                                    uint32_t* objectID);
/* propertyFlags: bit 0 dynamic, bit 1 set. */
QXNW_EXPORT uint16_t NW_CreateProperty(uint16_t conn, const char* objectName, uint16_t objectType,
                                       const char* propertyName, uint8_t propertyFlags,
                                       uint8_t propertySecurity);
QXNW_EXPORT uint16_t NW_DeleteProperty(uint16_t conn, const char* objectName, uint16_t objectType,
                                       const char* propertyName);
/* sequence: in the sequence of the last property found (0xFFFFFFFF to start), out this one's.
   propertyName 16 bytes. Any output pointer may be NULL. NWCC_NO_SUCH_PROPERTY at the end. */
QXNW_EXPORT uint16_t NW_ScanProperty(uint16_t conn, const char* objectName, uint16_t objectType,
                                     const char* searchPropertyName, uint32_t* sequence,
                                     char* propertyName, uint8_t* propertyFlags,
                                     uint8_t* propertySecurity, uint8_t* hasValue,
                                     uint8_t* moreProperties);
/* segment 1…255; more receives 0 (last segment) or 0xFF; flags the property flags. */
QXNW_EXPORT uint16_t NW_ReadPropertyValue(uint16_t conn, const char* objectName,
                                          uint16_t objectType, const char* propertyName,
                                          uint8_t segment, uint8_t data[128], uint8_t* more,
                                          uint8_t* flags);
/* more: the more-segments flag to store with the segment (0 or 0xFF). */
QXNW_EXPORT uint16_t NW_WritePropertyValue(uint16_t conn, const char* objectName,
                                           uint16_t objectType, const char* propertyName,
                                           uint8_t segment, const uint8_t data[128], uint8_t more);
QXNW_EXPORT uint16_t NW_AddObjectToSet(uint16_t conn, const char* objectName, uint16_t objectType,
                                       const char* propertyName, const char* memberName,
                                       uint16_t memberType);
QXNW_EXPORT uint16_t NW_DeleteObjectFromSet(uint16_t conn, const char* objectName,
                                            uint16_t objectType, const char* propertyName,
                                            const char* memberName, uint16_t memberType);
/* 0 when the member is in the set, NWCC_NO_SUCH_MEMBER when not. */
QXNW_EXPORT uint16_t NW_IsObjectInSet(uint16_t conn, const char* objectName, uint16_t objectType,
                                      const char* propertyName, const char* memberName,
                                      uint16_t memberType);
QXNW_EXPORT uint16_t NW_VerifyObjectPassword(uint16_t conn, const char* objectName,
                                             uint16_t objectType, const char* password);
QXNW_EXPORT uint16_t NW_ChangeObjectPassword(uint16_t conn, const char* objectName,
                                             uint16_t objectType, const char* oldPassword,
                                             const char* newPassword);
QXNW_EXPORT uint16_t NW_ChangeObjectSecurity(uint16_t conn, const char* objectName,
                                             uint16_t objectType, uint8_t newSecurity);
QXNW_EXPORT uint16_t NW_ChangePropertySecurity(uint16_t conn, const char* objectName,
                                               uint16_t objectType, const char* propertyName,
                                               uint8_t newSecurity);
/* accessLevel: low nibble read, high nibble write (0x33 supervisor); objectID the caller's ID. */
QXNW_EXPORT uint16_t NW_GetBinderyAccessLevel(uint16_t conn, uint8_t* accessLevel,
                                              uint32_t* objectID);

/* ----------------------------------------------------------------------------------------- */
/* Files, messages, byte order                                                               */
/* ----------------------------------------------------------------------------------------- */

/* One entry found by a file search. date/time in DOS form (date: (year-1980)<<9 | month<<5 | day;
   time: hour<<11 | minute<<5 | second/2). */
typedef struct NWFileEntry {
    char name[16];      /* 8.3 name on the DOS name space */
    uint8_t attributes; /* 0x01 read-only, 0x02 hidden, 0x04 system, 0x10 directory, 0x20 archive */
    uint32_t size;
    uint16_t lastWriteDate;
    uint16_t lastWriteTime;
    uint16_t creationDate;
} NWFileEntry;

/* Starts a search of the directory `path` ("SYS:SYSTEM\\QXLOG" or relative to dirHandle 0 =
   volume root form "VOL:dir\\sub"). volNum, dirID and sequence receive the search context. */
QXNW_EXPORT uint16_t NW_FileSearchInitialize(uint16_t conn, uint8_t dirHandle, const char* path,
                                             uint8_t* volNum, uint16_t* dirID, uint16_t* sequence,
                                             uint8_t* accessRights);
/* Next entry matching pattern (* and ?) with attributes allowed by searchAttributes (0xA9-style:
   hidden 0x02, system 0x04, directories 0x10 are only returned when their bit is set).
   NWCC_NO_FILES_FOUND at the end. */
QXNW_EXPORT uint16_t NW_FileSearchContinue(uint16_t conn, uint8_t volNum, uint16_t dirID,
                                           uint16_t* sequence, uint8_t searchAttributes,
                                           const char* pattern, NWFileEntry* entry);
/* Erases the files matching path ("VOL:dir\\name", wildcards in the last part). */
QXNW_EXPORT uint16_t NW_EraseFiles(uint16_t conn, uint8_t dirHandle, const char* path,
                                   uint8_t searchAttributes);
/* volName 17 bytes. Volumes are numbered 0…64. */
QXNW_EXPORT uint16_t NW_GetVolumeName(uint16_t conn, uint16_t volNum, char* volName);
QXNW_EXPORT uint16_t NW_GetVolumeNumber(uint16_t conn, const char* volName, uint16_t* volNum);
/* Splits "SERVER/VOL:dir\\sub" or "VOL:dir" into its parts. serverName 48, volName 17, dirPath 256
   bytes; conn receives the connection of the named server (or the default one). */
QXNW_EXPORT uint16_t NW_ParsePath(const char* path, char* serverName, uint16_t* conn, char* volName,
                                  char* dirPath);
/* File information of one file ("VOL:dir\\name"). */
QXNW_EXPORT uint16_t NW_IntScanFileInformation(uint16_t conn, uint8_t dirHandle, const char* path,
                                               uint8_t searchAttributes, uint16_t* sequence,
                                               NWFileEntry* entry);
/* Information of one directory ("VOL:dir"); entry->attributes has 0x10. */
QXNW_EXPORT uint16_t NW_ScanDirectoryInformation(uint16_t conn, uint8_t dirHandle, const char* path,
                                                 uint16_t* sequence, NWFileEntry* entry);
QXNW_EXPORT uint16_t NW_CreateDirectory(uint16_t conn, uint8_t dirHandle, const char* path,
                                        uint8_t accessMask);
/* Answers 1 when the volume supports the Macintosh name space, else 0. */
QXNW_EXPORT uint16_t NW_AFPSupported(uint16_t conn, uint16_t volNum);
QXNW_EXPORT uint16_t NW_AFPGetEntryIDFromPathName(uint16_t conn, uint8_t dirHandle,
                                                  const char* path, uint32_t* entryID);

/* Macintosh view of a file. */
typedef struct NWAFPFileInfo {
    uint32_t entryID;
    uint32_t parentID;
    uint16_t attributes;
    uint32_t dataForkLength;
    uint32_t resourceForkLength;
    uint8_t finderInfo[32]; /* bytes 0-3 file type, 4-7 creator */
    char longName[33];
    char shortName[13];
} NWAFPFileInfo;

QXNW_EXPORT uint16_t NW_AFPGetFileInformation(uint16_t conn, uint16_t volNum, uint32_t entryID,
                                              uint16_t requestMask, const char* path,
                                              NWAFPFileInfo* info);
/* Sends message (at most 55 characters) to connCount stations; resultList gets one code each. */
QXNW_EXPORT uint16_t NW_SendBroadcastMessage(uint16_t conn, const char* message, uint16_t connCount,
                                             const uint16_t* connList, uint8_t* resultList);
QXNW_EXPORT uint32_t NW_LongSwap(uint32_t value);
QXNW_EXPORT uint16_t NW_WordSwap(uint16_t value);

/* ----------------------------------------------------------------------------------------- */
/* NDS (Novell Directory Services)                                                           */
/* Contexts, buffers and filters are 32-bit handles. Error codes are the published negative    */
/* NDS numbers carried in the 16-bit result (-601 no such entry = 0xFDA7, -602 no such value,   */
/* -603 no such attribute, -672 no access, ...).                                              */
/* ----------------------------------------------------------------------------------------- */

#define NDS_ERR_NO_SUCH_ENTRY     ((uint16_t)-601)
#define NDS_ERR_NO_SUCH_VALUE     ((uint16_t)-602)
#define NDS_ERR_NO_SUCH_ATTRIBUTE ((uint16_t)-603)
#define NDS_ERR_NO_ACCESS         ((uint16_t)-672)
#define NDS_ERR_NOT_AVAILABLE     ((uint16_t)-625) /* the server offers no NDS service */
#define NDS_NO_MORE_ITERATIONS    0xFFFFFFFFu

/* Context keys of NW_DSSetContext / NW_DSGetContext. */
#define DCK_FLAGS        1
#define DCK_CONFIDENCE   2
#define DCK_NAME_CONTEXT 3
#define DCK_TREE_NAME    11

/* context receives the new context handle. */
QXNW_EXPORT uint16_t NW_DSCreateContext(uint32_t* context);
QXNW_EXPORT uint16_t NW_DSFreeContext(uint32_t context);
/* value: for DCK_NAME_CONTEXT / DCK_TREE_NAME a text, for flags a uint32_t. */
QXNW_EXPORT uint16_t NW_DSSetContext(uint32_t context, uint16_t key, const void* value);
QXNW_EXPORT uint16_t NW_DSGetContext(uint32_t context, uint16_t key, void* value);
QXNW_EXPORT uint16_t NW_DSAuthenticate(uint16_t conn, uint32_t options, void* sessionKey,
                                       void* reserved1, void* reserved2);
/* Answers 1 when the workstation is authenticated to the tree, else 0. */
QXNW_EXPORT uint16_t NW_IsDSAuthenticated(void);
QXNW_EXPORT uint16_t NW_DSWhoAmI(uint32_t context, char* objectName);
QXNW_EXPORT uint16_t NW_DSGenerateObjectKeyPair(uint32_t context, const char* objectName,
                                                const char* password, uint32_t options);
QXNW_EXPORT uint16_t NW_DSVerifyObjectPassword(uint32_t context, uint32_t options,
                                               const char* objectName, const char* password);
QXNW_EXPORT uint16_t NW_DSChangeObjectPassword(uint32_t context, uint32_t options,
                                               const char* objectName, const char* oldPassword,
                                               const char* newPassword);
QXNW_EXPORT uint16_t NW_DSMapNameToID(uint32_t context, uint16_t conn, const char* objectName,
                                      uint32_t* objectID);
QXNW_EXPORT uint16_t NW_DSMapIDToName(uint32_t context, uint16_t conn, uint32_t objectID,
                                      char* objectName);
QXNW_EXPORT uint16_t NW_DSGetServerDN(uint32_t context, uint16_t conn, char* serverDN);
/* Buffers: size in bytes; operation 1 read, 2 compare, 3 search, 5 add entry, 6 modify entry. */
QXNW_EXPORT uint16_t NW_DSAllocBuf(uint32_t size, uint32_t* buf);
QXNW_EXPORT uint16_t NW_DSInitBuf(uint32_t context, uint32_t operation, uint32_t buf);
QXNW_EXPORT uint16_t NW_DSFreeBuf(uint32_t buf);
QXNW_EXPORT uint16_t NW_DSPutAttrName(uint32_t context, uint32_t buf, const char* attrName);
/* value: syntax-dependent; length in bytes. */
QXNW_EXPORT uint16_t NW_DSPutAttrVal(uint32_t context, uint32_t buf, uint32_t syntaxID,
                                     const void* value, uint32_t length);
/* changeType 0 add attribute, 1 remove attribute, 2 add value, 3 remove value. */
QXNW_EXPORT uint16_t NW_DSPutChange(uint32_t context, uint32_t buf, uint32_t changeType,
                                    const char* attrName);
QXNW_EXPORT uint16_t NW_DSAllocFilter(uint32_t* filter);
QXNW_EXPORT uint16_t NW_DSAddFilterToken(uint32_t filter, uint16_t token, const void* value,
                                         uint32_t syntaxID);
QXNW_EXPORT uint16_t NW_DSPutFilter(uint32_t context, uint32_t buf, uint32_t filter);
QXNW_EXPORT uint16_t NW_DSAddObject(uint32_t context, const char* objectName,
                                    uint32_t* iterationHandle, uint8_t more, uint32_t objectInfo);
QXNW_EXPORT uint16_t NW_DSModifyObject(uint32_t context, const char* objectName,
                                       uint32_t* iterationHandle, uint8_t more, uint32_t changes);
QXNW_EXPORT uint16_t NW_DSRemoveObject(uint32_t context, const char* objectName);
QXNW_EXPORT uint16_t NW_DSModifyDN(uint32_t context, const char* objectName, const char* newDN,
                                   uint8_t deleteOldRDN);
/* infoType 0 names only, 1 names and values. */
QXNW_EXPORT uint16_t NW_DSRead(uint32_t context, const char* objectName, uint32_t infoType,
                               uint8_t allAttrs, uint32_t attrNames, uint32_t* iterationHandle,
                               uint32_t objectInfo);
/* scope 0 base object, 1 immediate subordinates, 2 whole subtree. */
QXNW_EXPORT uint16_t NW_DSSearch(uint32_t context, const char* baseObjectName, uint32_t scope,
                                 uint8_t searchAliases, uint32_t filter, uint32_t infoType,
                                 uint8_t allAttrs, uint32_t attrNames, uint32_t* iterationHandle,
                                 uint32_t countObjectsToSearch, uint32_t* countObjectsSearched,
                                 uint32_t objectInfo);
QXNW_EXPORT uint16_t NW_DSGetObjectCount(uint32_t context, uint32_t buf, uint32_t* count);
/* objectName receives the next object's name; attrCount its attribute count. */
QXNW_EXPORT uint16_t NW_DSGetObjectName(uint32_t context, uint32_t buf, char* objectName,
                                        uint32_t* attrCount, void* objectInfo);
QXNW_EXPORT uint16_t NW_DSGetAttrCount(uint32_t context, uint32_t buf, uint32_t* count);
QXNW_EXPORT uint16_t NW_DSGetAttrName(uint32_t context, uint32_t buf, char* attrName,
                                      uint32_t* valueCount, uint32_t* syntaxID);
QXNW_EXPORT uint16_t NW_DSGetAttrVal(uint32_t context, uint32_t buf, uint32_t syntaxID,
                                     void* value);
QXNW_EXPORT uint16_t NW_DSComputeAttrValSize(uint32_t context, uint32_t buf, uint32_t syntaxID,
                                             uint32_t* size);
QXNW_EXPORT uint16_t NW_DSGetSyntaxID(uint32_t context, const char* attrName, uint32_t* syntaxID);
/* rights receives the effective entry or attribute rights bits. */
QXNW_EXPORT uint16_t NW_DSGetEffectiveRights(uint32_t context, const char* subjectName,
                                             const char* objectName, const char* attrName,
                                             uint32_t* rights);
/* matched receives 1 when the attribute holds the value. */
QXNW_EXPORT uint16_t NW_DSCompare(uint32_t context, const char* objectName, uint32_t buf,
                                  uint8_t* matched);
QXNW_EXPORT uint16_t NW_DSBeginClassItem(uint32_t context, uint32_t buf);
QXNW_EXPORT uint16_t NW_DSPutClassItem(uint32_t context, uint32_t buf, const char* itemName);
QXNW_EXPORT uint16_t NW_DSDefineClass(uint32_t context, const char* className, void* classInfo,
                                      uint32_t classItems);
QXNW_EXPORT uint16_t NW_DSRemoveClassDef(uint32_t context, const char* className);
QXNW_EXPORT uint16_t NW_DSModifyClassDef(uint32_t context, const char* className,
                                         uint32_t optionalAttrs);
QXNW_EXPORT uint16_t NW_DSDefineAttr(uint32_t context, const char* attrName, void* attrDef);
QXNW_EXPORT uint16_t NW_DSRemoveAttrDef(uint32_t context, const char* attrName);
/* bindery context text ("OU=SALES.O=ACME") of the server; empty when none. */
QXNW_EXPORT uint16_t NW_DSGetBinderyContext(uint32_t context, uint16_t conn, char* binderyContext);
QXNW_EXPORT uint16_t NW_DSGetPartitionRoot(uint32_t context, const char* objectName,
                                           char* partitionRoot);
QXNW_EXPORT uint16_t NW_DSListPartitions(uint32_t context, uint32_t* iterationHandle,
                                         const char* server, uint32_t partitions);
QXNW_EXPORT uint16_t NW_DSGetServerName(uint32_t context, uint32_t partitions, char* serverName,
                                        uint32_t* partitionCount);
QXNW_EXPORT uint16_t NW_DSGetPartitionInfo(uint32_t context, uint32_t partitions,
                                           char* partitionName, uint32_t* replicaType);

/* ----------------------------------------------------------------------------------------- */
/* Locale                                                                                    */
/* ----------------------------------------------------------------------------------------- */

typedef struct NWLConv {
    char decimalPoint[4];
    char thousandsSeparator[4];
    char currencySymbol[8];
    uint16_t countryCode;
    uint16_t codePage;
} NWLConv;

QXNW_EXPORT NWLConv* NW_Llocaleconv(NWLConv* conv);
QXNW_EXPORT uint16_t NW_InitUnicodeTables(uint16_t countryCode, uint16_t codePage);
QXNW_EXPORT uint16_t NW_FreeUnicodeTables(void);

/* Edition marker: its presence tells the console the library is of a current edition. Looked
   up, never called. */
QXNW_EXPORT extern const char NW_DLL_VERSION[];

#ifdef __cplusplus
}
#endif

#endif /* QXNW_H */
