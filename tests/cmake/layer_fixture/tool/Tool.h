/*
 * Holds the constant from which main() subtracts 4 for its exit code.
 */
#pragma once

constexpr int kTool = 4;
