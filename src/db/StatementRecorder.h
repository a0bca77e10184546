#pragma once
// Statements recorded instead of sent.
