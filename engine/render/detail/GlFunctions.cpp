// Storage and loader for the GL function table.
#include "engine/render/detail/GlFunctions.h"

namespace engine::gl {

// The shared function list is expanded twice: here into null pointers, then in load() into lookups
// that fill them. load() stops at the first name not found, leaving later pointers unfilled.
#define ENGINE_GL_DEFINE(type, name) type name = nullptr;
ENGINE_GL_FUNCTIONS(ENGINE_GL_DEFINE)
#undef ENGINE_GL_DEFINE

const char* load(void* (*getProc)(const char*)) {
#define ENGINE_GL_LOAD(type, name)                                                                           \
    name = reinterpret_cast<type>(getProc("gl" #name));                                                      \
    if (!(name)) return "gl" #name;
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
    return nullptr;
}

} // namespace engine::gl
