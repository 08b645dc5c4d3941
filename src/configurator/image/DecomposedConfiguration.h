#pragma once

#include "ParGenData.h"
#include "TableRows.h"

// A configuration as the editors hold it, recovered from an image: the general parameters and the
// cells of the two tables (COB Request, COB Setting), ready to be written in the editors' formats.
struct DecomposedConfiguration {
    ParGenData parGen;
    TableRows requests;
    TableRows settings;
};
