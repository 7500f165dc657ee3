#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Reads the whole file at `path` into `bytes`. False, with `why` set to the system's
// reason, when it cannot be read or is far larger than any tune.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& why);
