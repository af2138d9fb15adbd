// GLSL sources of the renderer's four programs (no #version line; GlProgram adds it).
#pragma once

namespace engine::shaders {

/// Meshes: world transform, optional vertex colours and texture, two directional lights, ambient with
/// a hemisphere tilt, and a rim term. Attribute locations: 0 position, 1 normal, 2 colour, 3 uv.
extern const char* const meshVertex;
extern const char* const meshFragment;

/// 2D quads in pixels from the top left. Attribute locations: 0 position, 1 uv, 2 colour.
extern const char* const quadVertex;
extern const char* const quadFragment;

/// Camera-facing squares: a centre in world space and a corner offset in eye space. Attribute
/// locations: 0 centre, 1 offset, 2 colour, 3 uv.
extern const char* const billboardVertex;
extern const char* const billboardFragment;

/// A full-screen triangle (no vertex buffer) with a dithered vertical gradient.
extern const char* const backgroundVertex;
extern const char* const backgroundFragment;

} // namespace engine::shaders
