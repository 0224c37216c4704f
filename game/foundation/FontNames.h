// Names of the system fonts the game draws with (the host maps them to installed fonts).
#pragma once

inline const char* getBoldFontName() { return "HelveticaNeue-Bold"; }
inline const char* getRegularFontName() { return "HelveticaNeue"; }
inline const char* getHelveticaBoldFontName() { return "HelveticaBold"; }
inline const char* getTypewriterFontName() { return "AmericanTypewriter"; }
inline const char* getTypewriterCondensedFontName() { return "AmericanTypewriter-CondensedBold"; }
inline const char* getArialFontName() { return "Arial"; }
