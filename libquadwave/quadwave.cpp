// The C API of libquadwave over the core, TuneStream. Every call catches what the
// C++ below could throw, so that no exception reaches a C caller: it becomes a
// status and the handle's error line.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "audio/TuneStream.h"

// The API's names are the library's only exported ones (the rest are hidden).
#pragma GCC visibility push(default)
#include "include/quadwave/quadwave.h"
#pragma GCC visibility pop

// The handle a C caller holds. It owns the stream that does the work, and an error buffer that
// qw_error returns a pointer into, so the text lasts only until a later failure overwrites it.
struct qw_tune {
    // Also sizes the local message buffers in Set and qw_seek, so snprintf there cuts a message to
    // no more than the handle can hold.
    static constexpr size_t kErrorBytes = 160;

    // Never null in a handle from qw_open, which makes a qw_tune only once Open has given a
    // stream. That is why the getters below check only the handle before dereferencing it.
    std::unique_ptr<TuneStream> stream;
    // The last error, one line. Calls that only look at the tune (const) may
    // still say what was wrong with their arguments.
    mutable char error[kErrorBytes] = "";
};

namespace {

// `text` into `to` (`size` bytes), cut to fit and terminated; nothing for no room.
void CopyLine(char* to, size_t size, const char* text) {
    // The size check also keeps size - 1 from wrapping round when size is 0.
    if (to == nullptr || size == 0) return;
    // size - 1 leaves room for the terminator. For example, with size 4, "out of memory" (13
    // bytes) keeps length 3 and becomes "out".
    const size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(to, text, length);
    to[length] = '\0';
}

// Records `why` as the tune's last error and returns `status`.
int Fail(const qw_tune* tune, int status, const char* why) {
    // A null tune has nowhere to keep the text, so the status comes back without one.
    if (tune != nullptr) CopyLine(tune->error, sizeof tune->error, why);
    return status;
}

// Runs `call` on a live tune; an exception becomes QW_EFAILED with its message,
// and `refused` is what a null tune or a throw gives back.
template <class Result, class Call>
Result Guarded(qw_tune* tune, Result refused, Call call) {
    // An exception leaves the try without a result, so control reaches the final return and the
    // caller gets the same value as for a null tune.
    if (tune == nullptr) return refused;
    try {
        return call(*tune->stream);
    } catch (const std::bad_alloc&) {
        Fail(tune, QW_EFAILED, "out of memory");
    } catch (const std::exception& e) {
        Fail(tune, QW_EFAILED, e.what());
    }
    return refused;
}

template <class Sample>
size_t RenderInto(qw_tune* tune, Sample* out, size_t frames) {
    return Guarded(tune, size_t(0), [&](TuneStream& stream) {
        // A null buffer is let through only for a request of zero frames, which Render receives as
        // it is. Any other null buffer gets 0 frames and its own error line.
        if (out != nullptr || frames == 0) return stream.Render(out, frames);
        Fail(tune, QW_EARGUMENT, "no buffer to render into");
        return size_t(0);
    });
}

// Applies a setter that refuses values out of its range.
int Set(qw_tune* tune, bool (TuneStream::*set)(int), int value, const char* what, const char* range) {
    return Guarded(tune, int(QW_EARGUMENT), [&](TuneStream& stream) {
        if ((stream.*set)(value)) return int(QW_OK);
        char why[qw_tune::kErrorBytes];
        // For example, qw_set_volume(t, 70) records "volume 70 is outside 0..64".
        std::snprintf(why, sizeof why, "%s %d is outside %s", what, value, range);
        return Fail(tune, QW_EARGUMENT, why);
    });
}

// The API's number for a file layout.
int LayoutNumber(file_layout::Layout layout) {
    // V3 breaks out to the return after the switch, so every path returns. Any value outside the
    // three cases also maps to QW_LAYOUT_V3.
    switch (layout) {
        case file_layout::Layout::Kvxa:
            return QW_LAYOUT_KVXA;
        case file_layout::Layout::V2:
            return QW_LAYOUT_V2;
        case file_layout::Layout::V3:
            break;
    }
    return QW_LAYOUT_V3;
}

}  // namespace

qw_tune* qw_open(const void* data, size_t size, unsigned rate, char* why, size_t why_size) {
    try {
        std::string reason;
        std::unique_ptr<qw_tune> tune;
        // Null data is refused only when it claims bytes. A null pointer with size 0 goes on to
        // TuneStream::Open like any other input.
        if (data == nullptr && size > 0) {
            reason = "no tune bytes";
        } else if (rate > unsigned(INT32_MAX)) {
            reason = "rate " + std::to_string(rate) + " Hz not supported";
        } else {
            auto stream = TuneStream::Open(static_cast<const uint8_t*>(data), size, int(rate), reason);
            if (stream) {
                tune = std::make_unique<qw_tune>();
                tune->stream = std::move(stream);
            }
        }
        // The caller's why buffer is written only on failure; success leaves it as it was.
        if (!tune) CopyLine(why, why_size, reason.c_str());
        // Ownership passes to the caller until qw_close. On failure the pointer is empty, so this
        // returns nullptr.
        return tune.release();
    } catch (const std::bad_alloc&) {
        CopyLine(why, why_size, "out of memory");
    } catch (const std::exception& e) {
        CopyLine(why, why_size, e.what());
    }
    return nullptr;
}

// Deleting null does nothing. The unique_ptr member frees the stream with the handle.
void qw_close(qw_tune* tune) { delete tune; }

