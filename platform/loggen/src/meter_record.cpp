/*
 * Packs one MeterEvent into a variable-length binary record at the end of a byte vector. The
 * length is worked out first and the vector grows by that much. Fields then go to fixed offsets: a
 * 21-byte head, a tail chosen by the event code, then filler.
 */
#include "loggen/meter_record.h"

namespace qx::loggen {

uint8_t YearByteOf(int year) {
    // 1999 gives 99 and 2004 gives 4.
    return static_cast<uint8_t>(year >= 2000 ? year - 2000 : year - 1900);
}

int RecordLengthOf(const MeterEvent& e) {
    // Code 4 ends after the head, code 5 adds two bytes of inUse, and other codes add network,
    // node and inUse: 21 + 4 + 6 + 2 = 33.
    int base = e.code == 4 ? 21 : e.code == 5 ? 23 : 33;
    int extra = e.extraBytes > 51 ? 51 : e.extraBytes;
    return base + extra;
}

void AppendRecord(const MeterEvent& e, IdOrder order, std::vector<uint8_t>* out) {
    const int length = RecordLengthOf(e);
    size_t at = out->size();
    out->resize(at + static_cast<size_t>(length), 0);
    // Taken after the resize, which may move the storage.
    uint8_t* r = out->data() + at;
    r[0] = static_cast<uint8_t>(length & 0xFF);
    r[1] = static_cast<uint8_t>(length >> 8);
    r[2] = static_cast<uint8_t>(e.code & 0xFF);
    r[3] = static_cast<uint8_t>(e.code >> 8);
    for (int i = 0; i < 4; ++i) {
        // Only licenseId follows order; userId is stored low byte first either way.
        int shift = order == IdOrder::MostSignificantFirst ? 24 - 8 * i : 8 * i;
        r[4 + i] = static_cast<uint8_t>(e.licenseId >> shift);
        r[9 + i] = static_cast<uint8_t>(e.userId >> (8 * i));
    }
    r[8] = e.yearByte;
    r[13] = static_cast<uint8_t>(e.in.month);
    r[14] = static_cast<uint8_t>(e.in.day);
    r[15] = static_cast<uint8_t>(e.in.hour);
    r[16] = static_cast<uint8_t>(e.in.minute);
    r[17] = static_cast<uint8_t>(e.out.month);
    r[18] = static_cast<uint8_t>(e.out.day);
    r[19] = static_cast<uint8_t>(e.out.hour);
    r[20] = static_cast<uint8_t>(e.out.minute);
    if (e.code == 5) {
        r[21] = static_cast<uint8_t>(e.inUse & 0xFF);
        r[22] = static_cast<uint8_t>((e.inUse >> 8) & 0xFF);
    } else if (e.code != 4) {
        for (int i = 0; i < 4; ++i) r[21 + i] = static_cast<uint8_t>(e.network >> (24 - 8 * i));
        for (int i = 0; i < 6; ++i) r[25 + i] = e.node[static_cast<size_t>(i)];
        r[31] = static_cast<uint8_t>(e.inUse & 0xFF);
        r[32] = static_cast<uint8_t>((e.inUse >> 8) & 0xFF);
    }
    // Bytes after the interpreted part: whatever the server keeps there; a fixed pattern.
    int base = length - (e.extraBytes > 51 ? 51 : e.extraBytes);
    // i counts from the record's start, so code 4's first filler byte is 0xA5 ^ 21 = 0xB0.
    for (int i = base; i < length; ++i) r[i] = static_cast<uint8_t>(0xA5 ^ i);
}

}  // namespace qx::loggen
