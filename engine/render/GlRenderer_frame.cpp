// GL renderer: recording a frame and drawing it (background, 3D views, 2D batch) and read-back.
#include "engine/render/GlRenderer.h"

#include "engine/runtime/Log.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// Puts the blend mode into GL state. Colour and alpha get separate factors, because the alpha kept
// in the frame should not follow the rule used for colour.
void applyBlend(BlendMode mode) {
    switch (mode) {
    case BlendMode::Opaque:
        gl::Disable(GL_BLEND);
        break;
    case BlendMode::Alpha:
        gl::Enable(GL_BLEND);
        // Colour is weighted by source alpha, but alpha itself is added at full weight so that
        // coverage accumulates: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour
        // factors would give 0.5.
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        gl::Enable(GL_BLEND);
        // Light is added to the colour, while the factors zero and one leave the frame's alpha as
        // it was.
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
}

struct PixelRect {
    GLint x, y;
    GLsizei w, h;
};

/// A view's viewport in whole pixels; a zero size means the whole frame.
PixelRect viewportPixels(const Rect& r, int frameWidth, int frameHeight) {
    // Negative sizes count as unset too, and the rectangle's own x and y are then ignored.
    if (r.width <= 0 || r.height <= 0) return {0, 0, frameWidth, frameHeight};
    // The origin is truncated and the size rounded, with at least one pixel kept: x 10.7 and width
    // 99.5 give 10 and 100, and width 0.3 gives 1.
    return {static_cast<GLint>(r.x), static_cast<GLint>(r.y),
            std::max(1, static_cast<GLsizei>(std::lround(r.width))),
            std::max(1, static_cast<GLsizei>(std::lround(r.height)))};
}

} // namespace

// Discards whatever was recorded before, including a frame that was never ended. The lists are
// only cleared, so their memory can serve the next frame.
void GlRenderer::beginFrame(const FrameDesc& frame) {
    if (m_inFrame) Log::warning("beginFrame: the previous frame was not ended");
    m_frame = frame;
    m_views.clear();
    m_draws.clear();
    m_batches.clear();
    m_billboardVertices.clear();
    m_quads.clear();
    m_stats = {};
    m_inFrame = true;
}

// Opens an empty range at the current end of both lists. With 7 draws recorded the view starts at
// 7, and three more drawMesh calls make it cover 7 to 9. Only the last view grows, so each view's
// draws stay contiguous.
void GlRenderer::beginView(const ViewDesc& view) {
    m_views.push_back({view, static_cast<std::uint32_t>(m_draws.size()), 0,
                       static_cast<std::uint32_t>(m_batches.size()), 0});
    ++m_stats.views;
}

// Records a draw for the latest view, so beginView must come first. The handle is stored rather
// than a pointer to the mesh, and drawMeshes looks it up again because the mesh may be destroyed
// before endFrame.
void GlRenderer::drawMesh(MeshId mesh, const Mat4& world, const Material& material) {
    if (m_views.empty() || !m_meshes.get(mesh)) {
        ++m_stats.skippedDraws;
        return;
    }
    m_draws.push_back({mesh, material, world});
    ++m_views.back().drawCount;
    ++m_stats.meshDraws;
}

// Expands each billboard into four vertices on the CPU and records the whole call as one batch of
// the latest view. An empty span is not counted as skipped, but a stale texture handle or a
// missing view is.
void GlRenderer::drawBillboards(std::span<const Billboard> billboards, const BillboardMaterial& material) {
    if (billboards.empty()) return;
    if (m_views.empty() || (material.texture && !m_textures.get(material.texture))) {
        ++m_stats.skippedDraws;
        return;
    }
    // Four vertices make a quad, so 12 vertices already recorded mean this batch starts at quad 3.
    const auto first = static_cast<std::uint32_t>(m_billboardVertices.size() / 4);
    // Corners in the order of the shared quad indices: top left, top right, bottom right, bottom left.
    static constexpr Vec2 kCorners[4] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    // v grows downward, with 0 at the top corners.
    static constexpr Vec2 kUvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Billboard& b : billboards) {
        // Scale and rotation are folded together, with the angle in radians, counterclockwise. At
        // size 2 and a quarter turn c is 0 and s is 2, so the top left corner (-0.5, 0.5) moves to
        // (-1, -1), the bottom left.
        const float c = std::cos(b.angle) * b.size, s = std::sin(b.angle) * b.size;
        for (int k = 0; k < 4; ++k) {
            const Vec2 o = kCorners[k];
            m_billboardVertices.push_back(
                {b.position, {o.x * c - o.y * s, o.x * s + o.y * c}, kUvs[k], b.color});
        }
    }
    m_batches.push_back({material, first, static_cast<std::uint32_t>(billboards.size())});
    ++m_views.back().batchCount;
    ++m_stats.billboardDraws;
    m_stats.billboards += static_cast<std::uint32_t>(billboards.size());
}

