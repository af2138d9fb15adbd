// The renderer's shader sources, written in the common subset of GLSL 3.30 core and 3.00 es.
#include "engine/render/detail/GlShaders.h"

namespace engine::shaders {

// These strings are used in pairs, a vertex source and the fragment source after it, and the out
// names of the first must match the in names of the second. Here uUseVertexColor blends between
// white and aColor: at 0 the result is uColor alone, at 1 it is uColor times aColor.
const char* const meshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uWorld;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform float uUseVertexColor;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 world = uWorld * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = uColor * mix(vec4(1.0), aColor, uUseVertexColor);
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Back faces flip the normal, so both sides of a surface are lit. With uSoft.x at 0.2, ambient is
// 1.2 times as strong on a face pointing up and 0.8 times on one pointing down. The rim falls off
// with the cube: at facing 0.5 it is 0.125 of uSoft.y.
const char* const meshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform float uLit;
uniform vec3 uToLight[2];   // unit vectors towards each light
uniform vec3 uLightColor[2]; // colour × intensity; black for an unused light
uniform vec3 uAmbient;
uniform vec4 uEye;           // eye position (w = 1) or forward direction (w = 0)
uniform vec2 uSoft;          // hemisphere, rim
out vec4 fragColor;
void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    if (uLit > 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 light = uAmbient * (1.0 + uSoft.x * n.y);
        for (int i = 0; i < 2; ++i) light += uLightColor[i] * max(dot(n, uToLight[i]), 0.0);
        vec3 toEye = uEye.w > 0.5 ? normalize(uEye.xyz - vWorldPosition) : -uEye.xyz;
        float facing = clamp(dot(n, toEye), 0.0, 1.0);
        float rim = uSoft.y * (1.0 - facing) * (1.0 - facing) * (1.0 - facing);
        base.rgb = base.rgb * light + rim * light;
    }
    fragColor = base;
}
)";

// On an 800 pixel wide screen x = 0, 400 and 800 become -1, 0 and 1. The y term is subtracted
// because pixels count downwards while clip space points up.
const char* const quadVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

const char* const quadFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// The offset is added before the projection, so a perspective projection still shrinks distant
// squares.
const char* const billboardVertex = R"(
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec2 aOffset;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    // The corner is offset in eye space, so the square always faces the camera.
    vec4 eye = uView * vec4(aCenter, 1.0);
    eye.xy += aOffset;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * eye;
}
)";

const char* const billboardFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// vHeight is 0 at the bottom edge and 1 at the top; it reaches 2 at the third vertex, which lies
// off screen.
const char* const backgroundVertex = R"(
out float vHeight;
void main() {
    // Vertices 0, 1, 2 -> (-1, -1), (3, -1), (-1, 3): one triangle covering the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The noise depends on the pixel position alone, so the pattern stands still between frames. Alpha
// gets none.
const char* const backgroundFragment = R"(
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
    // Half a step of noise hides the bands an 8-bit gradient shows over a tall screen.
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    vec4 c = mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0));
    fragColor = vec4(c.rgb + (noise - 0.5) / 255.0, c.a);
}
)";

} // namespace engine::shaders
