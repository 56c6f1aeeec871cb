// The bindery calls of a workstation, each on the server of its connection with the rights of
// the object logged in there, and NW_Request to the metering service.
#include "session.h"

#include "session_internal.h"

namespace qx::network {

Code WorkstationSession::CreateObject(ConnId conn, const std::string& name, uint16_t type,
                                      uint8_t flags, uint8_t security) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.CreateObject(c, name, type, flags, security, QxClock_Now());
    });
}
Code WorkstationSession::CreateUser(ConnId conn, const std::string& name,
                                    const std::string& password) {
    return WithBindery(
        conn, [&](Bindery& b, const Caller& c) { return b.CreateUser(c, name, password); });
}
Code WorkstationSession::DeleteObject(ConnId conn, const std::string& name, uint16_t type) {
    return WithBindery(conn,
                       [&](Bindery& b, const Caller& c) { return b.DeleteObject(c, name, type); });
}
Code WorkstationSession::RenameObject(ConnId conn, const std::string& oldName,
                                      const std::string& newName, uint16_t type) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.RenameObject(c, oldName, newName, type);
    });
}
Code WorkstationSession::ScanObject(ConnId conn, const std::string& searchName, uint16_t searchType,
                                    uint32_t* objectId, ObjectEntry* out) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.ScanObject(c, searchName, searchType, objectId, out);
    });
}
Code WorkstationSession::GetObjectName(ConnId conn, uint32_t objectId, std::string* name,
                                       uint16_t* type) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.GetObjectName(c, objectId, name, type);
    });
}
Code WorkstationSession::GetObjectID(ConnId conn, const std::string& name, uint16_t type,
                                     uint32_t* objectId) {
    return WithBindery(
        conn, [&](Bindery& b, const Caller& c) { return b.GetObjectID(c, name, type, objectId); });
}
Code WorkstationSession::CreateProperty(ConnId conn, const std::string& name, uint16_t type,
                                        const std::string& property, uint8_t flags,
                                        uint8_t security) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.CreateProperty(c, name, type, property, flags, security);
    });
}
Code WorkstationSession::DeleteProperty(ConnId conn, const std::string& name, uint16_t type,
                                        const std::string& property) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.DeleteProperty(c, name, type, property);
    });
}
Code WorkstationSession::ScanProperty(ConnId conn, const std::string& name, uint16_t type,
                                      const std::string& searchProperty, uint32_t* sequence,
                                      PropertyEntry* out) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.ScanProperty(c, name, type, searchProperty, sequence, out);
    });
}
Code WorkstationSession::ReadPropertyValue(ConnId conn, const std::string& name, uint16_t type,
                                           const std::string& property, uint8_t segment,
                                           Segment* out) {
    if (MeteringService::IsPseudoObjectType(type)) {
        Connection* c = Find(conn);
        if (!c) return NWCC_INVALID_CONNECTION;
        Code code = 0;
        SegmentData scratch{};
        MeteringService(*c->server)
            .PseudoObject(Caller::Object(c->objectId), type, false, out ? &out->data : &scratch,
                          &code);
        return code;
    }
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.ReadPropertyValue(c, name, type, property, segment, out);
    });
}
Code WorkstationSession::WritePropertyValue(ConnId conn, const std::string& name, uint16_t type,
                                            const std::string& property, uint8_t segment,
                                            const SegmentData& data, uint8_t more) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.WritePropertyValue(c, name, type, property, segment, data, more);
    });
}
Code WorkstationSession::AddObjectToSet(ConnId conn, const std::string& name, uint16_t type,
                                        const std::string& property, const std::string& member,
                                        uint16_t memberType) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.AddObjectToSet(c, name, type, property, member, memberType);
    });
}
Code WorkstationSession::DeleteObjectFromSet(ConnId conn, const std::string& name, uint16_t type,
                                             const std::string& property, const std::string& member,
                                             uint16_t memberType) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.DeleteObjectFromSet(c, name, type, property, member, memberType);
    });
}
Code WorkstationSession::IsObjectInSet(ConnId conn, const std::string& name, uint16_t type,
                                       const std::string& property, const std::string& member,
                                       uint16_t memberType) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.IsObjectInSet(c, name, type, property, member, memberType);
    });
}
Code WorkstationSession::VerifyObjectPassword(ConnId conn, const std::string& name, uint16_t type,
                                              const std::string& password) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        Code code = b.VerifyObjectPassword(c, name, type, password);
        return code == Bindery::kNoPassword ? Code(0) : code;
    });
}
Code WorkstationSession::ChangeObjectPassword(ConnId conn, const std::string& name, uint16_t type,
                                              const std::string& oldPassword,
                                              const std::string& newPassword) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.ChangeObjectPassword(c, name, type, oldPassword, newPassword);
    });
}
Code WorkstationSession::ChangeObjectSecurity(ConnId conn, const std::string& name, uint16_t type,
                                              uint8_t security) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.ChangeObjectSecurity(c, name, type, security);
    });
}
Code WorkstationSession::ChangePropertySecurity(ConnId conn, const std::string& name, uint16_t type,
                                                const std::string& property, uint8_t security) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        return b.ChangePropertySecurity(c, name, type, property, security);
    });
}
Code WorkstationSession::GetBinderyAccessLevel(ConnId conn, uint8_t* accessLevel,
                                               uint32_t* objectId) {
    return WithBindery(conn, [&](Bindery& b, const Caller& c) {
        if (accessLevel) *accessLevel = b.AccessLevel(c);
        if (objectId) *objectId = c.objectId;
        return Code(0);
    });
}

Code WorkstationSession::Request(ConnId conn, uint16_t function,
                                 const std::vector<uint8_t>& request, size_t replySize,
                                 std::vector<uint8_t>* reply) {
    Connection* c = Find(conn);
    if (!c) return NWCC_INVALID_CONNECTION;
    if (replySize > 4096) return kBadRequest;
    try {
        RequestingStation station{c->station, kWorkstationNetwork, node_};
        return MeteringService(*c->server)
            .Request(Caller::Object(c->objectId), station, function, request, replySize, reply);
    } catch (const std::exception&) {
        return NWCC_FAILURE;
    }
}

}  // namespace qx::network
