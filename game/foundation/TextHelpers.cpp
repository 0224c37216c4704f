/*
 * Reads resource files whole and cuts or filters strings, returning each result by value and
 * keeping nothing between calls.
 */
#include "game/foundation/TextHelpers.h"

#include "game/foundation/GameResources.h"

std::string readWholeFile(const std::string& path)
{
    std::string bytes;
    readGameFile(resolveGameResource(path), bytes);
    return bytes;
}

std::vector<std::string> splitString(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t found = text.find(delimiter, start);
        if (found == std::string::npos)
            break;
        // With ',' the text "a,,b" gives "a", "" and "b": neighbouring delimiters keep their empty
        // piece, so later pieces hold their position.
        pieces.push_back(text.substr(start, found - start));
        start = found + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string removeCharacter(const std::string& text, char character)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != character)
            out += c;
    }
    return out;
}
