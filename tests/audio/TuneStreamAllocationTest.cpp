// After Open the core allocates nothing: not to render, in any form and slice, not
// to seek (forward, back to the start, past the end) and not for its controls. The
// counting operator new of tests/faults sees every allocation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/HiFiMixerAt.h"
#include "audio/TuneStream.h"
#include "tests/audio/StreamReference.h"
#include "tests/faults/LiveAllocations.h"

namespace {

TEST(TuneStreamAllocation, RenderAndSeekAllocateNothing) {
    const std::vector<uint8_t> file = BundledTune("tidal-engine.mod");
    for (const int rate : {TuneStream::kExactRate, HiFiMixer48::kRate, HiFiMixer44::kRate}) {
        std::string why;
        auto stream = TuneStream::Open(file.data(), file.size(), rate, why);
        ASSERT_TRUE(stream) << why;
        std::vector<int16_t> samples(2 * 5000);
        std::vector<float> floats(2 * 5000);
        std::vector<uint8_t> bytes(4 * 5000);
        const uint64_t before = AllocationsMade();
        for (const size_t slice : {1, 441, 882, 960, 5000}) stream->Render(samples.data(), slice);
        stream->Render(floats.data(), 3000);
        stream->RenderLittleEndian(bytes.data(), 4000);
        stream->Seek(200000);             // forward
        stream->Seek(1000);               // back to the start
        stream->Seek(stream->Duration() * 3);  // past the end
        stream->SetRepeats(2);
        stream->Render(samples.data(), 5000);
        stream->Seek(stream->Position() - 10);  // within the block
        stream->SetVolume(20);
        stream->SetSeparation(70);
        stream->Render(samples.data(), 5000);
        uint8_t picture[TuneStream::kScopeBytes];
        stream->ReadScope(2, picture);
        stream->LengthBlocks();
        EXPECT_EQ(AllocationsMade(), before) << rate;
    }
}

}  // namespace
