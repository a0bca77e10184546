#pragma once
// Bind lists for COCISession::execute; the program always passes null.
class CVarBindList {};
