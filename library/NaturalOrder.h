#pragma once
#include <string>

// True when `a` sorts before `b` as people sort names: letters without regard to
// case, and runs of digits by their value, so "2-x" comes before "10-x"; letters
// outside ASCII as their plain letters, so "Über" comes between "Tor" and "Vase". Names
// equal that way fall back to plain byte order, so the order is total.
bool NaturalLess(const std::string& a, const std::string& b);
