// The NT registry store opened by REG_Init: every call acts as the workstation's NT identity on
// that server; the service request record and the pseudo-objects.
#include "session.h"

#include "metering_replication.h"
#include "session_internal.h"

namespace qx::network {

Code WorkstationSession::OpenRegistry(const std::string& server) {
    registry_ = nullptr;
    std::string name = server;
    while (!name.empty() && name[0] == '\\') name.erase(0, 1);
    ServerStore* s = engine_->Server(name);
    if (!s || s->description.kind != ServerKind::NT) return REG_NETPATH_NOT_FOUND;
    Code answer = s->description.regInitAnswer;
    // The store opens only to a workstation logged on to that server.
    if ((answer == REG_OK || answer == REG_ALREADY_CONNECTED) && !ntLogons_.count(s))
        return REG_ACCESS_DENIED;
    if (answer == REG_OK || answer == REG_ALREADY_CONNECTED) {
        registry_ = s;
        OpenNtConnection(s);
        if (std::find(registryServers_.begin(), registryServers_.end(), s->description.name) ==
            registryServers_.end())
            registryServers_.push_back(s->description.name);
    }
    return answer;
}

Code WorkstationSession::RegLogonName(std::string* name) {
    *name = logonName_.substr(0, 47);
    return 0;
}

Code WorkstationSession::RemoveLocalRegistryData() {
    // The local machine is the NT server named like this host, when the network has one: the
    // console's objects (administration object, license profiles, report definitions) go, for an
    // administrator of that server only.
    ServerStore* s = engine_->Server(LocalMachineName());
    if (!s || s->description.kind != ServerKind::NT) return REG_NOT_FOUND;
    std::lock_guard lock(s->mutex);
    try {
        if (Bindery(*s->db).AccessLevel(NtCaller(s)) != 0x33) return REG_ACCESS_DENIED;
        WriteTransaction tx(*s->db);
        auto st = s->db->Prepare("DELETE FROM objects WHERE type IN (?1, ?2, ?3)");
        st.Bind(1, int64_t(0x9620)).Bind(2, int64_t(0x0C29)).Bind(3, int64_t(0x0C31)).Run();
        tx.Commit();
    } catch (const std::exception&) {
        return 31;
    }
    return 0;
}

Code WorkstationSession::RegDeInit() {
    registry_ = nullptr;
    return 0;
}

std::vector<std::string> WorkstationSession::RegConnectedServers() { return registryServers_; }

Code WorkstationSession::RegCreateObject(const std::string& name, uint16_t type, uint8_t flags,
                                         uint8_t security, uint32_t creationTime) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.CreateObject(c, name, type, flags, security, creationTime));
    });
}
Code WorkstationSession::RegCreateUser(const std::string& name, const std::string& password) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.CreateUser(c, name, password));
    });
}
Code WorkstationSession::RegDeleteObject(const std::string& name, uint16_t type) {
    return WithRegistry(
        [&](Bindery& b, const Caller& c) { return ToWindowsCode(b.DeleteObject(c, name, type)); });
}
Code WorkstationSession::RegRenameObject(const std::string& oldName, const std::string& newName,
                                         uint16_t type, uint16_t copy) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(copy ? b.CopyObject(c, oldName, newName, type)
                                  : b.RenameObject(c, oldName, newName, type));
    });
}
Code WorkstationSession::RegScanObject(const std::string& searchName, uint16_t searchType,
                                       uint32_t* objectId, ObjectEntry* out) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.ScanObject(c, searchName, searchType, objectId, out), true);
    });
}
Code WorkstationSession::RegGetObjectName(uint32_t objectId, std::string* name, uint16_t* type) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.GetObjectName(c, objectId, name, type));
    });
}
Code WorkstationSession::RegGetObjectID(const std::string& name, uint16_t type,
                                        uint32_t* objectId) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.GetObjectID(c, name, type, objectId));
    });
}
Code WorkstationSession::RegCreateProperty(const std::string& name, uint16_t type,
                                           const std::string& property, uint8_t flags,
                                           uint8_t security) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.CreateProperty(c, name, type, property, flags, security));
    });
}
Code WorkstationSession::RegDeleteProperty(const std::string& name, uint16_t type,
                                           const std::string& property) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.DeleteProperty(c, name, type, property));
    });
}