size_t qw_render_s16(qw_tune* tune, int16_t* out, size_t frames) { return RenderInto(tune, out, frames); }

size_t qw_render_f32(qw_tune* tune, float* out, size_t frames) { return RenderInto(tune, out, frames); }

int qw_seek(qw_tune* tune, uint64_t frame) {
    return Guarded(tune, int(QW_EARGUMENT), [&](TuneStream& stream) {
        if (stream.Seek(frame)) return int(QW_OK);
        char why[qw_tune::kErrorBytes];
        std::snprintf(why, sizeof why, "frame %llu is more than an hour in", (unsigned long long)frame);
        return Fail(tune, QW_EARGUMENT, why);
    });
}

uint64_t qw_duration(const qw_tune* tune) { return tune != nullptr ? tune->stream->Duration() : 0; }

uint64_t qw_position(const qw_tune* tune) { return tune != nullptr ? tune->stream->Position() : 0; }

uint64_t qw_length(const qw_tune* tune) {
    if (tune == nullptr) return UINT64_MAX;
    const int64_t blocks = tune->stream->LengthBlocks();
    // A negative block count stands for playing for ever. Otherwise the count is scaled by the
    // block size: at 48000 Hz, 100 blocks of 960 frames give 96000 frames.
    return blocks < 0 ? UINT64_MAX : uint64_t(blocks) * uint64_t(tune->stream->BlockFrames());
}

int qw_set_repeats(qw_tune* tune, int repeats) {
    return Set(tune, &TuneStream::SetRepeats, repeats, "repeats", "-1 (for ever) and up");
}

int qw_set_volume(qw_tune* tune, int volume) { return Set(tune, &TuneStream::SetVolume, volume, "volume", "0..64"); }

int qw_set_separation(qw_tune* tune, int percent) {
    return Set(tune, &TuneStream::SetSeparation, percent, "separation", "0..100");
}

int qw_probe(const void* data, size_t size) {
    return TuneStream::Probe(static_cast<const uint8_t*>(data), size) ? 1 : 0;
}

const char* qw_version(void) { return QW_VERSION; }

const char* qw_error(const qw_tune* tune) { return tune != nullptr ? tune->error : "no tune"; }

unsigned qw_rate(const qw_tune* tune) { return tune != nullptr ? unsigned(tune->stream->Rate()) : 0; }

int qw_mode(const qw_tune* tune) {
    // A null tune reports QW_MODE_EXACT, because the && stops before the stream is touched.
    return tune != nullptr && tune->stream->HiFi() ? QW_MODE_HIFI : QW_MODE_EXACT;
}

int qw_ended(const qw_tune* tune) { return tune != nullptr && tune->stream->Ended() ? 1 : 0; }

int qw_loops(const qw_tune* tune) { return tune != nullptr && tune->stream->Loops() ? 1 : 0; }

int qw_repeats(const qw_tune* tune) { return tune != nullptr ? tune->stream->Repeats() : 0; }

int qw_volume(const qw_tune* tune) { return tune != nullptr ? tune->stream->Volume() : 0; }

int qw_separation(const qw_tune* tune) { return tune != nullptr ? tune->stream->Separation() : 0; }

unsigned qw_song_position(const qw_tune* tune) {
    return tune != nullptr ? unsigned(tune->stream->SongPosition()) : 0;
}

unsigned qw_song_row(const qw_tune* tune) { return tune != nullptr ? unsigned(tune->stream->SongRow()) : 0; }

int qw_scope(const qw_tune* tune, unsigned voice, uint8_t picture[32]) {
    // Checked before the others because Fail needs a handle to hold its message; a null tune gets
    // the status alone.
    if (tune == nullptr) return QW_EARGUMENT;
    if (picture == nullptr) return Fail(tune, QW_EARGUMENT, "no picture to fill");
    // Voices 0 .. kScopeVoices - 1 pass, and anything else is refused before the stream is read.
    if (voice >= unsigned(TuneStream::kScopeVoices)) return Fail(tune, QW_EARGUMENT, "no such voice (0..3)");
    tune->stream->ReadScope(int(voice), picture);
    return QW_OK;
}

const char* qw_title(const qw_tune* tune) { return tune != nullptr ? tune->stream->Title() : nullptr; }

const char* qw_instrument_name(const qw_tune* tune, unsigned instrument) {
    // Only numbers above kInstruments are refused here; 0 and 1..kInstruments go on to
    // InstrumentName.
    if (tune == nullptr || instrument > unsigned(TuneStream::kInstruments)) return nullptr;
    return tune->stream->InstrumentName(int(instrument));
}

int qw_layout(const qw_tune* tune) { return tune != nullptr ? LayoutNumber(tune->stream->Layout()) : 0; }

const char* qw_layout_name(int layout) {
    // Each tag's number comes from LayoutNumber, so name and number are read from the same table.
    // The first tag that matches gives the name, and a number matching none gives "".
    for (const file_layout::LayoutTag& tag : file_layout::kLayoutTags) {
        if (LayoutNumber(tag.layout) == layout) return tag.text;
    }
    return "";
}

unsigned qw_positions(const qw_tune* tune) { return tune != nullptr ? unsigned(tune->stream->Positions()) : 0; }

unsigned qw_sampled_instruments(const qw_tune* tune) {
    return tune != nullptr ? unsigned(tune->stream->SampledInstruments()) : 0;
}

unsigned qw_synth_instruments(const qw_tune* tune) {
    return tune != nullptr ? unsigned(tune->stream->SynthInstruments()) : 0;
}
