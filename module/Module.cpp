/*
 * Validates a tune held in memory and prepares it for playing. `Parse` copies the title, then
 * checks every area size against the byte count: header, positions, the tracks the highest slot
 * names, synth tables and sample data. Only after all checks pass does it write anything. It
 * retags older layouts as V.3, sets the area pointers, converts signed bytes once and loads the 15
 * instruments. The accessors go through `Find`, which filters by number and kind. `SynthByte` and
 * `BytesFrom` bound reads by offset, so callers never read past the file.
 */
#include "module/Module.h"

#include <algorithm>
#include <cstring>

using namespace file_layout;

namespace {

// A "V.2" synth record has no FX and no MOD, and its LFO delay, EG fields and volume
// sit elsewhere; this moves them to their "V.3" places and fills FX and MOD as "off"
// (with speeds of 1). Every field is read before any byte is written, and the bytes
// that no field occupies are lost.
void UpgradeV2Record(uint8_t* r) {
    uint8_t upgraded[kRecordBytes];
    // For each field, InV2 decides whether to copy it from its V.2 offset or to take its V.3
    // default. Each field is written at its V.3 offset.
    for (const SynthRecordField& f : kSynthRecordFields)
        f.Write(upgraded, f.offset, f.InV2() ? f.Read(r, f.v2Offset) : f.v3Default);
    std::memcpy(r, upgraded, sizeof upgraded);
}

void UpgradeV2(uint8_t* buffer) {
    // Retagging is done only after all size checks have passed. A later Parse then reads V.3 and
    // does not upgrade the records a second time.
    WriteTag(buffer, Layout::V3);
    for (uint32_t n = 1; n <= kInstruments; ++n) {
        uint8_t* record = buffer + RecordOffset(n);
        // Only synth records are rewritten; sample records keep their bytes.
        if (record[0] == kSynthMarker) UpgradeV2Record(record);
    }
}

void FlipSign(uint8_t* bytes, uint32_t count) {
    // Subtracting 128 modulo 256 maps signed bytes to unsigned ones with 128 as zero. 0x80 (−128)
    // becomes 0, 0 becomes 128, and 0x7F (127) becomes 255.
    for (uint32_t i = 0; i < count; ++i) bytes[i] = uint8_t(bytes[i] - 128);
}

// Indexed by Module::Refusal.
const char* const kRefusalReasons[] = {
    "not refused",
    "shorter than the 512 bytes of header and instrument records",
    "unknown layout tag (none of KVXA, V.2, V.3)",
    "song length 0",
    "too short for its position table",
    "too short for the tracks its positions name",
    "too short for its synth tables",
    "too short for its sample data",
};

}  // namespace

// Nothing is read here. The area pointers stay null, so Parsed() is false until a Parse succeeds.
Module::Module(uint8_t* buffer, uint32_t byteCount) : buffer(buffer), byteCount(byteCount) {}

bool Module::HasLayoutTag(const uint8_t* header, uint32_t count) {
    Layout layout;
    // The count check comes first, and the && stops there, so ReadLayout never looks at bytes the
    // caller did not supply.
    return count >= kTagEnd && ReadLayout(header, layout);
}

void Module::CopyTitle() {
    // The copy is clamped to the bytes present, and the rest is zero-filled. `title` therefore
    // always ends in a zero, even for a file shorter than the title.
    uint32_t present = std::min(byteCount, kTitleBytes);
    if (present > 0) std::memcpy(title, buffer + kTitleOffset, present);
    std::fill(title + present, title + sizeof title, '\0');
}

int Module::Refuse(Refusal why) {
    refusal = why;
    return 1;
}

