/*
 * Checks that KeyDecoder turns terminal input into PlayKey values: single letters, capitals, both
 * + and both - keys, and the right and left arrow escape sequences, while other bytes and
 * sequences yield nothing.
 */
#include "tools/play/KeyDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The keys that a run of bytes makes, fed one byte at a time, as reads may split them.
std::vector<PlayKey> Keys(const std::string& bytes) {
    KeyDecoder decoder;
    std::vector<PlayKey> keys;
    // Feeding one byte per call splits every sequence across calls. Feed answers PlayKey::None
    // until a byte completes a key, and those Nones are dropped.
    for (const char byte : bytes) {
        const PlayKey key = decoder.Feed(uint8_t(byte));
        if (key != PlayKey::None) keys.push_back(key);
    }
    return keys;
}

TEST(KeyDecoderTest, BytesToKeys) {
    using K = PlayKey;
    using V = std::vector<PlayKey>;
    const struct {
        const char* what;
        std::string bytes;
        V keys;
    } cases[] = {
        {"letters and signs", " nphq+-", V{K::Pause, K::Next, K::Previous, K::HiFi, K::Quit, K::Louder, K::Quieter}},
        {"capitals, and the unshifted + and shifted -", "NPHQ=_", V{K::Next, K::Previous, K::HiFi, K::Quit, K::Louder,
                                                                   K::Quieter}},
        {"the arrows", "\x1b[C\x1b[D", V{K::Forward, K::Back}},
        {"the arrows in application mode", "\x1bOC\x1bOD", V{K::Forward, K::Back}},
        {"up and down are no keys", "\x1b[A\x1b[B", V{}},
        {"a sequence with parameters", "\x1b[1;5C", V{K::Forward}},
        {"a function key's letters are not read", "\x1b[15~n", V{K::Next}},
        {"Alt and a key", "\x1bq", V{K::Quit}},
        {"escapes in a row", "\x1b\x1b[C", V{K::Forward}},
        {"other bytes", "xyz\r\n\t0", V{}},
    };
    for (const auto& c : cases) EXPECT_EQ(Keys(c.bytes), c.keys) << c.what;
}

}  // namespace