// 2D quads belong to no view: they are drawn after all of them, over the whole frame.
void GlRenderer::submitQuad(const Quad2D& quad) {
    m_quads.add(quad);
    ++m_stats.quads;
}

// Plays back the recording in a fixed order: clear, background, views in the order they were
// begun, then 2D quads on top. Without a matching beginFrame it does nothing.
void GlRenderer::endFrame() {
    if (!m_inFrame) return;
    m_inFrame = false;
    // A frame without area still ends the recording but issues no GL calls, and readPixels then
    // refuses to read.
    m_frameDrawn = m_frame.width > 0 && m_frame.height > 0;
    if (!m_frameDrawn) return;

    gl::Viewport(0, 0, m_frame.width, m_frame.height);
    // glClear obeys the scissor and the write masks, so a setting left over from elsewhere would
    // leave parts of the frame uncleared.
    gl::Disable(GL_SCISSOR_TEST);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthMask(GL_TRUE);
    const Rgba& c = m_frame.clearColor;
    gl::ClearColor(c.r, c.g, c.b, c.a);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gl::ActiveTexture(GL_TEXTURE0);
    // Meshes are wound so that cross(b − a, c − a) points out of the front face in left-handed world
    // numbers; after the Z mirror into GL's eye space such triangles appear clockwise on screen.
    gl::FrontFace(GL_CW);
    // Only chooses which side is culled; drawMeshes switches culling on or off by material.
    gl::CullFace(GL_BACK);

    if (m_frame.gradientBackground) drawBackground();
    // One upload serves all views, whose batches point into it by quad number, so it has to happen
    // before the first view is drawn.
    uploadBillboards();
    for (const ViewRecord& view : m_views)
        drawView(view);
    drawQuads();

    // The index buffer binding is stored in the vertex array. Leaving one bound would let a later
    // index buffer binding change it.
    gl::BindVertexArray(0);
    gl::UseProgram(0);
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_TRUE);
#if !defined(__EMSCRIPTEN__)
    // In a browser, asking for errors waits until the GPU process has run the whole frame (a stall
    // every frame); WebGL reports errors in the page's console by itself.
    checkErrors("endFrame");
#endif
}

// Draws three vertices without any attributes, so their positions must come from the shader
// itself. With the depth test off GL writes no depth either, and the views still find the cleared
// depth.
void GlRenderer::drawBackground() {
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    gl::UseProgram(m_backgroundProgram.id());
    const Rgba& top = m_frame.backgroundTop;
    const Rgba& bottom = m_frame.backgroundBottom;
    gl::Uniform4f(m_backgroundTop, top.r, top.g, top.b, top.a);
    gl::Uniform4f(m_backgroundBottom, bottom.r, bottom.g, bottom.b, bottom.a);
    gl::BindVertexArray(m_emptyVao);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++m_stats.drawCalls;
}