namespace {

// Both the type and the name must match, with case ignored in the name, so an ordinary object
// named SHARES under another type is still read from the store.
bool IsShares(const std::string& name, uint16_t type) {
    return type == kTypeShares && UpperName(name) == "SHARES";
}
bool IsUsers(const std::string& name, uint16_t type) {
    return type == kTypeUsersPseudo && UpperName(name) == "USERS";
}

// The properties of the "Shares" and "Users" pseudo-objects: name and 128-byte value.
std::vector<std::pair<std::string, SegmentData>> PseudoProperties(Bindery& b,
                                                                  const ServerDescription& d,
                                                                  bool shares) {
    std::vector<std::pair<std::string, SegmentData>> out;
    if (shares) {
        std::vector<std::pair<std::string, std::string>> list = d.shares;
        // Without configured shares each volume stands in as one, so a volume SYS gives the share
        // SYS with the path SYS:\.
        if (list.empty())
            for (const auto& v : d.volumes) list.emplace_back(v.name, v.name + ":\\");
        for (const auto& [name, path] : list) {
            SegmentData seg{};
            // At most kSegmentSize - 1 bytes are copied into the zeroed segment, so a long path is
            // cut and the value still ends in a zero byte.
            std::memcpy(seg.data(), path.data(), std::min<size_t>(path.size(), kSegmentSize - 1));
            out.emplace_back(UpperName(name), seg);
        }
        return out;
    }
    uint32_t id = 0xFFFFFFFFu;
    ObjectEntry e;
    // The scan runs as the server, not as the workstation's user, so the list does not depend on
    // the caller's own rights.
    while (b.ScanObject(Caller::Server(), "*", kTypeUser, &id, &e) == 0) {
        SegmentData seg{};
        // The object id is stored low byte first: 0x00010203 becomes 03 02 01 00, and the rest of
        // the segment stays zero.
        seg[0] = uint8_t(e.id);
        seg[1] = uint8_t(e.id >> 8);
        seg[2] = uint8_t(e.id >> 16);
        seg[3] = uint8_t(e.id >> 24);
        out.emplace_back(e.name, seg);
    }
    return out;
}

}  // namespace

Code WorkstationSession::RegScanProperty(const std::string& name, uint16_t type,
                                         const std::string& searchProperty, uint32_t* sequence,
                                         PropertyEntry* out) {
    if (registry_ && (IsShares(name, type) || IsUsers(name, type))) {
        return WithRegistry([&](Bindery& b, const Caller&) {
            auto props = PseudoProperties(b, registry_->description, IsShares(name, type));
            uint32_t start = (!sequence || *sequence == 0xFFFFFFFFu) ? 0 : *sequence + 1;
            std::string pattern = UpperName(searchProperty);
            for (uint32_t i = start; i < props.size(); ++i) {
                if (!WildcardMatch(pattern, UpperName(props[i].first))) continue;
                if (sequence) *sequence = i;
                if (out) {
                    *out = PropertyEntry{props[i].first, 0, 0x31, true, false};
                    for (uint32_t j = i + 1; j < props.size(); ++j)
                        if (WildcardMatch(pattern, UpperName(props[j].first)))
                            out->moreProperties = true;
                }
                return Code(0);
            }
            return Code(REG_NO_MORE_ITEMS);
        });
    }
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.ScanProperty(c, name, type, searchProperty, sequence, out), true);
    });
}

