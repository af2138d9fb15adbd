// GL renderer: creation, shaders, and the mesh and texture resources.
#include "engine/render/GlRenderer.h"

#include "engine/render/detail/GlShaders.h"
#include "engine/runtime/Log.h"

#include <SDL2/SDL.h>
#include <cstddef>
#include <string>

namespace engine {
namespace {

// Sets up the GL side of the renderer and owns its meshes and textures. create() loads the GL
// functions and runs init(), which builds the shader programs, stores their uniform locations and
// makes the buffers and vertex arrays that drawing shares. Meshes and textures live in handle
// pools: creation uploads first and inserts afterwards, and erasing hands the record back so that
// its GL names can be deleted. Ids are looked up again at each use, so one the pool doesn't find
// gives a failure value instead of a GL call.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

GLint filterFor(bool smooth) {
    return smooth ? GL_LINEAR : GL_NEAREST;
}

} // namespace

// The context check comes first because SDL can only be relied on to resolve GL functions while a
// context is current. If init() fails, the unique_ptr destroys the half-built renderer, whose
// destructor skips names that are still 0.
std::unique_ptr<GlRenderer> GlRenderer::create() {
    if (!SDL_GL_GetCurrentContext()) {
        Log::error("GlRenderer: no current GL context");
        return nullptr;
    }
    if (const char* missing = gl::load(SDL_GL_GetProcAddress)) {
        Log::error(std::string("GlRenderer: GL function missing: ") + missing);
        return nullptr;
    }
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    if (!renderer->init()) return nullptr;
    return renderer;
}

bool GlRenderer::init() {
    // glGetString can return null, and building a std::string from null is undefined, hence the
    // "?" fallback.
    const auto* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
    const auto* device = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    Log::info(std::string("GL ") + (version ? version : "?") + " on " + (device ? device : "?"));

    if (!m_meshProgram.build("mesh", shaders::meshVertex, shaders::meshFragment) ||
        !m_quadProgram.build("quad", shaders::quadVertex, shaders::quadFragment) ||
        !m_backgroundProgram.build("background", shaders::backgroundVertex, shaders::backgroundFragment) ||
        !m_billboardProgram.build("billboard", shaders::billboardVertex, shaders::billboardFragment))
        return false;

    const GlProgram& mp = m_meshProgram;
    // Positional initialisation: the order here must match the field order of MeshUniforms. They
    // are all GLint, so a swapped pair would compile and feed the wrong uniform.
    m_mesh = {mp.uniform("uViewProjection"),
              mp.uniform("uWorld"),
              mp.uniform("uNormalMatrix"),
              mp.uniform("uColor"),
              mp.uniform("uUseVertexColor"),
              mp.uniform("uTexture"),
              mp.uniform("uLit"),
              mp.uniform("uToLight"),
              mp.uniform("uLightColor"),
              mp.uniform("uAmbient"),
              mp.uniform("uEye"),
              mp.uniform("uSoft")};
    m_quadScreenSize = m_quadProgram.uniform("uScreenSize");
    m_quadTexture = m_quadProgram.uniform("uTexture");
    m_backgroundTop = m_backgroundProgram.uniform("uTop");
    m_backgroundBottom = m_backgroundProgram.uniform("uBottom");
    m_billboardView = m_billboardProgram.uniform("uView");
    m_billboardProjection = m_billboardProgram.uniform("uProjection");
    m_billboardTexture = m_billboardProgram.uniform("uTexture");

    // Sampler uniforms belong to the program and keep their value, so setting them once is enough.
    // glUniform1i writes to the program in use, hence the switch before each. They all read
    // texture unit 0, the unit endFrame makes active.
    gl::UseProgram(m_meshProgram.id());
    gl::Uniform1i(m_mesh.texture, 0);
    gl::UseProgram(m_quadProgram.id());
    gl::Uniform1i(m_quadTexture, 0);
    gl::UseProgram(m_billboardProgram.id());
    gl::Uniform1i(m_billboardTexture, 0);
    gl::UseProgram(0);

    // Pixel rows are tightly packed in both directions, width * 4 bytes each with no padding;
    // readPixels relies on this when it swaps rows.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);

    // textureName returns this single white texel for the null id, so an untextured draw still has
    // something to bind.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    gl::GenTextures(1, &m_whiteTexture);
    gl::BindTexture(GL_TEXTURE_2D, m_whiteTexture);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps. With only level 0 uploaded, the texture would
    // be incomplete without this line.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    gl::GenVertexArrays(1, &m_emptyVao);

    gl::GenVertexArrays(1, &m_quadVao);
    gl::GenBuffers(1, &m_quadVertices);
    gl::GenBuffers(1, &m_quadIndices);
    // The vertex array must be bound before the index buffer, because it records that binding. It
    // doesn't record GL_ARRAY_BUFFER itself; each VertexAttribPointer call captures the buffer
    // bound at that moment.
    gl::BindVertexArray(m_quadVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, m_quadVertices);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndices);
    constexpr GLsizei stride = sizeof(QuadVertex);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(QuadVertex, x)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(QuadVertex, u)));
    gl::EnableVertexAttribArray(2);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    gl::BindVertexArray(0);
    // Prepares 256 * 6 = 1536 indices up front. Later growth refills the same buffer name, so the
    // billboard vertex array that also refers to it needs no update.
    ensureQuadIndices(256);
    initBillboards();

    m_views.reserve(4);
    m_draws.reserve(512);
    m_batches.reserve(32);
    // Room for 1024 billboards at four vertices each; the vector can still grow past that.
    m_billboardVertices.reserve(4 * 1024);
    checkErrors("init");
    // checkErrors sets the flag when it finds an error, so any GL error it reads here makes
    // creation fail.
    return !m_reportedError;
}

