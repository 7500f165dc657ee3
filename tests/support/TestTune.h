#pragma once
#include <cstdint>
#include <vector>

// A small playable "V.3" tune: header and 15 records (512 bytes), one position
// (16 bytes) naming track 1 for all four voices with different note transposes, one
// 48-byte track with a note every four rows, and the 64-byte looping sawtooth of
// instrument 1. 640 bytes in all.
std::vector<uint8_t> MakeTestTune();

// What a folder scan takes for a tune but the player refuses (its song is empty):
// 512 zero bytes with the layout tag `tag` ("V.3", "KVXA", ...) at byte 26.
std::vector<uint8_t> TaggedFile(const char* tag = "V.3");
