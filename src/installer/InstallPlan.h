#pragma once
// The statements an installation would send.