// Every size is checked against the byte count before the first byte is written, so
// a refused file is left exactly as it was and a second call refuses it again.
int Module::Parse() {
    // This runs before any check, so a refused file still has its title, or as much of it as
    // exists.
    CopyTitle();
    if (byteCount < kPositionsOffset) return Refuse(Refusal::ShorterThanHeader);
    Layout layout;
    if (!ReadLayout(buffer, layout)) return Refuse(Refusal::UnknownLayout);

    // The oldest layout's tag covers the count byte: it has no synth tables.
    uint16_t tableCount = layout == Layout::Kvxa ? 0 : buffer[kTableCountOffset];
    uint16_t length = ReadBigEndian16(buffer + kSongLengthOffset);
    if (length == 0) return Refuse(Refusal::EmptySong);

    uint32_t positionsEnd = kPositionsOffset + kPositionBytes * length;
    if (byteCount < positionsEnd) return Refuse(Refusal::ShorterThanPositions);
    uint16_t highest = 0;
    // Visits every voice slot of every position to find the highest track number named.
    for (uint32_t slot = kPositionsOffset; slot < positionsEnd; slot += kSlotBytes)
        highest = std::max(highest, ReadSlot(buffer + slot).track);
    // Tracks are numbered from 1, and track 0 is the empty track that is stored nowhere. The
    // highest number is therefore the track count: a highest track of 5 needs 5 × 48 = 240 bytes.
    uint32_t tracksEnd = positionsEnd + kTrackBytes * highest;
    if (byteCount < tracksEnd) return Refuse(Refusal::ShorterThanTracks);
    // Each table takes 64 bytes, so 3 tables need 192 bytes after the tracks.
    uint32_t synthEnd = tracksEnd + kSynthTableBytes * tableCount;
    if (byteCount < synthEnd) return Refuse(Refusal::ShorterThanSynthTables);
    uint32_t samplesEnd = synthEnd;
    // The sizes come from the records as they stand in the file, before any upgrade rewrites them.
    for (uint32_t n = 1; n <= kInstruments; ++n) samplesEnd += SampleDataBytes(buffer + RecordOffset(n));
    if (byteCount < samplesEnd) return Refuse(Refusal::ShorterThanSamples);

    if (layout == Layout::Kvxa) {
        // KVXA has no table-count byte because its tag covers that byte. Writing V.3 and a count
        // of 0 lets a second Parse read a count of 0 through the V.3 path.
        WriteTag(buffer, Layout::V3);
        buffer[kTableCountOffset] = 0;
    }
    if (layout == Layout::V2) UpgradeV2(buffer);

    synthTableCount = tableCount;
    songLength = length;
    // The pointers are set only after every check, so Parsed() stays false for a refused file.
    positions = buffer + kPositionsOffset;
    tracks = buffer + positionsEnd;
    synthTables = buffer + tracksEnd;
    samples = buffer + synthEnd;
    // The `converted` flag keeps a second Parse from flipping the bytes back to signed.
    if (!converted) FlipSign(buffer + tracksEnd, kSynthTableBytes * tableCount);

    // Sample data follows the synth tables in record order. Each sample instrument takes `length`
    // bytes right after the one before it, and synth instruments take none.
    uint8_t* sampleData = buffer + synthEnd;
    for (uint32_t n = 1; n <= kInstruments; ++n) {
        Instrument& instrument = instruments[n - 1];
        instrument.Load(buffer + RecordOffset(n), sampleData, synthTables);
        if (instrument.isSynth) continue;
        if (!converted) FlipSign(sampleData, instrument.length);
        sampleData += instrument.length;
    }
    // The flag is set only after both flips are done, so it covers the whole buffer at once.
    converted = true;
    refusal = Refusal::None;
    return 0;
}

// Refusal values index kRefusalReasons directly, so the enum and the array must stay in the same
// order.
const char* Module::RefusalReason() const { return kRefusalReasons[static_cast<int>(refusal)]; }

uint16_t Module::GetTrack(uint16_t position, uint16_t voice) const {
    // Before a successful Parse, this returns 0 without reading the buffer.
    if (positions == nullptr) return 0;
    uint32_t offset = kPositionsOffset + SlotAt(position, voice) + kSlotTrackOffset;
    // The 2-byte read must end inside the file. A slot lying beyond the file's end gives 0
    // instead.
    if (offset + 2 > byteCount) return 0;
    return ReadBigEndian16(buffer + offset);
}

const Instrument* Module::Find(uint16_t n, bool synth) const {
    // n is 1-based: 0 and anything above 15 give null.
    if (n < 1 || n > kInstruments) return nullptr;
    const Instrument& instrument = instruments[n - 1];
    // An instrument of the other kind also gives null. Every Get… accessor therefore writes its
    // outputs only when it returns true.
    return instrument.isSynth == synth ? &instrument : nullptr;
}

