/*
 * Holds the compile-time value that Low() returns to its callers.
 */
#pragma once

constexpr int kIface = 1;
