#pragma once
// The operating system's text for a failed system call, shown through the message
// service (information icon, OK button; the front end adds the program's title).
namespace tamrel {

// Shows the text for the current errno (read before anything else can change it).
void ShowLastSystemError();
// Shows the text for `errorCode` (an errno value).
void ShowSystemError(int errorCode);

} // namespace tamrel
