#pragma once

#include <span>
#include <string>

namespace tandem {

class Random;

// One of the 15 colour images 28-42; unknown names give lightblue (33), "random" any of them.
int ColorImage(const std::string& name, Random& random);

// True for the 15 colour names and "random" (exact case); other names draw lightblue.
bool IsColourName(const std::string& name);

// The 15 colour names in the order of their images (without "random").
std::span<const char* const> ColourNames();

}  // namespace tandem
