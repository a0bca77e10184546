#pragma once
// The byte substitution in which definition files and stored passwords are kept.
// Bytes 32..255 are swapped through ScrambleTable; 0..31 pass unchanged, so lines stay lines.
#include <cstddef>
#include <cstdio>

namespace tamrel {

struct ScramblePair {
    int plain;
    int scrambled;
};
extern const ScramblePair ScrambleTable[224];

int ScrambleChar(int c);
int UnscrambleChar(int c);
// 1 when done, 0 when src or dst is null; src and dst may be the same buffer.
int ScrambleBuffer(const char* src, char* dst, int len);
int UnscrambleBuffer(const char* src, char* dst, int len);

// The table walked pair by pair, as the lookups are defined; kept for tests and benchmarks.
int ScrambleCharByPairWalk(int c);
int UnscrambleCharByPairWalk(int c);

} // namespace tamrel