Code WorkstationSession::RegReadPropertyValue(const std::string& name, uint16_t type,
                                              const std::string& property, uint8_t segment,
                                              Segment* io) {
    if (type == kTypeNtDirectory && UpperName(property) == "METER_PATH")
        return NtDirectoryEntry(name, segment, io);
    if (type == kTypeServiceRequest) {
        // The record names the NT server whose metering service is asked (bytes 0-47), whatever
        // registry REG_Init opened; an empty name asks the opened one.
        const char* record = reinterpret_cast<const char*>(io->data.data());
        std::string named(record, strnlen(record, 48));
        while (!named.empty() && named[0] == '\\') named.erase(0, 1);
        ServerStore* service = named.empty() ? registry_ : engine_->Server(named);
        if (!service) return named.empty() ? REG_NOT_INITIALISED : REG_NETPATH_NOT_FOUND;
        if (service->description.kind != ServerKind::NT) return REG_NETPATH_NOT_FOUND;
        try {
            // A license request comes from the workstation's station on that server.
            RequestingStation station;
            const bool license =
                service->description.meteringLoaded && MeteringService::IsNtLicenseRecord(io->data);
            if (license)
                if (Code code = NtLicenseStation(service, &station)) return code;
            return MeteringService(*service).NtRecord(NtCaller(service), &io->data,
                                                      license ? &station : nullptr);
        } catch (const std::exception&) {
            return 31;
        }
    }
    if (!registry_) return REG_NOT_INITIALISED;
    // License-profile replication by the NT service (metering_replication.cpp).
    if (type == kTypeReplicateProfile || type == kTypeReplicationDone)
        return NtReplication(name, type, property, segment, io);
    if (type == kTypeNtMessage && UpperName(property) == "METER_PATH" && segment == 1) {
        // The message to an NT workstation, named by the object name, from this workstation's
        // connection to the server.
        const auto own = ntConnections_.find(registry_);
        const uint16_t from = own == ntConnections_.end() ? 0 : own->second;
        try {
            return MeteringService(*registry_)
                .NtSendMessage(NtCaller(registry_), from, name, &io->data);
        } catch (const std::exception&) {
            return 31;
        }
    }
    if (MeteringService::IsPseudoObjectType(type)) {
        Code code = 0;
        MeteringService(*registry_).PseudoObject(NtCaller(registry_), type, true, &io->data, &code);
        return code;
    }
    if (IsShares(name, type) || IsUsers(name, type)) {
        return WithRegistry([&](Bindery& b, const Caller&) {
            if (segment != 1) return Code(REG_NOT_FOUND);
            for (const auto& [propName, value] :
                 PseudoProperties(b, registry_->description, IsShares(name, type)))
                if (propName == UpperName(property)) {
                    io->data = value;
                    io->more = 0;
                    io->flags = 0;
                    return Code(0);
                }
            return Code(REG_NOT_FOUND);
        });
    }
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.ReadPropertyValue(c, name, type, property, segment, io));
    });
}

Code WorkstationSession::RegWritePropertyValue(const std::string& name, uint16_t type,
                                               const std::string& property, uint8_t segment,
                                               const SegmentData& data, uint8_t more) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.WritePropertyValue(c, name, type, property, segment, data, more));
    });
}
Code WorkstationSession::RegAddObjectToSet(const std::string& name, uint16_t type,
                                           const std::string& property, const std::string& member,
                                           uint16_t memberType) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.AddObjectToSet(c, name, type, property, member, memberType));
    });
}
Code WorkstationSession::RegDeleteObjectFromSet(const std::string& name, uint16_t type,
                                                const std::string& property,
                                                const std::string& member, uint16_t memberType) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.DeleteObjectFromSet(c, name, type, property, member, memberType));
    });
}
Code WorkstationSession::RegIsObjectInSet(const std::string& name, uint16_t type,
                                          const std::string& property, const std::string& member,
                                          uint16_t memberType) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.IsObjectInSet(c, name, type, property, member, memberType));
    });
}
Code WorkstationSession::RegVerifyObjectPassword(const std::string& name, uint16_t type,
                                                 const std::string& password) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        bool has = false;
        if (Code code = b.HasPassword(c, name, type, &has)) return ToWindowsCode(code);
        if (!has) return Code(REG_NOT_FOUND);
        return ToWindowsCode(b.VerifyObjectPassword(c, name, type, password));
    });
}
Code WorkstationSession::RegChangeObjectPassword(const std::string& name, uint16_t type,
                                                 const std::string& oldPassword,
                                                 const std::string& newPassword) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        return ToWindowsCode(b.ChangeObjectPassword(c, name, type, oldPassword, newPassword));
    });
}
Code WorkstationSession::RegGetBinderyAccessLevel(uint8_t* accessLevel, uint32_t* objectId) {
    return WithRegistry([&](Bindery& b, const Caller& c) {
        if (accessLevel) *accessLevel = b.AccessLevel(c);
        if (objectId) *objectId = c.objectId;
        return Code(0);
    });
}

}  // namespace qx::network