// The context must still be current here. The index buffer shared by quads and billboards is
// deleted once, through m_quadIndices.
GlRenderer::~GlRenderer() {
    m_meshes.forEach([this](GlMesh& mesh) { releaseMesh(mesh); });
    m_textures.forEach([](GlTexture& texture) { gl::DeleteTextures(1, &texture.name); });
    if (m_whiteTexture) gl::DeleteTextures(1, &m_whiteTexture);
    if (m_emptyVao) gl::DeleteVertexArrays(1, &m_emptyVao);
    if (m_quadVao) gl::DeleteVertexArrays(1, &m_quadVao);
    if (m_quadVertices) gl::DeleteBuffers(1, &m_quadVertices);
    if (m_quadIndices) gl::DeleteBuffers(1, &m_quadIndices);
    if (m_billboardVao) gl::DeleteVertexArrays(1, &m_billboardVao);
    if (m_billboardBuffer) gl::DeleteBuffers(1, &m_billboardBuffer);
}

// Must run after m_quadIndices has been generated, since the billboard vertex array records that
// name as its index buffer.
void GlRenderer::initBillboards() {
    gl::GenVertexArrays(1, &m_billboardVao);
    gl::GenBuffers(1, &m_billboardBuffer);
    gl::BindVertexArray(m_billboardVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, m_billboardBuffer);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndices);
    constexpr GLsizei stride = sizeof(BillboardVertex);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(BillboardVertex, center)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(BillboardVertex, offset)));
    // Locations 2 and 3 are colour and uv, the reverse of their order in BillboardVertex; offsetof
    // keeps each pointer on its own field.
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<void*>(offsetof(BillboardVertex, color)));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(BillboardVertex, uv)));
    gl::BindVertexArray(0);
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);
}

// --- meshes -----------------------------------------------------------------------------------------

MeshId GlRenderer::createMesh(const MeshData& data) {
    // The loop below reads a normal, and a uv if there are any, for each position without checking
    // sizes, so inconsistent data has to be turned away here.
    if (const std::string problem = data.validate(); !problem.empty()) {
        Log::error("createMesh: " + problem);
        return {};
    }
    const std::size_t n = data.vertexCount();
    std::vector<MeshVertex> vertices(n);
    for (std::size_t i = 0; i < n; ++i)
        vertices[i] = {data.positions[i], data.normals[i], data.uvs.empty() ? Vec2(0) : data.uvs[i]};
    std::vector<Rgba8> colors = data.colors;
    // Missing colours become white. The colour buffer thus always holds one entry per vertex, and
    // updateMeshColors can overwrite it in place.
    if (colors.empty()) colors.assign(n, Rgba8{255, 255, 255, 255});

    GlMesh mesh;
    mesh.vertexCount = static_cast<std::uint32_t>(n);
    mesh.indexCount = static_cast<std::uint32_t>(data.indices.size());
    gl::GenVertexArrays(1, &mesh.vao);
    gl::GenBuffers(1, &mesh.vertexBuffer);
    gl::GenBuffers(1, &mesh.colorBuffer);
    gl::GenBuffers(1, &mesh.indexBuffer);
    gl::BindVertexArray(mesh.vao);

    gl::BindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(MeshVertex)), vertices.data(),
                   GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(MeshVertex);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, uv)));

    // Colours have a buffer of their own so that they can be rewritten without touching the
    // interleaved positions, normals and uvs.
    gl::BindBuffer(GL_ARRAY_BUFFER, mesh.colorBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Rgba8)), colors.data(),
                   GL_DYNAMIC_DRAW);
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Rgba8), nullptr);

    // Bound while the mesh's vertex array is bound, which therefore remembers it; drawMeshes binds
    // only the vertex array before drawing.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                   GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding can't replace the one this mesh recorded.
    gl::BindVertexArray(0);
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);

    const MeshId id = m_meshes.insert(mesh);
    // A null id means the pool took no record, so nothing else would ever delete these GL objects.
    if (!id) {
        Log::error("createMesh: too many meshes");
        releaseMesh(mesh);
    }
    return id;
}