void GlRenderer::drawView(const ViewRecord& view) {
    const ViewDesc& desc = view.desc;
    const PixelRect vp = viewportPixels(desc.viewport, m_frame.width, m_frame.height);
    gl::Viewport(vp.x, vp.y, vp.w, vp.h);
    // Fresh depth lets this view draw over earlier ones whatever their distance. Without the
    // clear, it is tested against the depth they left.
    if (desc.clearDepth) {
        gl::Enable(GL_SCISSOR_TEST); // glClear ignores the viewport; the scissor keeps it inside the view
        gl::Scissor(vp.x, vp.y, vp.w, vp.h);
        gl::DepthMask(GL_TRUE);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
        gl::Disable(GL_SCISSOR_TEST);
    }
    if (view.drawCount == 0 && view.batchCount == 0) return;
    // The mesh program and the lights are not needed here, as drawBillboardBatches sets all the
    // state it uses.
    if (view.drawCount == 0) {
        drawBillboardBatches(view);
        return;
    }

    gl::UseProgram(m_meshProgram.id());
    const Mat4 viewProjection = desc.projection * desc.view;
    gl::UniformMatrix4fv(m_mesh.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const Lighting& lighting = desc.lighting;
    // Both arrays start at zero and are uploaded in full, so slots past the light count have no
    // colour and keep nothing from an earlier view.
    Vec3 toLight[Lighting::maxLights]{};
    Vec3 lightColor[Lighting::maxLights]{};
    for (int i = 0; i < std::clamp(lighting.lightCount, 0, Lighting::maxLights); ++i) {
        const DirectionalLight& light = lighting.lights[i];
        const float len = glm::length(light.direction);
        // The stored direction is the way the light travels, and the shader gets the unit vector
        // back towards it: (0, -2, 0) becomes (0, 1, 0). A zero direction would divide by zero, so
        // it counts as light from straight above.
        toLight[i] = len > 0 ? -light.direction / len : Vec3(0, 1, 0);
        lightColor[i] = Vec3(light.color) * light.intensity;
    }
    gl::Uniform3fv(m_mesh.toLight, Lighting::maxLights, glm::value_ptr(toLight[0]));
    gl::Uniform3fv(m_mesh.lightColor, Lighting::maxLights, glm::value_ptr(lightColor[0]));
    gl::Uniform3f(m_mesh.ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    gl::Uniform4f(m_mesh.eye, desc.eye.x, desc.eye.y, desc.eye.z, desc.eye.w);
    gl::Uniform2f(m_mesh.soft, lighting.hemisphere, lighting.rim);

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    // Opaque meshes go first to fill the depth buffer. Blended meshes and then billboards are
    // tested against it without writing, so they are hidden behind solid surfaces but not by each
    // other.
    drawMeshes(view, false);
    drawMeshes(view, true);
    drawBillboardBatches(view);
    // The blended pass turns depth writes off, and drawBillboardBatches returns early without
    // restoring them when there are no batches.
    gl::DepthMask(GL_TRUE);
}

void GlRenderer::uploadBillboards() {
    if (m_billboardVertices.empty()) return;
    // Billboards use the same index pattern as the 2D quads, so the shared buffer must cover this
    // many quads before any batch is drawn.
    ensureQuadIndices(m_billboardVertices.size() / 4);
    const std::size_t bytes = m_billboardVertices.size() * sizeof(BillboardVertex);
    gl::BindBuffer(GL_ARRAY_BUFFER, m_billboardBuffer);
    // Orphaned each frame like the 2D quads' store, so the driver never waits on last frame's.
    if (bytes > m_billboardCapacity) m_billboardCapacity = std::max(bytes, m_billboardCapacity * 2);
    // The whole capacity is allocated anew, then only the used bytes are filled. Capacity at least
    // doubles when it grows: from 1000 bytes, a need of 1200 gives 2000 and a need of 5000 gives
    // 5000.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_billboardCapacity), nullptr, GL_STREAM_DRAW);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_billboardVertices.data());
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlRenderer::drawBillboardBatches(const ViewRecord& view) {
    if (view.batchCount == 0) return;
    gl::UseProgram(m_billboardProgram.id());
    gl::UniformMatrix4fv(m_billboardView, 1, GL_FALSE, glm::value_ptr(view.desc.view));
    gl::UniformMatrix4fv(m_billboardProjection, 1, GL_FALSE, glm::value_ptr(view.desc.projection));
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    // Batches are drawn in the order submitted, not sorted by distance. Writing depth would let
    // the transparent corners of a near billboard cut holes into those drawn later behind it.
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(m_billboardVao);
    for (std::uint32_t i = view.firstBatch; i < view.firstBatch + view.batchCount; ++i) {
        const BillboardBatch& batch = m_batches[i];
        const GLuint texture = textureName(batch.material.texture);
        if (!texture) {
            ++m_stats.skippedDraws;
            continue;
        }
        // Opaque is treated as alpha blending here, so billboards are always blended.
        applyBlend(batch.material.blend == BlendMode::Opaque ? BlendMode::Alpha : batch.material.blend);
        gl::BindTexture(GL_TEXTURE_2D, texture);
        // With an index buffer bound the last argument is a byte offset: a batch starting at quad
        // 3 begins at 3 * 6 * 4 = 72.
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstQuad) * 6 *
                                                 sizeof(std::uint32_t)));
        ++m_stats.drawCalls;
    }
    gl::DepthMask(GL_TRUE);
}

