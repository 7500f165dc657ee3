#pragma once
#include <cstdint>

class LSoundPlayer;

// The bytes of a tune file read whole into memory. Owned by the caller of
// LoadTuneFile; the playing Module reads and rewrites them in place, so they must
// stay allocated until StopTune has returned.
struct TuneFile {
    uint8_t* bytes;   // file contents
    uint32_t count;   // byte count
};

// One tune at a time, played on its own audio thread. All are called from the main
// thread.
TuneFile* LoadTuneFile(const char* path);  // null on any failure
void FreeTuneFile(TuneFile* file);         // null is allowed
bool StartTune(TuneFile* file);            // true when the tune plays
void StopTune();                           // harmless when nothing plays
void SetTuneVolume(int volume);            // master volume of the playing tune
LSoundPlayer* CurrentSoundPlayer();        // the playing tune's mixer, or null
