// Numbers as the store writes them: the shortest text that reads back as the same value, with at
// least one fractional digit ("0.0", "4.0").
#pragma once

#include <string>

// A single with 7 significant digits when those read back as the same single, else 9
// (5.57407141, 6.611108).
std::string FormatSingle(float value);
// The shortest round-trip form of a double.
std::string FormatDouble(double value);
