// Small text helpers the loaders share.
#pragma once
#include <string>
#include <vector>

// The bytes of a bundle file (resolved first); "" when it cannot be read.
std::string readWholeFile(const std::string& path);
// Splits at every delimiter; a text ending in the delimiter gives an empty last piece, "" gives one empty piece.
std::vector<std::string> splitString(const std::string& text, char delimiter);
std::string removeCharacter(const std::string& text, char character);
