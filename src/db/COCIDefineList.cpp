#include "db/COCIDefineList.h"

std::string COCIDefineList::toString(void*, void*) const {
    return m_value.value_or(std::string());
}
