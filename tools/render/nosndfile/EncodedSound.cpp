// A build without libsndfile (the console's cross build) encodes nothing.
#include "tools/render/EncodedSound.h"

EncodedSound::~EncodedSound() = default;

bool EncodedSound::Start(OutputFile&, Codec, int, std::string& why) {
    why = "this build writes no FLAC or Ogg Vorbis (it was built without libsndfile)";
    return false;
}

bool EncodedSound::Write(const int16_t*, size_t) { return false; }

bool EncodedSound::Finish(std::string& why) {
    why = "nothing was encoded";
    return false;
}
