/*
 * Decodes terminal input one byte at a time with a three-state machine. Plain bytes map straight
 * to keys, ESC moves to Escape, and '[' or 'O' after it moves to Sequence. In Sequence, bytes are
 * swallowed until a final byte picks the arrow. The state lives between calls, so a sequence split
 * across reads still decodes.
 */
#include "tools/play/KeyDecoder.h"

namespace {

constexpr uint8_t kEscape = 0x1b;

PlayKey PlainKey(uint8_t byte) {
    switch (byte) {
    case ' ': return PlayKey::Pause;
    case 'n': case 'N': return PlayKey::Next;
    case 'p': case 'P': return PlayKey::Previous;
    case '+': case '=': return PlayKey::Louder;
    case '-': case '_': return PlayKey::Quieter;
    case 'h': case 'H': return PlayKey::HiFi;
    case 'q': case 'Q': return PlayKey::Quit;
    default: return PlayKey::None;
    }
}

// A sequence ends with a byte from '@' to '~'; before it come parameters.
bool EndsSequence(uint8_t byte) { return byte >= '@' && byte <= '~'; }

}  // namespace

PlayKey KeyDecoder::Feed(uint8_t byte) {
    switch (state) {
    case State::Plain:
        if (byte == kEscape) {
            state = State::Escape;
            return PlayKey::None;
        }
        return PlainKey(byte);
    case State::Escape:
        if (byte == '[' || byte == 'O') {
            state = State::Sequence;
            return PlayKey::None;
        }
        if (byte == kEscape) return PlayKey::None;
        // Alt and a key: the key.
        state = State::Plain;
        return PlainKey(byte);
    case State::Sequence:
        // Parameter bytes are swallowed: ctrl-right, ESC [ 1 ; 5 C, still ends on 'C' and seeks
        // forward.
        if (!EndsSequence(byte)) return PlayKey::None;
        state = State::Plain;
        if (byte == 'C') return PlayKey::Forward;
        if (byte == 'D') return PlayKey::Back;
        return PlayKey::None;
    }
    return PlayKey::None;
}
