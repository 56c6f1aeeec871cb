#include "profiles/profile_replication.h"

#include <cstring>
#include <optional>
#include <vector>

#include "admin/admin_object.h"
#include "net/attach.h"
#include "net/byte_order.h"
#include "net/directory_types.h"
#include "net/nlm_channel.h"
#include "profiles/profile_names.h"
#include "profiles/replication_recipients.h"
#include "strings/string_table.h"

namespace qx::profiles {
namespace {

// The read answers that end a property's segments without a message.
constexpr uint16_t kNoMoreSegments = 255;
// Both this code and kNoMoreSegments mean a normal end, so ReadSource stays silent on them.
constexpr uint16_t kNoSuchSegment = 0x89EC;
constexpr int kMaxSegments = 255;
// A server never holds more properties on one profile than this; the scan stops here at the latest.
constexpr int kMaxProperties = 1000;

bool Named(const char* property, const char* name) { return std::strcmp(property, name) == 0; }

bool IsNdsServer(net::ConsoleContext& c, uint16_t conn) {
    if (conn == c.state().CurrentConnection) return c.state().IsNDS;
    return c.nw().NW_IsDSServer(conn, nullptr) == 1;
}

// The recipient made the current connection for the calls of the store that act on the current
// connection only (the set members), with its server kind and rights; put back afterwards.
class RecipientCurrent {
public:
    RecipientCurrent(net::ConsoleContext& c, uint16_t recipient, bool recipientIsNds)
        : state_(c.state()),
          connection_(state_.CurrentConnection),
          isNds_(state_.IsNDS),
          rights_(state_.HasSupervisorRights) {
        state_.CurrentConnection = recipient;
        state_.IsNDS = recipientIsNds;
        c.store().ClearRightsCache();
        state_.HasSupervisorRights = c.store().CheckRights(recipient);
    }
    ~RecipientCurrent() {
        state_.CurrentConnection = connection_;
        state_.IsNDS = isNds_;
        state_.HasSupervisorRights = rights_;
    }
    RecipientCurrent(const RecipientCurrent&) = delete;
    RecipientCurrent& operator=(const RecipientCurrent&) = delete;

private:
    state::AppState& state_;
    uint16_t connection_;
    bool isNds_;
    bool rights_;
};

class Replication {
public:
    Replication(net::ConsoleContext& c, const std::string& profile, uint16_t recipient,
                const std::string& recipientName, ui::WindowId owner)
        : c_(c),
          profile_(profile),
          source_(c.state().CurrentConnection),
          recipient_(recipient),
          recipientName_(recipientName),
          owner_(owner),
          sourceIsNds_(c.state().IsNDS),
          recipientIsNds_(IsNdsServer(c, recipient)) {}

    bool recipientIsNds() const { return recipientIsNds_; }

    // Step 3: the object on the recipient, and the policy's answer.
    bool PolicyAllows(const ReplicationPolicy& policy) {
        // The create call doubles as the test for existence: 0 means the object is new on the
        // recipient, any other code is handled as one already there.
        const uint16_t created =
            c_.store().CreateObject(recipient_, profile_.c_str(), net::kTypeLicenseProfile,
                                    net::kStaticFlags, net::kConsoleSecurity);
        if (created != 0) {
            // newOnly is checked first, so the user is not asked about a profile that would be
            // skipped anyway.
            if (policy.newOnly) return false;
            if (policy.confirm &&
                c_.Show(res::FormatText(res::IDS_CONFIRM_OVERWRITE_LICENSE, profile_.c_str(),
                                        recipientName_.c_str()),
                        c_.state().Caption, ui::MessageIcon::Question, ui::MessageButtons::OkCancel,
                        owner_) != ui::MessageAnswer::Ok)
                return false;
            return true;
        }
        // The object was made only a moment ago by the test above, so it is deleted again;
        // otherwise an empty profile would stay on the recipient.
        if (policy.existingOnly) {
            c_.store().DeleteObject(recipient_, profile_.c_str(), net::kTypeLicenseProfile);
            return false;
        }
        return true;
    }

    // Step 4: every property of the source.
    void CopyProperties() {
        uint32_t sequence = net::kScanStart;
        net::ScannedProperty property;
        for (int i = 0; i < kMaxProperties &&
                        c_.store().ScanProperty(source_, profile_.c_str(), net::kTypeLicenseProfile,
                                                "*", &sequence, &property) == 0;
             ++i) {
            // The name is a fixed field used as a C string from here on, so it is terminated by
            // force, at the cost of its last byte.
            property.name[sizeof property.name - 1] = '\0';
            CopyProperty(property);
            // Ends the scan without another call once the source reports that nothing follows.
            if (!property.moreProperties) break;
        }
    }

