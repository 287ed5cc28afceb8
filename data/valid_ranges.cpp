/*
 * Turns a raw program record into plain numbers and back, and judges those numbers against the
 * ranges in valid. rangeFaults unpacks the bytes with fieldsOf, asks allowedRange field by field
 * and collects what falls outside. Some ranges depend on other fields, so allowedRange needs the
 * whole ProgramFields and not just one value. A second group works on the eight bytes from
 * rec::sstart: they are derived afresh on a copy and compared with the stored ones. Nothing is
 * kept between calls.
 */
#include "data/valid_ranges.h"

#include <cstring>

#include "data/checksum.h"
#include "data/derive.h"

namespace {

// Faults are reported in this order. Slot number and switch-on day must stay in front, because
// rangeFaults stops after them for an empty slot.
constexpr RecordField fieldOrder[] = {
    RecordField::slotNumber, RecordField::onDay,      RecordField::onHour,        RecordField::onMinute,
    RecordField::offDay,     RecordField::offHour,    RecordField::offMinute,     RecordField::repeatType,
    RecordField::timingSeconds, RecordField::repeatCount, RecordField::outputs,
};

} // namespace

unsigned ProgramFields::value(RecordField f) const
{
    switch (f) {
    case RecordField::slotNumber: return slot;
    case RecordField::onDay: return onDay;
    case RecordField::onHour: return onHour;
    case RecordField::onMinute: return onMinute;
    case RecordField::offDay: return offDay;
    case RecordField::offHour: return offHour;
    case RecordField::offMinute: return offMinute;
    case RecordField::repeatType: return repeatType;
    case RecordField::timingSeconds: return timingSeconds;
    case RecordField::repeatCount: return repeatCount;
    case RecordField::outputs: return outputs;
    }
    return 0;
}

ProgramFields fieldsOf(const unsigned char *r)
{
    ProgramFields f;
    f.slot = r[rec::sno];
    f.onDay = r[rec::sbenap];
    f.onHour = r[rec::sbeora];
    f.onMinute = r[rec::sbeperc];
    f.offDay = r[rec::skinap];
    f.offHour = r[rec::skiora];
    f.offMinute = r[rec::skiperc];
    // One byte holds two fields: the repeat type in the low two bits, the seconds in the six
    // above. 22 gives type 2 and 5 seconds.
    f.repeatType = r[rec::sismet] & 0x03u;
    f.timingSeconds = unsigned(r[rec::sismet]) >> 2;
    f.repeatCount = r[rec::sismetno];
    f.outputs = r[rec::skapcs];
    return f;
}

void storeFields(const ProgramFields &f, unsigned char *r)
{
    auto b = [](unsigned v) { return static_cast<unsigned char>(v & 0xFFu); };
    r[rec::sno] = b(f.slot);
    r[rec::sbenap] = b(f.onDay);
    r[rec::sbeora] = b(f.onHour);
    r[rec::sbeperc] = b(f.onMinute);
    r[rec::skinap] = b(f.offDay);
    r[rec::skiora] = b(f.offHour);
    r[rec::skiperc] = b(f.offMinute);
    // Six bits remain for the seconds, so 63 is the largest value that survives the round trip; 64
    // would shift to 256 and be cut to 0.
    r[rec::sismet] = b((f.timingSeconds << 2) | (f.repeatType & 0x03u));
    r[rec::sismetno] = b(f.repeatCount);
    r[rec::skapcs] = b(f.outputs);
}

ValueRange allowedRange(RecordField f, const ProgramFields &p, int slot)
{
    switch (f) {
    case RecordField::slotNumber: {
        // A slot of zero or less admits only slot number 0.
        const unsigned s = slot > 0 ? unsigned(slot) : 0;
        return {s, s};
    }
    case RecordField::onDay: return valid::onDay;
    case RecordField::onHour:
    case RecordField::offHour: return valid::hour;
    case RecordField::onMinute:
    case RecordField::offMinute: return valid::minute;
    case RecordField::offDay: return p.onDay == valid::everyDay ? valid::everyDayOffDay : valid::offDay;
    case RecordField::repeatType: return valid::repeatType;
    case RecordField::timingSeconds: return p.momentsEqual() ? valid::timing : valid::noTiming;
    case RecordField::repeatCount:
        // An unknown repeat type is its own fault; its count is not judged.
        return p.repeatType < 3 ? valid::repeatCount[p.repeatType] : ValueRange{0, ~0u};
    case RecordField::outputs: return valid::outputs;
    }
    return {0, 0};
}

std::vector<RangeFault> rangeFaults(const ProgramFields &p, int slot)
{
    std::vector<RangeFault> faults;
    for (RecordField f : fieldOrder) {
        if (p.onDay == valid::emptyDay && f != RecordField::slotNumber && f != RecordField::onDay)
            break;
        const ValueRange allowed = allowedRange(f, p, slot);
        const unsigned v = p.value(f);
        if (!allowed.holds(v))
            faults.push_back({f, v, allowed, p.onDay, p.repeatType});
    }
    return faults;
}

std::vector<RangeFault> rangeFaults(const unsigned char *record, int slot)
{
    return rangeFaults(fieldsOf(record), slot);
}

void derivedControllerBytes(const unsigned char *record, unsigned char out[8])
{
    unsigned char copy[recordLength];
    std::memcpy(copy, record, recordLength);
    deriveControllerBytes(copy);
    // The record's run bit is carried into the derived status, and the checksum is taken after
    // that, from the copy in its final state.
    copy[rec::sstatus] = static_cast<unsigned char>(copy[rec::sstatus] | (record[rec::sstatus] & STATUS_RUN));
    copy[rec::scrc] = controllerChecksum(copy);
    std::memcpy(out, copy + rec::sstart, 8);
}

bool controllerBytesAgree(const unsigned char *record)
{
    unsigned char derived[8];
    derivedControllerBytes(record, derived);
    return std::memcmp(derived, record + rec::sstart, 8) == 0;
}
