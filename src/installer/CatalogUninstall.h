#pragma once
// Removal of the catalog from one database.
