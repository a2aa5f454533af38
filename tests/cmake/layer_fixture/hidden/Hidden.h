/*
 * Declares the function that Mid.cpp reaches by including this header directly.
 */
#pragma once

int Hidden();
