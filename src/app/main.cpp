// TamrelConfigAdmin: the desktop program.
#include "CConfigAdminApp.h"

int main(int argc, char** argv) {
    CConfigAdminApp app(argc, argv);
    app.InitInstance();
    return app.ExitCode();
}
