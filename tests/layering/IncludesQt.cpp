// Compiled as layers of the core, which must not see Qt (tests/layering/CMakeLists.txt).
#include <QtCore/QString>

int LayeringCase() {
    return QString("core").size();
}
