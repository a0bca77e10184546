#pragma once
// The connect-and-run workflow of every front end (the wizard, the list window's batch run
// and the command line): what is theirs is only how a connection in progress is shown and
// which message a failure gets. The steps are members of CCatalogInstaller.
#include "common/MessageService.h"

#include <functional>
#include <string>

namespace tamrel {

// The account a DBA session is opened with. The password is wiped by WipeAccount.
struct DbaAccount {
    std::string user;
    std::string password;
    std::string service;
    int authMode = 0; // as stored: 1 SYSDBA, anything else an ordinary connection
};
void WipeAccount(DbaAccount& account);

struct ConfigEntry;
// The account a list entry logs on with, its password taken where the entry keeps it
// (scrambled in the list, the desktop keyring, none for an external logon). False with
// `error` naming the entry when the keyring cannot give it.
bool StoredAccount(const ConfigEntry& entry, DbaAccount& account, std::string& error);

// How a front end shows a connection being made and reports that it failed.
struct ConnectFeedback {
    int failureTextId = 0; // the text before "\n\n" and the error
    MsgIcon failureIcon = MsgIcon::None;
    std::function<void()> connecting;          // before the connection is tried
    std::function<void(bool opened)> finished; // after it, whether or not a session opened
    // Off for commands that only look (info): the root of a container database is shown
    // rather than refused.
    bool refuseContainerRoot = true;
};
// The batch run's form: "Connecting ......", then "Connected" and an empty line in the log;
// "Cannot connect to DBMS" without an icon. `log` receives the lines.
ConnectFeedback BatchConnectFeedback(const std::function<void(const std::string&)>& log);
// The interactive form (wizard, install): "Connection failure." with the stop icon.
ConnectFeedback InteractiveConnectFeedback(std::function<void()> connecting, std::function<void(bool)> finished);

// True for the errors after which a session is gone for good: killed, not logged on,
// end-of-file on the channel, lost contact, timed out, idle time exceeded.
bool IsDeadSessionCode(int oraCode);

} // namespace tamrel
