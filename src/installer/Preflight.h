#pragma once
// What would stop an installation.