bool Module::GetSample(uint16_t n, uint16_t& length, uint16_t& loopStart, uint16_t& loopLength,
                       uint16_t& volume, const uint8_t*& data) const {
    const Instrument* i = Find(n, false);
    if (i == nullptr) return false;
    length = i->length;
    loopStart = i->loopStart;
    loopLength = i->loopLength;
    volume = i->volume;
    data = i->data;
    return true;
}

bool Module::GetSynthWave(uint16_t n, uint16_t& waveLength, const uint8_t*& waveform) const {
    const Instrument* i = Find(n, true);
    if (i == nullptr) return false;
    waveLength = i->waveLength;
    waveform = i->waveform;
    return true;
}

bool Module::GetSynthControls(uint16_t n, uint8_t& adsrControl, uint8_t& lfoControl,
                              uint8_t& egControl, uint8_t& fxControl, uint8_t& modControl) const {
    const Instrument* i = Find(n, true);
    if (i == nullptr) return false;
    adsrControl = i->adsrControl;
    lfoControl = i->lfoControl;
    egControl = i->egControl;
    fxControl = i->fxControl;
    modControl = i->modControl;
    return true;
}

bool Module::GetSynthDelays(uint16_t n, uint8_t& egDelay, uint8_t& lfoDelay, uint8_t& fxDelay,
                            uint8_t& modDelay) const {
    const Instrument* i = Find(n, true);
    if (i == nullptr) return false;
    egDelay = i->egDelay;
    lfoDelay = i->lfoDelay;
    fxDelay = i->fxDelay;
    modDelay = i->modDelay;
    return true;
}

bool Module::GetADSR(uint16_t n, uint8_t& table, uint16_t& length, uint8_t& speed) const {
    const Instrument* i = Find(n, true);
    if (i == nullptr) return false;
    table = i->adsrTable;
    length = i->adsrLength;
    speed = i->adsrSpeed;
    return true;
}

bool Module::GetLFO(uint16_t n, uint8_t& table, uint16_t& length, uint8_t& speed,
                    uint8_t& depth) const {
    const Instrument* i = Find(n, true);
    if (i == nullptr) return false;
    table = i->lfoTable;
    length = i->lfoLength;
    speed = i->lfoSpeed;
    depth = i->lfoDepth;
    return true;
}

bool Module::GetEG(uint16_t n, uint8_t& table, uint16_t& length, uint8_t& speed) const {
    const Instrument* i = Find(n, true);
    if (i == nullptr) return false;
    table = i->egTable;
    length = i->egLength;
    speed = i->egSpeed;
    return true;
}

bool Module::GetFX(uint16_t n, uint8_t& waveTable, uint8_t& speed) const {
    const Instrument* i = Find(n, true);
    if (i == nullptr) return false;
    // The FX accessor reports the waveform's table number as the morph base, together with
    // fxSpeed.
    waveTable = i->waveTable;
    speed = i->fxSpeed;
    return true;
}

bool Module::GetMOD(uint16_t n, uint8_t& table, uint16_t& length, uint8_t& speed) const {
    const Instrument* i = Find(n, true);
    if (i == nullptr) return false;
    table = i->modTable;
    length = i->modLength;
    speed = i->modSpeed;
    return true;
}

// Offsets rather than pointer comparisons: the waveform pointer of a synth record
// may name a table beyond the end of the file.
uint8_t Module::SynthByte(uint32_t index) const {
    // Before a successful Parse there is no table area. 128 is the unsigned zero that FlipSign
    // produces.
    if (synthTables == nullptr) return 128;
    // The sum is widened to 64 bits so a huge index cannot wrap back into the file. For example,
    // index 0xFFFFFFF0 stays beyond byteCount and yields 128.
    uint64_t offset = uint64_t(synthTables - buffer) + index;
    return offset < byteCount ? buffer[offset] : 128;
}

uint32_t Module::BytesFrom(const uint8_t* p) const {
    uintptr_t at = reinterpret_cast<uintptr_t>(p);
    uintptr_t begin = reinterpret_cast<uintptr_t>(buffer);
    // Addresses are compared as integers, so any pointer can be tested, even one before the
    // buffer. A pointer exactly at buffer + byteCount counts as outside and gives 0.
    if (p == nullptr || at < begin || at - begin >= byteCount) return 0;
    // Example: a pointer 100 bytes in, with byteCount 1000, gives 900.
    return byteCount - uint32_t(at - begin);
}
