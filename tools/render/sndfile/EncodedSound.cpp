/*
 * Encodes 16-bit stereo frames to FLAC or Ogg Vorbis with libsndfile, routing its virtual I/O
 * through a Sink onto an OutputFile. The Sink tracks position and length for libsndfile's seeks,
 * plus a flag for failed writes that the callbacks cannot explain. Calls run Start, then Write,
 * then Finish; the destructor closes an encoder that Finish never reached.
 */
#include "tools/render/EncodedSound.h"

#include <sndfile.h>

#include <algorithm>

namespace {

constexpr int kChannels = 2;
// Vorbis quality 0..1: 0.5 is about 160 kbit/s at 44.1 kHz, transparent for the
// mixer's 8-bit samples.
constexpr double kVorbisQuality = 0.5;

EncodedSound::Sink& SinkOf(void* user) { return *static_cast<EncodedSound::Sink*>(user); }

sf_count_t Length(void* user) { return SinkOf(user).length; }

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    EncodedSound::Sink& sink = SinkOf(user);
    // SEEK_SET counts from 0. A target before the start, or one the output cannot reach, returns
    // -1 and leaves the position where it was.
    const sf_count_t from = whence == SEEK_CUR ? sink.position : whence == SEEK_END ? sink.length : 0;
    if (from + offset < 0 || !sink.out->Seek(from + offset)) return -1;
    sink.position = from + offset;
    return sink.position;
}

// The encoders only write; nothing is ever read back.
sf_count_t Read(void*, sf_count_t, void*) { return 0; }

sf_count_t Write(const void* bytes, sf_count_t count, void* user) {
    EncodedSound::Sink& sink = SinkOf(user);
    // A failed write returns 0 to libsndfile and sets `failed`, which Write and Finish both check.
    if (!sink.out->Write(bytes, size_t(count))) {
        sink.failed = true;
        return 0;
    }
    sink.position += count;
    sink.length = std::max(sink.length, sink.position);
    return count;
}

sf_count_t Tell(void* user) { return SinkOf(user).position; }

SF_VIRTUAL_IO kThroughOutputFile = {Length, Seek, Read, Write, Tell};

}  // namespace

EncodedSound::~EncodedSound() {
    if (file != nullptr) sf_close(static_cast<SNDFILE*>(file));
}

bool EncodedSound::Start(OutputFile& out, Codec codec, int rate, std::string& why) {
    // The sink is reset before the open, because the callbacks get its address as user data for as
    // long as the encoder lives.
    sink = Sink{&out};
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = kChannels;
    info.format = codec == Codec::Flac ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16 : SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* opened = sf_open_virtual(&kThroughOutputFile, SFM_WRITE, &info, &sink);
    if (opened == nullptr) {
        why = sf_strerror(nullptr);
        return false;
    }
    if (codec == Codec::Vorbis) {
        double quality = kVorbisQuality;
        sf_command(opened, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    file = opened;
    return true;
}

bool EncodedSound::Write(const int16_t* frames, size_t count) {
    SNDFILE* encoder = static_cast<SNDFILE*>(file);
    if (encoder == nullptr || sink.failed) return false;
    // `failed` is checked again after writing, since a callback failure need not show in the frame
    // count.
    return sf_writef_short(encoder, frames, sf_count_t(count)) == sf_count_t(count) && !sink.failed;
}

bool EncodedSound::Finish(std::string& why) {
    SNDFILE* encoder = static_cast<SNDFILE*>(file);
    file = nullptr;
    if (encoder == nullptr) {
        why = "nothing was encoded";
        return false;
    }
    // After a failed write the encoder's own complaint says less than the output's.
    const int closed = sf_close(encoder);
    if (closed == 0 || sink.failed) return true;
    why = sf_error_number(closed);
    return false;
}