    // Step 5.
    void RefreshRecipient() { c_.nlm().NlmRequest(recipient_, net::kNlmRefreshProfiles); }

private:
    void CopyProperty(const net::ScannedProperty& property) {
        // The result may point into property.name, which stays in place until the copy of this
        // property is done.
        const char* target = ReplicatedPropertyName(property.name, sourceIsNds_, recipientIsNds_);
        if (!target) return;
        // The answer is not examined: on an overwrite the property can already be there, and the
        // copy goes on either way.
        c_.store().CreateProperty(recipient_, profile_.c_str(), net::kTypeLicenseProfile, target,
                                  property.flags, property.security);
        if (property.flags & net::kSetPropertyFlags) {
            CopySetMembers(property.name, target);
            return;
        }
        // Both conditions are worked out once, before the loop: the property must be the options,
        // and the pair of server kinds must call for the clearing.
        const bool clearIdCache = Named(property.name, kOptionsProperty) &&
                                  ClearsProfileIdCache(sourceIsNds_, recipientIsNds_);
        // The loop runs until a read fails, not until the more flag says last: a value of three
        // segments takes four reads, the fourth ending it. The cap of 255 keeps the segment number
        // within one byte.
        for (int segment = 1; segment <= kMaxSegments; ++segment) {
            net::Segment data{};
            uint8_t more = net::kLastSegment;
            if (!ReadSource(property.name, segment, &data, &more)) return;
            // Done on the local copy between read and write, so the source keeps its bytes and the
            // recipient gets zeros there.
            if (clearIdCache && segment == 1)
                std::memset(data.data() + kProfileIdCacheOffset, 0, kProfileIdCacheLength);
            const uint16_t written = c_.store().WritePropertyValue(
                recipient_, profile_.c_str(), net::kTypeLicenseProfile, target,
                static_cast<uint8_t>(segment), data.data(), more);
            // A failed write is reported with its segment number, and the loop goes on with the
            // next segment.
            if (written != 0)
                c_.Show(res::FormatText(res::IDS_REPLICATION_WRITE_FAILED, profile_.c_str(),
                                        static_cast<unsigned>(written), target, segment),
                        c_.state().Caption, ui::MessageIcon::Warning, ui::MessageButtons::Ok,
                        owner_);
        }
    }

    // A segment of the source; false at the end of the property (with the message for a read
    // that failed otherwise).
    bool ReadSource(const char* property, int segment, net::Segment* data, uint8_t* more) {
        const uint16_t read = c_.store().ReadPropertyValue(
            source_, profile_.c_str(), net::kTypeLicenseProfile, property,
            static_cast<uint8_t>(segment), data->data(), more, nullptr);
        if (read == 0) return true;
        if (read != kNoMoreSegments && read != kNoSuchSegment)
            c_.Show(res::FormatText(res::IDS_REPLICATION_SOURCE_READ_ERROR,
                                    static_cast<unsigned>(read), property, segment),
                    c_.state().Caption, ui::MessageIcon::Warning, ui::MessageButtons::Ok, owner_);
        return false;
    }

    // The members of a set property, by name: each object ID of the source's segments named on
    // the source and added to the recipient's set.
    void CopySetMembers(const char* property, const char* target) {
        // Names are collected in full before anything is added, so the source is read while it is
        // still the current connection.
        std::vector<std::pair<std::string, uint16_t>> members;
        for (int segment = 1; segment <= kMaxSegments; ++segment) {
            net::Segment data{};
            uint8_t more = net::kLastSegment;
            if (!ReadSource(property, segment, &data, &more)) break;
            // Each ID takes four big-endian bytes. Zero slots are skipped, and the condition keeps
            // a read from running past the end of the segment.
            for (std::size_t at = 0; at + 4 <= data.size(); at += 4) {
                const uint32_t id = net::GetBE32(data.data() + at);
                if (id == 0) continue;
                char name[net::kObjectNameField] = {};
                uint16_t type = 0;
                // An ID the source cannot name is dropped, as there would be nothing to add on the
                // recipient.
                if (c_.store().GetObjectName(source_, id, name, &type) == 0)
                    members.emplace_back(name, type);
            }
            // Here the more flag does end the loop, so a set held in one segment needs one read.
            if (more == net::kLastSegment) break;
        }
        // Without members the switch of connection and its rights check are spared.
        if (members.empty()) return;
        // Stays alive until the function returns, so the former connection comes back after the
        // last member is added.
        RecipientCurrent current(c_, recipient_, recipientIsNds_);
        for (const auto& [name, type] : members)
            c_.store().AddObjectToSet(recipient_, profile_.c_str(), net::kTypeLicenseProfile,
                                      target, name.c_str(), type);
    }

