// Statements recorded instead of sent.
#include "db/StatementRecorder.h"