// Runs through the view's draws and takes only those of the requested pass, so over the two passes
// each draw is handled once. State is changed only where it differs from the previous draw, and
// submission order is kept.
void GlRenderer::drawMeshes(const ViewRecord& view, bool blended) {
    bool blendSet = false;
    BlendMode currentBlend = BlendMode::Opaque;
    // -1 equals neither true nor false, so the first draw sets culling whatever was left before.
    // The zeros below work the same way, since a texture name of 0 has been skipped by then.
    int cull = -1;
    GLuint boundVao = 0, boundTexture = 0;
    gl::DepthMask(blended ? GL_FALSE : GL_TRUE);
    if (!blended) applyBlend(BlendMode::Opaque);
    for (std::uint32_t i = view.firstDraw; i < view.firstDraw + view.drawCount; ++i) {
        const MeshDraw& draw = m_draws[i];
        const Material& material = draw.material;
        if ((material.blend != BlendMode::Opaque) != blended) continue;
        const GlMesh* mesh = m_meshes.get(draw.mesh);
        const GLuint texture = textureName(material.texture);
        if (!mesh || !texture) {
            ++m_stats.skippedDraws; // destroyed between submission and drawing
            continue;
        }
        if (blended && (!blendSet || material.blend != currentBlend)) {
            applyBlend(material.blend);
            currentBlend = material.blend;
            blendSet = true;
        }
        if (cull != static_cast<int>(material.cullBackFaces)) {
            cull = material.cullBackFaces;
            if (material.cullBackFaces)
                gl::Enable(GL_CULL_FACE);
            else
                gl::Disable(GL_CULL_FACE);
        }
        if (texture != boundTexture) {
            gl::BindTexture(GL_TEXTURE_2D, texture);
            boundTexture = texture;
        }
        if (mesh->vao != boundVao) {
            gl::BindVertexArray(mesh->vao);
            boundVao = mesh->vao;
        }
        // Keeps normals perpendicular under uneven scale. Scaling x by 2 turns the tangent (1, -1,
        // 0) into (2, -1, 0) and the normal (1, 1, 0) into (0.5, 1, 0), whose dot product is still
        // 0.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(draw.world));
        gl::UniformMatrix4fv(m_mesh.world, 1, GL_FALSE, glm::value_ptr(draw.world));
        gl::UniformMatrix3fv(m_mesh.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        gl::Uniform4f(m_mesh.color, material.color.r, material.color.g, material.color.b, material.color.a);
        gl::Uniform1f(m_mesh.useVertexColor, material.useVertexColors ? 1.0f : 0.0f);
        gl::Uniform1f(m_mesh.lit, material.lit ? 1.0f : 0.0f);
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->indexCount), GL_UNSIGNED_INT, nullptr);
        ++m_stats.drawCalls;
    }
}

// Grows the index buffer shared by 2D quads and billboards, and never shrinks it. The buffer keeps
// its name when its store is replaced, so vertex arrays that refer to it stay valid.
void GlRenderer::ensureQuadIndices(std::size_t quads) {
    if (quads <= m_quadIndexCapacity) return;
    const std::size_t capacity = std::max(quads, m_quadIndexCapacity * 2);
    m_indexScratch.resize(capacity * 6);
    for (std::size_t q = 0; q < capacity; ++q) {
        // Quad 2 starts at vertex 8 and yields the triangles 8, 9, 10 and 8, 10, 11.
        const auto base = static_cast<std::uint32_t>(q * 4);
        std::uint32_t* out = &m_indexScratch[q * 6];
        // corners 0 top left, 1 top right, 2 bottom right, 3 bottom left
        out[0] = base;
        out[1] = base + 1;
        out[2] = base + 2;
        out[3] = base;
        out[4] = base + 2;
        out[5] = base + 3;
    }
    // Binding the vertex array selects its index buffer as the upload target. None is bound
    // afterwards, so callers must bind theirs after this call.
    gl::BindVertexArray(m_quadVao);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(m_indexScratch.size() * sizeof(std::uint32_t)),
                   m_indexScratch.data(), GL_STATIC_DRAW);
    gl::BindVertexArray(0);
    m_quadIndexCapacity = capacity;
}

