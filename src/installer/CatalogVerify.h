#pragma once
// The database against the shipped catalog.
