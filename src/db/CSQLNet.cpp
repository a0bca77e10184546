#include "db/CSQLNet.h"

#include "db/DbDriver.h"

std::string CSQLNet::GetTnsNamesFile(void*) {
    return tamrel::db::ActiveDriver().TnsNamesFile();
}
