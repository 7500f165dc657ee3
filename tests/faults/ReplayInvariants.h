#pragma once
// The ranges that the replay routine and the mixer keep whatever a tune holds and
// however long it plays: checked after every block by the replay fuzzer and by the
// long-run tests.
#include <cstdint>

#include "audio/LSoundPlayer.h"
#include "module/Module.h"
#include "module/Player.h"

// The first rule that the state of `player` and its mixer breaks, or null when it
// keeps them all. Call it between blocks (after a Tick).
inline const char* BrokenReplayRule(const Module& module, const Player& player) {
    if (uint32_t(player.position) >= module.songLength) return "position outside the song";
    if (uint32_t(player.row) >= uint32_t(Player::kRows)) return "row outside 0..15";
    if (player.jumpTarget < -1 || player.jumpTarget > 255) return "jump target outside -1..255";
    if (player.tick != 0 && (player.tick < 0 || player.tick >= player.speed))
        return "tick count outside 0..speed-1";
    if (player.arpeggioPhase > 2) return "arpeggio phase outside 0..2";
    if (player.vibratoPhase > 7) return "vibrato phase outside 0..7";
    for (int16_t v = 0; v < Player::kVoices; ++v) {
        const SoundVoice* voice = player.mixer.Voice(v);
        if (voice == nullptr) return "mixer voice missing";
        if (voice->volume < 0 || voice->volume > 64) return "voice volume outside 0..64";
        if (!voice->playing) continue;
        // A voice is given its divisor by the note that starts it.
        if (voice->divisor < 1) return "playing voice without a divisor";
        if (voice->loopLength > 2) {
            // A loop reaching past 65535 is never left: the position wraps first.
            const uint32_t loopEnd = uint32_t(voice->loopStart) + voice->loopLength;
            if (loopEnd < 65536 && voice->position >= loopEnd) return "looping voice past its loop";
        } else if (voice->position >= voice->length && voice->position != 0) {
            // A sample of length 0 sounds at position 0 until its first step.
            return "playing voice past its sample";
        }
    }
    return nullptr;
}
