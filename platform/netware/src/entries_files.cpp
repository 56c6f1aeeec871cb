// File entries: volumes, the path parser, file search, erase, file and directory information,
// directory creation and the Macintosh name space. The server keeps every path inside its
// volume; this side only checks and fills the caller's structures.
#include <cstring>
#include <string>

#include "qxnw.h"
#include "service/bindery_fields.h"
#include "service/boundary.h"
#include "service/client_holder.h"

using qx::network::Client;
using qx::service::AllPresent;
using qx::service::CopyField;
using qx::service::kObjectNameField;
using qx::service::TakeText;
using qx::service::Workstation;

namespace {

// Path applies this one bound to file paths, directory paths and the search pattern; volume names
// are read with kVolumeField instead.
constexpr size_t kPathLimit = 255;
// Used in both directions: the bound when a volume name is read from the caller and the field size
// when one is written back. The exported signatures carry no buffer size, so a caller's volName
// must have room for 17 bytes.
constexpr size_t kVolumeField = 17;
// Field size NW_ParsePath assumes for the caller's dirPath, which likewise arrives as a bare
// pointer.
constexpr size_t kDirPathField = 256;

// The entries test their pointers before calling this; NW_AFPGetFileInformation, where the path is
// optional, passes an empty string instead of calling it with null.
std::string Path(const char* path) { return TakeText(path, kPathLimit); }

// Shared by the search and scan entries, which call it only after the client reports success, so a
// failed call leaves the caller's entry as it was.
void Fill(NWFileEntry* entry, const qx::network::FileEntry& found) {
    // Clearing the whole structure first means that any byte not set below reads as zero instead
    // of keeping what the caller's memory held.
    std::memset(entry, 0, sizeof *entry);
    CopyField(entry->name, sizeof entry->name, found.name);
    entry->attributes = found.attributes;
    entry->size = found.size;
    entry->lastWriteDate = found.lastWriteDate;
    entry->lastWriteTime = found.lastWriteTime;
    entry->creationDate = found.creationDate;
}

}  // namespace

extern "C" {

// Begins a search whose whole state is the volume, directory ID and sequence handed back here.
// Nothing is remembered in this function, so the caller must keep all three and pass them to
// NW_FileSearchContinue.
QXNW_EXPORT uint16_t NW_FileSearchInitialize(uint16_t conn, uint8_t dirHandle, const char* path,
                                             uint8_t* volNum, uint16_t* dirID, uint16_t* sequence,
                                             uint8_t* accessRights) {
    if (!AllPresent(path, volNum, dirID, sequence, accessRights)) return NWCC_INVALID_PATH;
    return Workstation().With(NWCC_INVALID_PATH, [&](Client& c) -> uint16_t {
        // The client fills a local context and the three outputs are copied from it only after
        // success, so they never hold half a search. accessRights goes straight to the client and
        // does not have that protection here.
        qx::network::SearchContext ctx;
        uint16_t code = c.FileSearchInitialize(conn, dirHandle, Path(path), &ctx, accessRights);
        if (code != NWCC_SUCCESS) return code;
        *volNum = ctx.volume;
        *dirID = ctx.dirId;
        *sequence = ctx.sequence;
        return NWCC_SUCCESS;
    });
}

// Yields one entry per call. The caller repeats the call with the same sequence variable until a
// code other than NWCC_SUCCESS comes back; volNum and dirID are taken by value and stay fixed for
// the whole search.
QXNW_EXPORT uint16_t NW_FileSearchContinue(uint16_t conn, uint8_t volNum, uint16_t dirID,
                                           uint16_t* sequence, uint8_t searchAttributes,
                                           const char* pattern, NWFileEntry* entry) {
    // A null pointer gives the same code as an exhausted search, so a loop that stops on
    // NWCC_NO_FILES_FOUND ends here too.
    if (!AllPresent(sequence, pattern, entry)) return NWCC_NO_FILES_FOUND;
    return Workstation().With(NWCC_NO_FILES_FOUND, [&](Client& c) -> uint16_t {
        // The initialiser depends on the member order volume, directory ID, sequence. The last two
        // are both 16-bit here, so swapping them would still compile and continue the search from
        // the wrong place.
        qx::network::SearchContext ctx{volNum, dirID, *sequence};
        qx::network::FileEntry found;
        uint16_t code = c.FileSearchContinue(conn, &ctx, searchAttributes, Path(pattern), &found);
        // Leaving before the sequence is stored keeps the caller's position, so a repeated call
        // asks again from the same point.
        if (code != NWCC_SUCCESS) return code;
        *sequence = ctx.sequence;
        Fill(entry, found);
        return NWCC_SUCCESS;
    });
}

QXNW_EXPORT uint16_t NW_EraseFiles(uint16_t conn, uint8_t dirHandle, const char* path,
                                   uint8_t searchAttributes) {
    if (!path) return NWCC_INVALID_PATH;
    return Workstation().With(NWCC_INVALID_PATH, [&](Client& c) -> uint16_t {
        return c.EraseFiles(conn, dirHandle, Path(path), searchAttributes);
    });
}

QXNW_EXPORT uint16_t NW_GetVolumeName(uint16_t conn, uint16_t volNum, char* volName) {
    // The null test has to come first because the next line writes through the pointer. That write
    // happens before the client is involved, so the caller finds an empty name after any later
    // failure.
    if (!volName) return NWCC_FAILURE;
    *volName = '\0';
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        std::string name;
        uint16_t code = c.GetVolumeName(conn, volNum, &name);
        if (code == NWCC_SUCCESS) CopyField(volName, kVolumeField, name);
        return code;
    });
}

