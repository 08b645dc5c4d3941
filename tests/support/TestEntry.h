#pragma once

// Include just before QTEST_MAIN (or its GUILESS/APPLESS forms), after every other header.
//
// The test classes of a folder share one executable (cmake/GwTesting.cmake). There the build
// names each class's entry function in GW_TEST_ENTRY, and this turns the main() that QTEST_MAIN
// defines into that function; the folder's generated main() calls it by the class's test name.
#ifdef GW_TEST_ENTRY
#define main GW_TEST_ENTRY
#endif
