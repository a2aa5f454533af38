#pragma once
// Private to engine/render/gl: the OpenGL 3.3 core entry points. Linux's libGL (GLVND) exports
// every core function, so they are called directly rather than loaded one by one.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