QXNW_EXPORT uint16_t NW_GetVolumeNumber(uint16_t conn, const char* volName, uint16_t* volNum) {
    // Unlike NW_GetVolumeName, nothing is cleared beforehand: volNum is passed to the client as it
    // is, so its value means something only after NWCC_SUCCESS.
    if (!AllPresent(volName, volNum)) return NWCC_FAILURE;
    return Workstation().With(NWCC_FAILURE, [&](Client& c) -> uint16_t {
        return c.GetVolumeNumber(conn, TakeText(volName, kVolumeField), volNum);
    });
}

// Splits a path into server, connection, volume and directory path. All five pointers are
// required, even when the caller wants only one of the parts.
QXNW_EXPORT uint16_t NW_ParsePath(const char* path, char* serverName, uint16_t* conn, char* volName,
                                  char* dirPath) {
    if (!AllPresent(path, serverName, conn, volName, dirPath)) return NWCC_INVALID_PATH;
    return Workstation().With(NWCC_INVALID_PATH, [&](Client& c) -> uint16_t {
        // Parsing goes into a local result, so the four outputs are written together after success
        // or not at all.
        qx::network::ParsedPath parsed;
        uint16_t code = c.ParsePath(Path(path), &parsed);
        if (code != NWCC_SUCCESS) return code;
        // The three text outputs have different capacities, and each constant must match the
        // buffer the caller was told to supply: serverName takes kObjectNameField, volName 17
        // bytes and dirPath 256.
        CopyField(serverName, kObjectNameField, parsed.server);
        *conn = parsed.conn;
        CopyField(volName, kVolumeField, parsed.volume);
        CopyField(dirPath, kDirPathField, parsed.dirPath);
        return NWCC_SUCCESS;
    });
}

QXNW_EXPORT uint16_t NW_IntScanFileInformation(uint16_t conn, uint8_t dirHandle, const char* path,
                                               uint8_t searchAttributes, uint16_t* sequence,
                                               NWFileEntry* entry) {
    if (!AllPresent(path, sequence, entry)) return NWCC_INVALID_PATH;
    return Workstation().With(NWCC_INVALID_PATH, [&](Client& c) -> uint16_t {
        qx::network::FileEntry found;
        // The caller's sequence is given directly to the client, whereas NW_FileSearchContinue
        // works on a copy; only the entry is held back until success.
        uint16_t code =
            c.ScanFileInformation(conn, dirHandle, Path(path), searchAttributes, sequence, &found);
        if (code == NWCC_SUCCESS) Fill(entry, found);
        return code;
    });
}