// Replaces all colours at once; a partial span is refused. Recorded draws hold only the mesh id,
// so a change made before endFrame also shows in draws already recorded this frame.
bool GlRenderer::updateMeshColors(MeshId id, std::span<const Rgba8> colors) {
    const GlMesh* mesh = m_meshes.get(id);
    if (!mesh) return false;
    if (colors.size() != mesh->vertexCount) {
        Log::error("updateMeshColors: colour count differs from the vertex count");
        return false;
    }
    gl::BindBuffer(GL_ARRAY_BUFFER, mesh->colorBuffer);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(colors.size_bytes()), colors.data());
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

// erase moves the record out through its second argument, and an unknown id does nothing. Draws
// already recorded with this id are skipped and counted in endFrame.
void GlRenderer::destroyMesh(MeshId id) {
    GlMesh mesh;
    if (m_meshes.erase(id, mesh)) releaseMesh(mesh);
}

std::size_t GlRenderer::meshVertexCount(MeshId id) const {
    const GlMesh* mesh = m_meshes.get(id);
    return mesh ? mesh->vertexCount : 0;
}

// Clearing the record means a second call would only delete name 0, which GL ignores.
void GlRenderer::releaseMesh(GlMesh& mesh) {
    const GLuint buffers[3] = {mesh.vertexBuffer, mesh.colorBuffer, mesh.indexBuffer};
    gl::DeleteBuffers(3, buffers);
    gl::DeleteVertexArrays(1, &mesh.vao);
    mesh = {};
}

// --- textures ---------------------------------------------------------------------------------------

TextureId GlRenderer::createTexture(int width, int height, const std::uint8_t* rgba, bool smooth) {
    // rgba must hold width * height * 4 bytes: a 4 by 2 picture needs 32. Only null and the sizes
    // can be checked here, not the length.
    if (width <= 0 || height <= 0 || !rgba) {
        Log::error("createTexture: empty picture");
        return {};
    }
    GlTexture texture{0, width, height};
    gl::GenTextures(1, &texture.name);
    gl::BindTexture(GL_TEXTURE_2D, texture.name);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filterFor(smooth));
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filterFor(smooth));
    // Clamping keeps linear filtering from blending in texels of the opposite edge at the border.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const TextureId id = m_textures.insert(texture);
    if (!id) {
        Log::error("createTexture: too many textures");
        gl::DeleteTextures(1, &texture.name);
    }
    return id;
}

// An equal size overwrites the texels in place, while a new size respecifies the storage. The GL
// name, filters and wrap modes survive both, so the id stays valid.
bool GlRenderer::updateTexture(TextureId id, int width, int height, const std::uint8_t* rgba) {
    GlTexture* texture = m_textures.get(id);
    if (!texture || width <= 0 || height <= 0 || !rgba) return false;
    gl::BindTexture(GL_TEXTURE_2D, texture->name);
    if (width == texture->width && height == texture->height) {
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    } else {
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        texture->width = width;
        texture->height = height;
    }
    return true;
}

void GlRenderer::destroyTexture(TextureId id) {
    GlTexture texture;
    if (m_textures.erase(id, texture)) gl::DeleteTextures(1, &texture.name);
}

Vec2 GlRenderer::textureSize(TextureId id) const {
    const GlTexture* texture = m_textures.get(id);
    return texture ? Vec2(texture->width, texture->height) : Vec2(0, 0);
}

// Three results: the white texture for the null id, the GL name for a live id, and 0 for an id no
// longer in the pool. The drawing code takes 0 as the sign to skip the draw.
GLuint GlRenderer::textureName(TextureId id) const {
    if (!id) return m_whiteTexture;
    const GlTexture* texture = m_textures.get(id);
    return texture ? texture->name : 0;
}

// GetError is called even after a report, which also clears the flag it reads. m_reportedError is
// never reset, so one error is logged per renderer.
void GlRenderer::checkErrors(const char* where) {
    const GLenum error = gl::GetError();
    if (error == GL_NO_ERROR || m_reportedError) return;
    m_reportedError = true; // once: a broken state would otherwise flood the log every frame
    Log::error(std::string("GL error ") + std::to_string(error) + " in " + where);
}

} // namespace engine
