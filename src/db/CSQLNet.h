#pragma once
#include <string>

class CSQLNet {
public:
    // Path of the tnsnames.ora the active driver's client reads; empty when there is none.
    static std::string GetTnsNamesFile(void* reserved = nullptr);
};
