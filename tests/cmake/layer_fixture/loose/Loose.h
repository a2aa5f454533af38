/*
 * Holds one compile-time constant and depends on no other header.
 */
#pragma once

constexpr int kLoose = 3;
