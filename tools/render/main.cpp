// quadwave-render: plays a tune file as the player's audio thread does and writes
// what it mixed: a WAV, FLAC or Ogg Vorbis file, the bare blocks, or the scope
// pictures of every block.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "audio/TuneStream.h"
#include "library/Printable.h"
#include "library/StandardStreams.h"
#include "library/WholeFile.h"
#include "tools/InputLimit.h"
#include "tools/OutputFile.h"
#include "tools/render/EncodedSound.h"
#include "tools/render/RenderOptions.h"
#include "tools/render/WavHeader.h"

namespace {

// Exit status for an unreadable tune or a failed output; bad command lines use
// CommandLine::kBadStatus instead.
constexpr int kBadFile = 1;
// 16-bit stereo: two channels of two bytes each.
constexpr int kFrameBytes = 4;
constexpr int kScopeRecordBytes = TuneStream::kScopeVoices * TuneStream::kScopeBytes;

// One line on stderr; `what` is a name as messages show it (OutputFile::Shown).
int Fail(const std::string& what, const std::string& why, int status) {
    std::fprintf(stderr, "quadwave-render: %s: %s\n", what.c_str(), Printable(why).c_str());
    return status;
}

// m:ss.cc of a count of 20 ms blocks.
std::string Duration(int64_t blocks) {
    char text[32];
    // 3000 blocks make a minute, 50 make a second, and each block is two hundredths: 3175 blocks
    // print as 1:03.50.
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", (long long)(blocks / 3000),
                  (long long)(blocks % 3000 / 50), (long long)(blocks % 50 * 2));
    return text;
}

// Without a length the tune plays to the end of its song and its repeats, and says
// how long that is.
int64_t TuneLength(const RenderOptions& options, TuneStream& stream) {
    // Repeats are set first, so the stream goes on to play them and LengthBlocks is asked with
    // them in place.
    stream.SetRepeats(options.repeats);
    const std::string shown = Printable(options.modulePath);
    const char* name = shown.c_str();
    const int64_t pass = stream.DurationBlocks();
    // Without a loop, the single pass is the whole length and the repeats play no part.
    if (!stream.Loops()) {
        std::fprintf(stderr, "%s: no loop within %s (%lld blocks)\n", name, Duration(pass).c_str(),
                     (long long)pass);
        return pass;
    }
    std::fprintf(stderr, "%s: %s (%lld blocks) until it loops\n", name, Duration(pass).c_str(), (long long)pass);
    if (options.repeats == 0) return pass;
    const int64_t blocks = stream.LengthBlocks();
    std::fprintf(stderr, "%s: %s (%lld blocks) until it has looped %d times\n", name, Duration(blocks).c_str(),
                 (long long)blocks, options.repeats + 1);
    return blocks;
}

}  // namespace

int main(int argc, char** argv) {
    OpenMissingStandardStreams();
    RenderOptions options;
    std::string why;
    switch (ParseRenderOptions(argc, argv, options, why)) {
        case CommandLine::Outcome::Help:
            return RenderCommandLine().Answer(RenderCommandLine().Help());
        case CommandLine::Outcome::Bad:
            std::fputs(RenderCommandLine().Mistake(why).c_str(), stderr);
            return CommandLine::kBadStatus;
        case CommandLine::Outcome::Run:
            break;
    }
    const std::string outputPath = options.output.empty() ? DefaultOutputPath(options) : options.output;
    const std::string module = Printable(options.modulePath);
    const std::string output = OutputFile::Shown(outputPath);
    // This is refused before anything is read or created, so the tune is never truncated by its
    // own render.
    if (OutputFile::Overwrites(outputPath, {options.modulePath}) != nullptr) {
        return Fail(output, "is the module itself; name another output with -o", CommandLine::kBadStatus);
    }

    std::vector<uint8_t> file;
    struct stat opened;
    // `opened` records the file actually read, for out.Protect below.
    if (!ReadWholeFile(options.modulePath, kMaxInputBytes, file, why, &opened)) return Fail(module, why, kBadFile);
    const std::unique_ptr<TuneStream> stream = TuneStream::Open(file.data(), file.size(), options.rate, why);
    if (!stream) return Fail(module, why, kBadFile);
    stream->SetVolume(options.volume);
    stream->SetSeparation(options.separation);
    int64_t blocks = options.blocks;
    if (blocks >= 0) {
        // A given length is rendered whole: with endless repeats, the song's end never cuts it
        // short.
        stream->SetRepeats(TuneStream::kForever);
    } else {
        blocks = TuneLength(options, *stream);
    }
    const bool wav = options.format == RenderFormat::Wav;
    const bool encoded = options.format == RenderFormat::Flac || options.format == RenderFormat::Ogg;
    // Only WAV has a limit, since its header holds the data size in 32 bits; raw, scope and
    // encoded output run to any length.
    if (wav && blocks > RenderOptions::MaxBlocks(options.rate)) {
        return Fail(module, "too long for a WAV file (" + std::to_string(blocks) + " blocks); try --raw",
                    kBadFile);
    }

    // The output's name is looked at again just before it is replaced: a link may
    // have been re-pointed at the module since the check above.
    OutputFile out;
    out.Protect(opened);
    if (!out.Open(outputPath, why)) return Fail(output, "cannot write: " + why, kBadFile);
    // Frames per block follow the rate: at 22050, a 20 ms block is 441 frames, or 1764 bytes.
    const size_t frames = size_t(stream->BlockFrames());
    if (wav) {
        // After the MaxBlocks check the size fits in uint32: for example, 3000 blocks at 22050
        // give 5292000 data bytes.
        const auto header = WavHeader(uint32_t(uint64_t(blocks) * frames * kFrameBytes), uint32_t(options.rate));
        out.Write(header.data(), header.size());
    }
    EncodedSound encoder;
    const auto codec = options.format == RenderFormat::Flac ? EncodedSound::Codec::Flac : EncodedSound::Codec::Vorbis;
    // The encoder writes into `out` through its callbacks, so it starts only after `out` is open.
    if (encoded && !encoder.Start(out, codec, options.rate, why)) return Fail(output, "cannot write: " + why, kBadFile);
    std::vector<uint8_t> sound(frames * kFrameBytes);
    // Samples are needed only by the encoders; WAV, raw and scope output use the byte buffer.
    std::vector<int16_t> samples(encoded ? frames * 2 : 0);
    uint8_t scope[kScopeRecordBytes];
    for (int64_t block = 0; block < blocks; ++block) {
        bool written;
        if (encoded) {
            stream->Render(samples.data(), frames);
            written = encoder.Write(samples.data(), frames);
        } else if (options.format == RenderFormat::Scope) {
            // The scope path still mixes the block, because the pictures come from that mix and
            // the song must move on.
            stream->RenderLittleEndian(sound.data(), frames);
            for (int v = 0; v < TuneStream::kScopeVoices; ++v) stream->ReadScope(v, scope + v * TuneStream::kScopeBytes);
            written = out.Write(scope, sizeof scope);
        } else {
            stream->RenderLittleEndian(sound.data(), frames);
            written = out.Write(sound.data(), sound.size());
        }
        // Rendering stops at the first failed write, so no more blocks are mixed for an output
        // that cannot take them.
        if (!written) break;
    }
    // The encoder is finished first: closing it writes its last data through `out`, which must
    // still be open.
    if (encoded && !encoder.Finish(why)) return Fail(output, "cannot write: " + why, kBadFile);
    if (!out.Finish(why)) return Fail(output, "cannot write: " + why, kBadFile);
    return 0;
}
