#pragma once
// The sub-commands of tamrel-config. Each receives the arguments after its name and
// returns the process exit code: 0 success, 1 a failure, 2 usage error, 3 nothing
// could be done.
#include <string>
#include <vector>

namespace tamrel::cli {

using Args = std::vector<std::string>;

int CmdSandbox(const Args& args);   // sandbox init|list|reset|sql|fault|journal|wallet
int CmdList(const Args& args);      // list [--json]
int CmdRemove(const Args& args);    // remove SERVICE... [--yes]
int CmdInstall(const Args& args);   // install --service S ...
int CmdBatch(const Args& args);     // batch [SERVICE...] [--jobs N]
int CmdInfo(const Args& args);      // info --service S ...
int CmdServices(const Args& args);  // services
int CmdCheck(const Args& args);     // check --service S ... | check --all | check SERVICE...
int CmdVerify(const Args& args);    // verify --service S ...
int CmdRepair(const Args& args);    // repair --service S ... | repair --all | repair SERVICE...
int CmdStatus(const Args& args);    // status [SERVICE...] [--jobs N]
int CmdUninstall(const Args& args); // uninstall --service S ...
int CmdPasswd(const Args& args);    // passwd SERVICE [--user U | --external-auth] ...
int CmdSecrets(const Args& args);   // secrets migrate [SERVICE...]
int CmdDoctor(const Args& args);    // doctor [--json]

} // namespace tamrel::cli