    net::ConsoleContext& c_;
    // This and recipientName_ are references, so the caller's strings have to outlive the object;
    // ReplicateProfile meets this by keeping the object local.
    const std::string& profile_;
    const uint16_t source_;
    const uint16_t recipient_;
    const std::string& recipientName_;
    const ui::WindowId owner_;
    const bool sourceIsNds_;
    const bool recipientIsNds_;
};

// The length comes from TextFieldEnd, which is given the segment size, so the text need not end in
// a terminator that std::string would look for.
std::string SegmentText(const net::Segment& segment) {
    const char* begin = reinterpret_cast<const char*>(segment.data());
    return std::string(begin, net::TextFieldEnd(segment.data(), segment.size()));
}

// Step 2: NDS work for the recipient goes to the preferred NDS server of the current
// administration object, when one is named and authenticates. Answers that connection, or 0.
uint16_t DirectNdsWorkToPushServer(net::ConsoleContext& c, ui::WindowId owner) {
    net::Segment segment{};
    if (!admin::ReadAdminSegment(c, admin::kNdsPushServerProperty, segment)) return 0;
    std::string server = SegmentText(segment);
    server = server.substr(0, server.find('.'));
    if (server.empty()) return 0;
    // A server the console is attached to already keeps its connection: authenticating it again
    // would free the slot when that fails.
    if (std::optional<uint16_t> existing = FindServerConnection(c, server)) return *existing;
    const net::AttachResult attached =
        net::AttachAndAuthenticate(c.nw(), c.nds(), server.c_str(), "", "");
    c.nds().RestoreCurrentContext();
    if (attached.code == 0) return attached.connection;
    c.Show(res::FormatText(res::IDS_WARNING_UNABLE_AUTHENTICATE_SERVER, server.c_str()),
           c.state().Caption, ui::MessageIcon::Error, ui::MessageButtons::Ok, owner);
    return 0;
}

}  // namespace

// Gives the property's name on the recipient, or null for one that is not copied. As soon as
// either server is NDS, both spellings of the identification and queue names turn into the one the
// recipient uses: from bindery to NDS, kQueueBindery becomes kQueueNds. Unlike CopiedPropertyName,
// this lets the options through. The result can be the argument itself and then lives only as long
// as that does.
const char* ReplicatedPropertyName(const char* sourceProperty, bool sourceIsNds,
                                   bool recipientIsNds) {
    if (Named(sourceProperty, kNullProperty)) return nullptr;
    if (!sourceIsNds && !recipientIsNds) return sourceProperty;
    if (Named(sourceProperty, kIdentificationBindery) || Named(sourceProperty, kIdentificationNds))
        return recipientIsNds ? kIdentificationNds : kIdentificationBindery;
    if (Named(sourceProperty, kQueueBindery) || Named(sourceProperty, kQueueNds))
        return recipientIsNds ? kQueueNds : kQueueBindery;
    return sourceProperty;
}

ReplicationResult ReplicateProfile(net::ConsoleContext& context, const std::string& profile,
                                   uint16_t recipient, const std::string& recipientName,
                                   const ReplicationPolicy& policy, ui::WindowId owner) {
    Replication replication(context, profile, recipient, recipientName, owner);
    state::AppState& state = context.state();
    const uint16_t pushed =
        replication.recipientIsNds() ? DirectNdsWorkToPushServer(context, owner) : 0;
    const uint16_t savedTarget = state.ReplicationTargetConnection;
    if (pushed != 0) state.ReplicationTargetConnection = pushed;
    ReplicationResult result = ReplicationResult::Skipped;
    if (replication.PolicyAllows(policy)) {
        replication.CopyProperties();
        replication.RefreshRecipient();
        result = ReplicationResult::Copied;
    }
    state.ReplicationTargetConnection = savedTarget;
    return result;
}

}  // namespace qx::profiles