// Same pattern as NW_IntScanFileInformation, but without search attributes, since the client call
// for directories takes none.
QXNW_EXPORT uint16_t NW_ScanDirectoryInformation(uint16_t conn, uint8_t dirHandle, const char* path,
                                                 uint16_t* sequence, NWFileEntry* entry) {
    if (!AllPresent(path, sequence, entry)) return NWCC_INVALID_PATH;
    return Workstation().With(NWCC_INVALID_PATH, [&](Client& c) -> uint16_t {
        qx::network::FileEntry found;
        uint16_t code = c.ScanDirectoryInformation(conn, dirHandle, Path(path), sequence, &found);
        if (code == NWCC_SUCCESS) Fill(entry, found);
        return code;
    });
}

QXNW_EXPORT uint16_t NW_CreateDirectory(uint16_t conn, uint8_t dirHandle, const char* path,
                                        uint8_t accessMask) {
    if (!path) return NWCC_INVALID_PATH;
    return Workstation().With(NWCC_INVALID_PATH, [&](Client& c) -> uint16_t {
        return c.CreateDirectory(conn, dirHandle, Path(path), accessMask);
    });
}

// Answers 1 or 0, not a completion code.
QXNW_EXPORT uint16_t NW_AFPSupported(uint16_t conn, uint16_t volNum) {
    // Kept outside the lambda because the lambda's own result is a completion code. The answer
    // stays 0 unless the client is reached and reports support, so a failure looks the same as a
    // volume without it.
    uint16_t answer = 0;
    Workstation().With(0, [&](Client& c) -> uint16_t {
        answer = c.AfpSupported(conn, volNum) ? 1 : 0;
        return NWCC_SUCCESS;
    });
    return answer;
}

QXNW_EXPORT uint16_t NW_AFPGetEntryIDFromPathName(uint16_t conn, uint8_t dirHandle,
                                                  const char* path, uint32_t* entryID) {
    // The path is mandatory here, while NW_AFPGetFileInformation accepts null because it already
    // has an entry ID.
    if (!AllPresent(path, entryID)) return NWCC_INVALID_PATH;
    return Workstation().With(NWCC_INVALID_PATH, [&](Client& c) -> uint16_t {
        return c.AfpGetEntryID(conn, dirHandle, Path(path), entryID);
    });
}

QXNW_EXPORT uint16_t NW_AFPGetFileInformation(uint16_t conn, uint16_t volNum, uint32_t entryID,
                                              uint16_t requestMask, const char* path,
                                              NWAFPFileInfo* info) {
    if (!info) return NWCC_INVALID_PATH;
    return Workstation().With(NWCC_INVALID_PATH, [&](Client& c) -> uint16_t {
        qx::network::AfpInfo found;
        // The entry ID alone names the file when no path is given.
        uint16_t code = c.AfpGetFileInformation(conn, volNum, entryID, requestMask,
                                                path ? Path(path) : std::string(), &found);
        // Returning before the memset leaves the caller's structure untouched when the lookup
        // fails.
        if (code != NWCC_SUCCESS) return code;
        std::memset(info, 0, sizeof *info);
        info->entryID = found.entryId;
        info->parentID = found.parentId;
        info->attributes = found.attributes;
        info->dataForkLength = found.dataForkLength;
        info->resourceForkLength = found.resourceForkLength;
        // The length comes from the destination, so the client's finderInfo must hold at least
        // that many bytes.
        std::memcpy(info->finderInfo, found.finderInfo.data(), sizeof info->finderInfo);
        CopyField(info->longName, sizeof info->longName, found.longName);
        CopyField(info->shortName, sizeof info->shortName, found.shortName);
        return NWCC_SUCCESS;
    });
}

}  // extern "C"
