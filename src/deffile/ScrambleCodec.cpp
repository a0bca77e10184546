#include "deffile/ScrambleCodec.h"

#include <array>
#include <cstring>

namespace tamrel {

// A one-to-one pairing of 32..255 with itself without a fixed point. Changing it
// makes every shipped definition file and every stored password unreadable.
const ScramblePair ScrambleTable[224] = {
    {32, 143},  {33, 127},  {34, 69},   {35, 200},  {36, 65},   {37, 185},  {38, 112},  {39, 81},   {40, 59},
    {41, 142},  {42, 101},  {43, 102},  {44, 231},  {45, 243},  {46, 163},  {47, 174},  {48, 216},  {49, 253},
    {50, 219},  {51, 168},  {52, 99},   {53, 208},  {54, 224},  {55, 100},  {56, 89},   {57, 48},   {58, 137},
    {59, 138},  {60, 159},  {61, 182},  {62, 229},  {63, 55},   {64, 192},  {65, 91},   {66, 150},  {67, 153},
    {68, 236},  {69, 146},  {70, 33},   {71, 242},  {72, 67},   {73, 244},  {74, 124},  {75, 209},  {76, 222},
    {77, 53},   {78, 66},   {79, 218},  {80, 36},   {81, 126},  {82, 44},   {83, 175},  {84, 252},  {85, 34},
    {86, 248},  {87, 125},  {88, 238},  {89, 76},   {90, 79},   {91, 75},   {92, 207},  {93, 121},  {94, 228},
    {95, 235},  {96, 129},  {97, 154},  {98, 232},  {99, 113},  {100, 130}, {101, 58},  {102, 109}, {103, 70},
    {104, 37},  {105, 217}, {106, 166}, {107, 72},  {108, 212}, {109, 111}, {110, 50},  {111, 105}, {112, 195},
    {113, 193}, {114, 249}, {115, 86},  {116, 87},  {117, 95},  {118, 171}, {119, 196}, {120, 57},  {121, 83},
    {122, 190}, {123, 133}, {124, 80},  {125, 40},  {126, 203}, {127, 148}, {128, 245}, {129, 237}, {130, 179},
    {131, 214}, {132, 94},  {133, 88},  {134, 68},  {135, 47},  {136, 223}, {137, 128}, {138, 52},  {139, 230},
    {140, 60},  {141, 90},  {142, 136}, {143, 162}, {144, 213}, {145, 178}, {146, 46},  {147, 197}, {148, 54},
    {149, 77},  {150, 188}, {151, 92},  {152, 250}, {153, 184}, {154, 41},  {155, 108}, {156, 187}, {157, 93},
    {158, 135}, {159, 165}, {160, 61},  {161, 177}, {162, 71},  {163, 63},  {164, 202}, {165, 239}, {166, 186},
    {167, 241}, {168, 51},  {169, 191}, {170, 199}, {171, 157}, {172, 140}, {173, 39},  {174, 106}, {175, 98},
    {176, 139}, {177, 104}, {178, 183}, {179, 38},  {180, 110}, {181, 167}, {182, 251}, {183, 156}, {184, 35},
    {185, 64},  {186, 226}, {187, 198}, {188, 120}, {189, 211}, {190, 233}, {191, 145}, {192, 73},  {193, 32},
    {194, 78},  {195, 45},  {196, 255}, {197, 117}, {198, 49},  {199, 158}, {200, 215}, {201, 141}, {202, 107},
    {203, 189}, {204, 114}, {205, 96},  {206, 176}, {207, 115}, {208, 246}, {209, 220}, {210, 170}, {211, 169},
    {212, 118}, {213, 164}, {214, 225}, {215, 149}, {216, 42},  {217, 74},  {218, 151}, {219, 103}, {220, 221},
    {221, 240}, {222, 205}, {223, 43},  {224, 161}, {225, 122}, {226, 234}, {227, 82},  {228, 247}, {229, 172},
    {230, 173}, {231, 62},  {232, 123}, {233, 116}, {234, 210}, {235, 119}, {236, 84},  {237, 194}, {238, 85},
    {239, 144}, {240, 201}, {241, 254}, {242, 180}, {243, 134}, {244, 152}, {245, 97},  {246, 227}, {247, 147},
    {248, 204}, {249, 181}, {250, 206}, {251, 155}, {252, 56},  {253, 160}, {254, 131}, {255, 132},
};

namespace {

using ByteMap = std::array<unsigned char, 256>;

ByteMap BuildMap(bool forward) {
    ByteMap map{};
    for (int i = 0; i < 256; ++i)
        map[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
    for (const auto& pair : ScrambleTable) {
        int from = forward ? pair.plain : pair.scrambled;
        int to = forward ? pair.scrambled : pair.plain;
        map[static_cast<size_t>(from)] = static_cast<unsigned char>(to);
    }
    return map;
}

const ByteMap& ForwardMap() {
    static const ByteMap map = BuildMap(true);
    return map;
}

const ByteMap& BackwardMap() {
    static const ByteMap map = BuildMap(false);
    return map;
}

int MapBuffer(const ByteMap& map, const char* src, char* dst, int len) {
    if (!src || !dst)
        return 0;
    const auto* in = reinterpret_cast<const unsigned char*>(src);
    auto* out = reinterpret_cast<unsigned char*>(dst);
    const unsigned char* table = map.data();
    int i = 0;
    // Eight bytes per step, all read before any is written, so src == dst stays correct.
    for (; i + 8 <= len; i += 8) {
        unsigned char b[8];
        for (int k = 0; k < 8; ++k)
            b[k] = table[in[i + k]];
        std::memcpy(out + i, b, 8);
    }
    for (; i < len; ++i)
        out[i] = table[in[i]];
    return 1;
}

} // namespace

int ScrambleCharByPairWalk(int c) {
    if (c < 32 || c > 255)
        return c;
    for (const auto& pair : ScrambleTable)
        if (pair.plain == c)
            return pair.scrambled;
    return c;
}

int UnscrambleCharByPairWalk(int c) {
    if (c < 32 || c > 255)
        return c;
    for (const auto& pair : ScrambleTable)
        if (pair.scrambled == c)
            return pair.plain;
    return c;
}

int ScrambleChar(int c) {
    return (c < 0 || c > 255) ? c : ForwardMap()[static_cast<size_t>(c)];
}

int UnscrambleChar(int c) {
    return (c < 0 || c > 255) ? c : BackwardMap()[static_cast<size_t>(c)];
}

int ScrambleBuffer(const char* src, char* dst, int len) {
    return MapBuffer(ForwardMap(), src, dst, len);
}

int UnscrambleBuffer(const char* src, char* dst, int len) {
    return MapBuffer(BackwardMap(), src, dst, len);
}

} // namespace tamrel
