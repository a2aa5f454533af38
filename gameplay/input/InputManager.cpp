#include "gameplay/input/InputManager.h"
