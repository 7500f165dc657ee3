// The core: a tune rendered in slices of any size is the audio thread's stream, at
// every rate and every sample form; its length, its end with each count of repeats,
// its controls, position and what it tells of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "audio/HiFiMixerAt.h"
#include "audio/TuneStream.h"
#include "tests/audio/StreamReference.h"
#include "tests/support/RandomTune.h"
#include "tests/support/TestTune.h"

namespace {

// Exact rate is the one the stream and the player's own mixer share (22050 in the reference), so
// one stream block is LSoundPlayer::kBlockFrames frames.
constexpr int kExact = TuneStream::kExactRate;
constexpr int kHiFi = HiFiMixer48::kRate;
constexpr int kRates[] = {kExact, kHiFi, HiFiMixer44::kRate};  // every rate a stream opens at

// A refusal is reported as a test failure with its reason, and the null stream is still returned,
// so the caller sees the failure next to its own check.
std::unique_ptr<TuneStream> Open(const std::vector<uint8_t>& file, int rate = kExact) {
    std::string why;
    auto stream = TuneStream::Open(file.data(), file.size(), rate, why);
    EXPECT_TRUE(stream) << why;
    return stream;
}

// The same, playing on for ever, as the audio thread does.
std::unique_ptr<TuneStream> OpenForever(const std::vector<uint8_t>& file, int rate = kExact) {
    auto stream = Open(file, rate);
    // Repeats are set only on a stream that opened, so a refused file gives null here as well.
    if (stream) stream->SetRepeats(TuneStream::kForever);
    return stream;
}

// Renders `frames` frames in slices whose sizes `slice` gives, as little-endian bytes.
template <class Slice>
std::vector<uint8_t> RenderSliced(TuneStream& stream, size_t frames, Slice slice) {
    // Output is 4 bytes a frame: two interleaved 16-bit samples, little-endian, the form of
    // StreamReference::sound.
    std::vector<uint8_t> bytes;
    std::vector<int16_t> buffer;
    while (frames > 0) {
        // Each slice asks for the smaller of what is left and the next size; e.g. 1000 frames at
        // 300 a slice ask 300, 300, 300, then 100.
        const size_t n = std::min(frames, slice());
        buffer.assign(2 * n, 0);
        // Render returns the frames it actually wrote; only those 2 * got samples are kept, so an
        // ended stream yields fewer bytes than asked.
        const size_t got = stream.Render(buffer.data(), n);
        const auto part = LittleEndianBytes(buffer.data(), 2 * got);
        bytes.insert(bytes.end(), part.begin(), part.end());
        // A short slice means the stream has ended; stopping here keeps the result equal to the
        // reference cut at the stream's end.
        if (got < n) break;
        frames -= n;
    }
    return bytes;
}

std::vector<uint8_t> RenderAll(TuneStream& stream, size_t frames, size_t slice = 4096) {
    return RenderSliced(stream, frames, [slice] { return slice; });
}

// A slice of the reference: frames `from` .. `from + count` - 1.
std::vector<uint8_t> Frames(const std::vector<uint8_t>& sound, uint64_t from, uint64_t count) {
    // Both bounds are clamped to the reference's size, so a slice running past it is shortened or
    // empty, as a stream that has ended would render.
    const uint64_t begin = std::min<uint64_t>(sound.size(), 4 * from);
    const uint64_t end = std::min<uint64_t>(sound.size(), 4 * (from + count));
    return std::vector<uint8_t>(sound.begin() + begin, sound.begin() + end);
}

// Each fixed slice size (one frame up to 65536) and a run of random sizes must give, byte for
// byte, the reference the audio thread's loop renders, at every rate.
TEST(TuneStream, SlicesOfAnySizeMakeTheAudioThreadsStreamAtEveryRate) {
    const int blocks = 120;
    std::mt19937 random(7);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    const Case tunes[] = {{"tidal-engine.mod", BundledTune("tidal-engine.mod")}, {"a random tune", RandomTune(random).Build()}};
    for (const Case& tune : tunes) {
        for (const int rate : kRates) {
            const auto reference = RenderReference(tune.file, blocks, rate).sound;
            const size_t frames = reference.size() / 4;
            for (const size_t slice : {size_t(1), size_t(441), size_t(882), size_t(960), size_t(65536)}) {
                auto stream = OpenForever(tune.file, rate);
                EXPECT_EQ(RenderAll(*stream, frames, slice), reference) << tune.name << " at " << rate << ", " << slice;
            }
            auto stream = OpenForever(tune.file, rate);
            // Random slices of 1 to 3000 frames from a seeded generator, so a failure repeats.
            EXPECT_EQ(RenderSliced(*stream, frames, [&] { return size_t(1 + random() % 3000); }), reference)
                << tune.name << " at " << rate << ", random slices";
        }
    }
}

// Float samples are the 16-bit ones / 32768; bytes are them little-endian.
TEST(TuneStream, FloatAndByteSamplesAreTheSixteenBitOnes) {
    const auto file = BundledTune("tidal-engine.mod");
    for (const int rate : kRates) {
        const auto reference = RenderReference(file, 100, rate).sound;
        const size_t frames = reference.size() / 4;
        auto stream = OpenForever(file, rate);
        std::vector<float> floats(2 * frames);
        // Floats are rendered in 333-frame slices; the last slice takes only the frames left.
        for (size_t done = 0; done < frames; done += 333) {
            ASSERT_EQ(stream->Render(floats.data() + 2 * done, std::min<size_t>(333, frames - done)),
                      std::min<size_t>(333, frames - done));
        }
        for (size_t i = 0; i < 2 * frames; ++i) {
            // Sample i is rebuilt from the reference's bytes 2i and 2i + 1; e.g. 0x00, 0x80 give
            // -32768, which must come out as -1.0f.
            ASSERT_EQ(floats[i], float(int16_t(reference[2 * i] | reference[2 * i + 1] << 8)) / 32768) << i;
        }
        stream = OpenForever(file, rate);
        std::vector<uint8_t> bytes(4 * frames);
        // The byte form is rendered in 500-frame slices and must equal the reference bytes
        // exactly.
        for (size_t done = 0; done < frames; done += 500) {
            stream->RenderLittleEndian(bytes.data() + 4 * done, std::min<size_t>(500, frames - done));
        }
        EXPECT_EQ(bytes, reference) << rate;
    }
}

TEST(TuneStream, ScopePicturesAreTheMixersAfterEachBlock) {
    const auto file = BundledTune("tidal-engine.mod");
    const auto reference = RenderReference(file, 150, kExact);
    auto stream = OpenForever(file);
    std::vector<int16_t> block(2 * LSoundPlayer::kBlockFrames);
    // One exact-rate block is rendered at a time, so the scope is read right after the same block
    // the reference read it after.
    for (int k = 0; k < 150; ++k) {
        ASSERT_EQ(stream->Render(block.data(), LSoundPlayer::kBlockFrames), size_t(LSoundPlayer::kBlockFrames));
        for (int v = 0; v < TuneStream::kScopeVoices; ++v) {
            uint8_t picture[TuneStream::kScopeBytes];
            stream->ReadScope(v, picture);
            // The reference holds 128 bytes a block, four 32-byte pictures in voice order, so
            // voice v after block k starts at 128k + 32v.
            ASSERT_TRUE(std::equal(picture, picture + 32, reference.scope.begin() + 128 * k + 32 * v))
                << "block " << k << ", voice " << v;
        }
    }
}

// The length comes from ticks alone: it must be where the audio thread, mixing
// every block, sees the song loop.
TEST(TuneStream, DurationIsWhereTheRenderedSongLoops) {
    std::mt19937 random(20240611);
    // Random tunes from a fixed seed; each must report that it loops.
    for (int n = 0; n < 200; ++n) {
        const auto file = RandomTune(random).Build();
        auto stream = Open(file);
        ASSERT_TRUE(stream->Loops()) << "tune " << n;
        // Exactly DurationBlocks blocks are rendered, so the song must loop in the last of them:
        // loops are counted from 1, so a duration of 96 means the loop is seen on block 96.
        const auto reference = RenderReference(file, stream->DurationBlocks(), kExact);
        ASSERT_FALSE(reference.loops.empty()) << "tune " << n;
        EXPECT_EQ(reference.loops.front(), stream->DurationBlocks()) << "tune " << n;
        EXPECT_EQ(stream->Duration(), uint64_t(stream->DurationBlocks()) * LSoundPlayer::kBlockFrames);
    }
    auto jumpBack = Open(JumpBackTune().Build(), kHiFi);
    EXPECT_EQ(jumpBack->DurationBlocks(), 192);
    // Duration is in frames of the stream's own rate: the same 192 blocks counted in HiFiMixer48's
    // block frames.
    EXPECT_EQ(jumpBack->Duration(), 192u * HiFiMixer48::kBlockFrames);

    auto endless = Open(EndlessTune().Build());
    // A song that never loops still gets a finite pass, the kLongestPass cap.
    EXPECT_FALSE(endless->Loops());
    EXPECT_EQ(endless->DurationBlocks(), TuneStream::kLongestPass);
}

// The stream ends with the block in which the song loops for the repeats + 1-th
// time: passes after the first may be shorter (this tune's are 96 blocks, its first
// 192), so the end is the loop's, not a multiple of the duration.
TEST(TuneStream, RepeatsEndTheStreamAtTheMatchingLoop) {
    const auto file = JumpBackTune().Build();
    for (const int rate : kRates) {
        const auto reference = RenderReference(file, 400, rate);
        // 400 blocks cover the first three loops of this tune: 192, then 192 + 96 = 288, then 384.
        ASSERT_GE(reference.loops.size(), 3u);
        for (const int repeats : {0, 2}) {
            SCOPED_TRACE("rate " + std::to_string(rate) + ", repeats " + std::to_string(repeats));
            auto stream = Open(file, rate);
            ASSERT_TRUE(stream->SetRepeats(repeats));
            // The end is the block of the (repeats + 1)-th loop: 192 for no repeats, 384 for two.
            const int64_t endBlock = reference.loops[size_t(repeats)];
            const uint64_t end = uint64_t(endBlock) * uint64_t(stream->BlockFrames());
            EXPECT_EQ(stream->LengthBlocks(), endBlock);
            // Asking 1000 frames past the end in 777-frame slices must give exactly the frames up
            // to the end and nothing after it.
            EXPECT_EQ(RenderAll(*stream, end + 1000, 777), Frames(reference.sound, 0, end));
            EXPECT_TRUE(stream->Ended());
            EXPECT_EQ(stream->Position(), end);
            int16_t more[8];
            // Once ended, Render writes nothing.
            EXPECT_EQ(stream->Render(more, 4), 0u);
            if (repeats == 0) {
                EXPECT_EQ(end, stream->Duration());
            }

            // More repeats given at the end play on from there.
            ASSERT_TRUE(stream->SetRepeats(TuneStream::kForever));
            // Raising the repeats at the end clears Ended, and rendering goes on from the frame
            // where it stopped.
            EXPECT_FALSE(stream->Ended());
            EXPECT_EQ(RenderAll(*stream, 2000), Frames(reference.sound, end, 2000));
        }
        auto forever = OpenForever(file, rate);
        // With repeats for ever there is no length, reported as -1 blocks.
        EXPECT_EQ(forever->LengthBlocks(), -1);
        // Five frames past the third loop: the seek must replay the song through three passes to
        // land there.
        const uint64_t past = uint64_t(reference.loops[2]) * uint64_t(forever->BlockFrames()) + 5;
        ASSERT_TRUE(forever->Seek(past));
        EXPECT_EQ(RenderAll(*forever, 1000), Frames(reference.sound, past, 1000));
        EXPECT_FALSE(forever->Ended());
    }
}

// A song that does not loop within 10 minutes ends there, whatever the repeats.
TEST(TuneStream, ASongWithoutALoopEndsAfterTenMinutes) {
    auto stream = Open(EndlessTune().Build());
    // Ten minutes is kLongestPass exact-rate blocks; the one stream is reused for both repeat
    // counts, so the second seek starts from an ended stream.
    const uint64_t cap = uint64_t(TuneStream::kLongestPass) * LSoundPlayer::kBlockFrames;
    for (const int repeats : {0, 2}) {
        ASSERT_TRUE(stream->SetRepeats(repeats));
        EXPECT_EQ(stream->LengthBlocks(), TuneStream::kLongestPass);
        ASSERT_TRUE(stream->Seek(cap - 100));
        std::vector<int16_t> rest(2 * 300);
        // Of 300 frames asked 100 before the cap, only those 100 come, whatever the repeats.
        EXPECT_EQ(stream->Render(rest.data(), 300), 100u) << repeats;
        EXPECT_TRUE(stream->Ended());
    }
}

// Seeks the 200-pair test (TuneStreamSeekTest) does not reach: past the end, with
// the hi-fi mixer skipping the blocks it ran past, then more repeats; back within
// the block rendered last; and beyond an hour.
TEST(TuneStream, SeeksPastTheEndBackWithinABlockAndBeyondAnHour) {
    const auto file = JumpBackTune().Build();
    for (const int rate : kRates) {
        SCOPED_TRACE(rate);
        const auto reference = RenderReference(file, 200, rate).sound;
        auto stream = Open(file, rate);
        const uint64_t end = stream->Duration();
        // With no repeats a seek past the end stops at the end and ends the stream, rather than
        // failing.
        ASSERT_TRUE(stream->Seek(end + 12345));
        EXPECT_EQ(stream->Position(), end);
        EXPECT_TRUE(stream->Ended());
        ASSERT_TRUE(stream->SetRepeats(1));
        // One repeat given after that plays on from the end, matching the reference there.
        EXPECT_EQ(RenderAll(*stream, 2000, 300), Frames(reference, end, 2000));

        // 100 frames back from where rendering stopped.
        const uint64_t at = stream->Position() - 100;
        ASSERT_TRUE(stream->Seek(at));
        EXPECT_EQ(RenderAll(*stream, 50), Frames(reference, at, 50));

        ASSERT_TRUE(stream->SetRepeats(TuneStream::kForever));
        // kSeekLimit blocks is the furthest a seek may reach; one frame beyond it is refused.
        const uint64_t hour = uint64_t(TuneStream::kSeekLimit) * uint64_t(stream->BlockFrames());
        const uint64_t before = stream->Position();
        EXPECT_FALSE(stream->Seek(hour + 1));
        // A refused seek leaves the position, and what renders next, as they were.
        EXPECT_EQ(stream->Position(), before);
        EXPECT_EQ(RenderAll(*stream, 50), Frames(reference, before, 50));

        ASSERT_TRUE(stream->Seek(0));
        EXPECT_EQ(RenderAll(*stream, 3000, 1000), Frames(reference, 0, 3000));
    }
}

// What sounds is the row last read: at speed 6 row r is read by tick 6r + 6, whose
// block is mixed after it, so block 6r + 7 is the first to sound it.
TEST(TuneStream, SongPositionAndRowAreThoseOfTheRowThatSounds) {
    struct Case {
        int blocks;    // rendered
        int position;  // sounding at its last frame
        int row;
    };
    // Row r first sounds in block 6r + 7: row 1 at 13, row 16 (position 1, row 0) at 103; position
    // 1's row 15 is row 31 overall, so it lasts through block 198, and block 199 sounds the jump
    // back to position 1, row 0.
    const Case cases[] = {{0, 0, 0}, {6, 0, 0}, {7, 0, 0}, {12, 0, 0}, {13, 0, 1},
                          {102, 0, 15}, {103, 1, 0}, {198, 1, 15}, {199, 1, 0}};
    for (const int rate : kRates) {
        auto stream = OpenForever(JumpBackTune().Build(), rate);
        for (const Case& c : cases) {  // in the order they come
            // The cases rise, so each renders only the frames from the current position to its
            // block count; zero blocks renders nothing.
            RenderAll(*stream, size_t(c.blocks) * size_t(stream->BlockFrames()) - stream->Position());
            EXPECT_EQ(stream->SongPosition(), c.position) << c.blocks << " blocks at " << rate;
            EXPECT_EQ(stream->SongRow(), c.row) << c.blocks << " blocks at " << rate;
        }
    }
}

TEST(TuneStream, VolumeAndSeparationSoundAsThePlayersControls) {
    const auto file = BundledTune("tidal-engine.mod");
    for (const int rate : kRates) {
        auto stream = OpenForever(file, rate);
        // The defaults, 48 and 100, are those RenderReference uses when given none.
        EXPECT_EQ(stream->Volume(), 48);
        EXPECT_EQ(stream->Separation(), 100);
        EXPECT_EQ(RenderAll(*stream, 40000), Frames(RenderReference(file, 100, rate).sound, 0, 40000));

        stream = OpenForever(file, rate);
        ASSERT_TRUE(stream->SetVolume(64));
        ASSERT_TRUE(stream->SetSeparation(70));
        const auto reference = RenderReference(file, 100, rate, 64, 70).sound;
        EXPECT_EQ(RenderAll(*stream, 40000), Frames(reference, 0, 40000)) << rate;
    }
}

TEST(TuneStream, ControlsRefuseValuesOutsideTheirRanges) {
    auto stream = Open(MakeTestTune());
    // Valid ranges are 0..64 for volume and 0..100 for separation; refused values leave the
    // controls at their defaults, as checked below.
    for (const int volume : {-1, 65}) EXPECT_FALSE(stream->SetVolume(volume)) << volume;
    for (const int percent : {-1, 101}) EXPECT_FALSE(stream->SetSeparation(percent)) << percent;
    EXPECT_FALSE(stream->SetRepeats(-2));
    EXPECT_EQ(stream->Volume(), 48);
    EXPECT_EQ(stream->Separation(), 100);
    EXPECT_EQ(stream->Repeats(), 0);
    for (const int volume : {0, 64}) EXPECT_TRUE(stream->SetVolume(volume)) << volume;
    for (const int percent : {0, 100}) EXPECT_TRUE(stream->SetSeparation(percent)) << percent;
}

TEST(TuneStream, TellsTheLayoutTitleNamesAndCounts) {
    struct Case {
        const char* tag;
        file_layout::Layout layout;
    };
    const Case cases[] = {{"KVXA", file_layout::Layout::Kvxa}, {"V.2", file_layout::Layout::V2}, {"V.3", file_layout::Layout::V3}};
    for (const Case& c : cases) {
        TuneBuilder tune;
        // The title's tab and trailing spaces and its Latin-1 letters test how Title tidies it:
        // the tab becomes a space, the trailing spaces go, and each 0xE9 becomes UTF-8 C3 A9.
        tune.Tag(c.tag).Title("Tidal\tEngine \xe9t\xe9  ").Sample(1, {1, 2}, 0, 0).SampleWords(4, 0, 0, 0, 64);
        // Only the V.2 and V.3 layouts get tables and a synth instrument 2; KVXA gets none, hence
        // its synth count of 0.
        if (std::string(c.tag) != "KVXA") tune.Tables(1).Synth(2, SynthInstrument());
        std::vector<uint8_t> file = tune.Build();
        const char name[] = "bass\x01" "drum";
        // Record 1's name starts at byte 32; its control byte must read as a space.
        std::copy(name, name + sizeof name - 1, file.begin() + 32);  // record 1's name
        auto stream = Open(file);
        EXPECT_EQ(stream->Layout(), c.layout) << c.tag;
        EXPECT_STREQ(stream->Title(), "Tidal Engine \xc3\xa9t\xc3\xa9") << c.tag;
        EXPECT_STREQ(stream->InstrumentName(1), "bass drum") << c.tag;
        EXPECT_STREQ(stream->InstrumentName(4), "") << c.tag;
        // Instruments are numbered 1..15: 0 and 16 give null, not an empty name.
        EXPECT_EQ(stream->InstrumentName(0), nullptr);
        EXPECT_EQ(stream->InstrumentName(16), nullptr);
        EXPECT_EQ(stream->Positions(), 1);
        EXPECT_EQ(stream->SampledInstruments(), 1) << c.tag;  // instrument 4 has no bytes
        EXPECT_EQ(stream->SynthInstruments(), std::string(c.tag) == "KVXA" ? 0 : 1) << c.tag;
        if (std::string(c.tag) != "KVXA") {
            EXPECT_STREQ(stream->InstrumentName(2), "");
        }
    }
}

TEST(TuneStream, RefusesWhatItCannotPlayWithTheReason) {
    std::vector<uint8_t> unknown = MakeTestTune();
    unknown[26] = 'X';
    std::vector<uint8_t> cut = MakeTestTune();
    cut.resize(cut.size() - 1);
    struct Case {
        std::vector<uint8_t> file;
        int rate;
        const char* why;
    };
    const Case cases[] = {
        {{}, kExact, "not a playable module: shorter than the 512 bytes"},
        {unknown, kExact, "not a playable module: unknown layout tag (none of KVXA, V.2, V.3)"},
        {cut, kHiFi, "not a playable module: too short for its sample data"},
        {MakeTestTune(), 11025, "rate 11025 Hz not supported"},
        {MakeTestTune(), 96000, "rate 96000 Hz not supported"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(TuneStream::Open(c.file.data(), c.file.size(), c.rate, why), nullptr) << c.why;
        // rfind from 0 finds the text only at the start, so this checks that the reason begins
        // with it, whatever detail follows.
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
    }
}

TEST(TuneStream, ProbeLooksAtTheLayoutTagAlone) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool tune;
    };
    const std::vector<uint8_t> tagged = TaggedFile("KVXA");
    // The tag sits in bytes 26 onward; KVXA ends at byte 29, so 30 bytes hold it whole and 29 do
    // not.
    const Case cases[] = {
        {TaggedFile("V.3"), true},
        {TaggedFile("V.2"), true},
        {tagged, true},
        {std::vector<uint8_t>(tagged.begin(), tagged.begin() + 30), true},  // the tag's bytes suffice
        {std::vector<uint8_t>(tagged.begin(), tagged.begin() + 29), false},
        {TaggedFile("V.4"), false},
        {{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(TuneStream::Probe(c.bytes.data(), c.bytes.size()), c.tune) << c.bytes.size();
    // A null pointer is refused even with a nonzero size.
    EXPECT_FALSE(TuneStream::Probe(nullptr, 100));
}

}  // namespace
