#pragma once

class AudioOutput;

// For tests only: the playback takes its sound device from `factory` instead of
// the system's, so a test can drive the audio thread with a device of its own.
// The factory returns an open, not yet configured device (owned by the playback
// from then on), or null when none is available. Null restores the system's.
using AudioOutputFactory = AudioOutput* (*)();
void SetAudioOutputFactory(AudioOutputFactory factory);