void GlRenderer::drawQuads() {
    if (m_quads.quadCount() == 0) return;
    // The last view may have left a smaller viewport, and quads are laid out over the whole frame.
    gl::Viewport(0, 0, m_frame.width, m_frame.height);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    applyBlend(BlendMode::Alpha);
    gl::UseProgram(m_quadProgram.id());
    gl::Uniform2f(m_quadScreenSize, static_cast<float>(m_frame.width), static_cast<float>(m_frame.height));

    ensureQuadIndices(m_quads.quadCount());
    gl::BindVertexArray(m_quadVao);
    const auto vertices = m_quads.vertices();
    const std::size_t bytes = vertices.size_bytes();
    gl::BindBuffer(GL_ARRAY_BUFFER, m_quadVertices);
    // Re-specifying the store each frame lets the driver hand out fresh memory instead of waiting for
    // the GPU to finish with last frame's quads.
    if (bytes > m_quadVertexCapacity) m_quadVertexCapacity = std::max(bytes, m_quadVertexCapacity * 2);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_quadVertexCapacity), nullptr, GL_STREAM_DRAW);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());

    bool scissor = false;
    for (const QuadRun& run : m_quads.runs()) {
        const GLuint texture = textureName(run.texture);
        if (!texture) {
            // Counts quads here, where a skipped billboard batch counts as one.
            m_stats.skippedDraws += run.quadCount;
            continue;
        }
        if (run.clipped) {
            if (!scissor) gl::Enable(GL_SCISSOR_TEST);
            scissor = true;
            // The clip rectangle is from the top left; GL's scissor from the bottom left.
            const auto x0 = static_cast<GLint>(std::floor(run.clip.x));
            const auto y1 = static_cast<GLint>(std::ceil(run.clip.y + run.clip.height));
            const auto x1 = static_cast<GLint>(std::ceil(run.clip.x + run.clip.width));
            const auto y0 = static_cast<GLint>(std::floor(run.clip.y));
            // Edges are rounded outward so that partly covered pixels stay visible, then flipped:
            // in a frame 600 high, a clip at y 20 with height 30 ends at 50 and gives a scissor at
            // y 550, height 30. Negative sizes become 0, because glScissor rejects them.
            gl::Scissor(x0, m_frame.height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else if (scissor) {
            gl::Disable(GL_SCISSOR_TEST);
            scissor = false;
        }
        gl::BindTexture(GL_TEXTURE_2D, texture);
        gl::DrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(run.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++m_stats.drawCalls;
    }
    if (scissor) gl::Disable(GL_SCISSOR_TEST);
}

// Reads the framebuffer as it stands, so call it after endFrame and before the buffers are
// swapped, when the back buffer's contents become undefined.
bool GlRenderer::readPixels(Image& out) {
    if (!m_frameDrawn) return false;
    const int w = m_frame.width, h = m_frame.height;
    out.resize(w, h);
    gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    // GL rows start at the bottom; images start at the top.
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    // Swaps rows from both ends towards the middle: with 5 rows, 0 with 4 and 1 with 3, while row
    // 2 stays.
    for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(out.pixels.begin() + y * rowBytes, out.pixels.begin() + (y + 1) * rowBytes,
                         out.pixels.begin() + (h - 1 - y) * rowBytes);
    // The frame's alpha is whatever clearing and blending left there; the image is made fully
    // opaque.
    for (std::size_t i = 3; i < out.pixels.size(); i += 4)
        out.pixels[i] = 255;
    checkErrors("readPixels");
    return true;
}

void GlRenderer::finish() {
    gl::Finish();
}

} // namespace engine
