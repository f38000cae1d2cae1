/*
 * Draws a frame in two phases, gathering and then drawing. RenderArea clears the target and hands
 * over to DrawScene, which works out the frame's shared matrices and lights and turns the visible
 * parts into Units, either directly or by way of a MergeGroup that may become one batch. Textures
 * are uploaded while gathering, so the draw loop can rely on its own record of what is bound.
 * DrawUnits then walks the units, opaque before blended, and sends mostly what changed since the
 * previous one. Units point into the draw list, the meshes and the batches, which must stay alive
 * until the frame is drawn.
 */
#include "scene3d/gl/gl_renderer.h"

#include <QOpenGLContext>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "scene3d/draw_list.h"
#include "scene3d/gl/gl_resources.h"
#include "scene3d/gl/software_heap.h"
#include "scene3d/gl/vertex_layout.h"
#include "scene3d/helpers.h"

namespace tesmo::scene3d {

namespace {

QVector4D ToVector(const Colour& colour) {
    return {colour.r, colour.g, colour.b, colour.a};
}

QVector3D Rgb(const Colour& colour) {
    return {colour.r, colour.g, colour.b};
}

// True when `box`, placed by `clip` (projection * view * world), lies wholly
// outside one side of the view volume, so none of it can reach the picture.
bool OutsideView(const Box& box, const QMatrix4x4& clip) {
    // An empty box tells nothing about where the geometry lies, so such an item is kept rather
    // than dropped.
    if (box.IsEmpty()) {
        return false;
    }
    QVector4D corners[8];
    for (int i = 0; i < 8; ++i) {
        corners[i] = clip.map(QVector4D(box.Corner(i), 1));
    }
    // In clip space a point is inside when -w <= x, y, z <= w. A corner with x = 3 and w = 2 is
    // beyond the +1 side, since 3 > 2, but not beyond the -1 side, since -3 <= 2. Comparing with w
    // instead of dividing by it keeps the test right for corners behind the eye, where w is
    // negative. All eight corners must be beyond the same side; a box whose corners are out on
    // different sides counts as visible, because its middle may still cross the picture.
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            bool allOut = true;
            for (const QVector4D& c : corners) {
                if (side * c[axis] <= c.w()) {
                    allOut = false;
                    break;
                }
            }
            if (allOut) {
                return true;
            }
        }
    }
    return false;
}

// Neither filter reads mipmaps, which suits textures that are uploaded with level 0 only.
GLint Filter(TextureFilter filter) {
    return filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
}

}  // namespace

// What the program's uniforms and the GL state hold for the surface being
// drawn; only what differs from the previous piece is sent again.
struct GlRenderer::SurfaceState {
    // False until a surface has been sent; while it is false ApplySurface sends everything,
    // whatever the other fields say.
    bool valid = false;
    Colour unlitColour;
    float lineWidth = 1;
    FaceColours front;
    FaceColours back;
    GLuint texture = 0;
    GLint minFilter = GL_LINEAR;
    GLint magFilter = GL_LINEAR;
    BlendMode blending = BlendMode::Opaque;
};

// The shader gets each side's colours already combined with the frame's
// lights, so no fragment repeats products that are the same for the whole
// surface.
void GlRenderer::SendSideColours(QOpenGLShaderProgram* program,
                                 const GlResources::Uniforms& uniforms,
                                 const GlResources::Variant& variant, const SurfaceState& wanted,
                                 const Frame& frame) {
    struct Side {
        const FaceColours& colours;
        GLint base, lit, specular;
    };
    // Both sides are sent even if the variant shades fronts only. A uniform the linked program
    // does not use has location -1, and GL ignores values sent there.
    for (const Side& side :
         {Side{wanted.front, uniforms.frontBase, uniforms.frontLit, uniforms.frontSpecular},
          Side{wanted.back, uniforms.backBase, uniforms.backLit, uniforms.backSpecular}}) {
        const FaceColours& colours = side.colours;
        // The products are taken per channel: emission 0.1, ambient 0.2 and a frame ambient of 0.5
        // give a base of 0.1 + 0.2 * 0.5 = 0.2. The alpha comes from the diffuse colour alone, so
        // light never changes how transparent a surface is.
        const QVector3D base =
            Rgb(colours.emission) + Rgb(colours.ambient) * frame.ambient.toVector3D();
        program->setUniformValue(side.base, QVector4D(base, colours.diffuse.a));
        QVector3D lit[kMaxLights], specular[kMaxLights];
        // Only the first lightCount elements are filled, and just as many are sent; the shader's
        // loop runs to the same count. A diffuse of 0.8 under a light of 0.5 is stored as 0.4,
        // which the shader then scales by the angle.
        for (int i = 0; i < frame.lightCount; ++i) {
            lit[i] = Rgb(colours.diffuse) * frame.lightDiffuse[i].toVector3D();
            specular[i] = Rgb(colours.specular) * frame.lightSpecular[i].toVector3D();
        }
        if (frame.lightCount > 0) {
            program->setUniformValueArray(side.lit, lit, frame.lightCount);
            if (variant.specular) {
                program->setUniformValueArray(side.specular, specular, frame.lightCount);
            }
        }
    }
    if (variant.specular) {
        program->setUniformValue(uniforms.shininess,
                                 QVector2D(wanted.front.shininess, wanted.back.shininess));
    }
}

// Compares `wanted` with what was sent last and sends the groups of values that differ. `current`
// has to describe both the bound program's uniforms and the GL state, so DrawUnits must invalidate
// it whenever it binds another program.
void GlRenderer::ApplySurface(QOpenGLShaderProgram* program, const GlResources::Uniforms& uniforms,
                              const GlResources::Variant& variant, const SurfaceState& wanted,
                              SurfaceState& current, const Frame& frame) {
    const bool all = !current.valid;
    if (variant.unlit) {
        if (all || wanted.unlitColour != current.unlitColour) {
            program->setUniformValue(uniforms.unlitColour, ToVector(wanted.unlitColour));
        }
        if (all || wanted.lineWidth != current.lineWidth) {
            glLineWidth(wanted.lineWidth);
        }
    } else if (all || !(wanted.front == current.front) || !(wanted.back == current.back)) {
        // The colours of both sides go out together if either changed, as this is the only place
        // that compares them.
        SendSideColours(program, uniforms, variant, wanted, frame);
    }
    // Filters belong to the texture object in GL, not to the material. Two materials may share one
    // texture with different filters, so a filter change alone also has to bind the texture and
    // set them again.
    if (variant.textureMode != 0 &&
        (all || wanted.texture != current.texture || wanted.minFilter != current.minFilter ||
         wanted.magFilter != current.magFilter)) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, wanted.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, wanted.minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, wanted.magFilter);
    }
    // With a source of 0.8 at alpha 0.25 over 0.4, additive blending gives 0.2 + 0.4 = 0.6, and
    // the other mode gives 0.2 + 0.4 * 0.75 = 0.5.
    if (all || wanted.blending != current.blending) {
        if (wanted.blending == BlendMode::Opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA,
                        wanted.blending == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    // Values this variant does not use are recorded too, though they were not sent. That does no
    // harm, because a variant that uses them has a program of its own, and binding it makes
    // `current` invalid.
    current = wanted;
    current.valid = true;
}

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

// Must succeed before a scene can be drawn. The GL calls of this class go through the table that
// initializeOpenGLFunctions fills, so even Clear depends on it.
bool GlRenderer::Initialize() {
    if (!QOpenGLContext::currentContext()) {
        error_ = "GlRenderer::Initialize: no current OpenGL context";
        return false;
    }
    initializeOpenGLFunctions();
    KeepFrameMemoryForSoftwareRendering();
    // The resources belong to a registry with one entry per share group, not to this renderer. The
    // pointer is set even if the programs then fail to build, which is why RenderArea also asks
    // Ready().
    resources_ = GlResources::ForCurrentContext();
    return resources_->BuildPrograms(&error_);
}

// glClear obeys the scissor test but not the viewport, so RenderArea has to turn the scissor on
// before it calls this.
void GlRenderer::Clear(QSize pixelSize, const ViewSettings& settings) {
    glViewport(0, 0, pixelSize.width(), pixelSize.height());
    glClearColor(settings.background.r, settings.background.g, settings.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// How a part is drawn apart from its geometry and place: the program, what
// its uniforms and the GL state hold, and whether backs are culled.
struct GlRenderer::Look {
    GlResources::Variant variant;
    SurfaceState state;
    bool cull = false;

    // What tells looks apart, for keying merged pieces.
    BatchCache::LookKey Key() const {
        // Unlit colour and line width are left out, because only triangle parts are keyed and
        // those are never unlit. A new field that changes how triangles look must be added here,
        // or parts that differ in it would be merged and drawn with the first one's look.
        BatchCache::LookKey key{};
        size_t at = 0;
        // Copies the raw bits, so two looks match only if every value is identical; a tiny
        // difference in a colour keeps parts apart.
        auto put = [&key, &at](auto value) {
            static_assert(sizeof(value) == sizeof(uint32_t));
            std::memcpy(&key[at++], &value, sizeof(value));
        };
        put(variant.Key());
        for (const FaceColours* face : {&state.front, &state.back}) {
            for (const Colour* c :
                 {&face->ambient, &face->diffuse, &face->emission, &face->specular}) {
                put(c->r), put(c->g), put(c->b), put(c->a);
            }
            put(face->shininess);
        }
        put(state.texture), put(state.minFilter), put(state.magFilter);
        put(static_cast<uint32_t>(state.blending)), put(static_cast<uint32_t>(cull));
        // The count is 1 for the variant, 2 * (4 * 4 + 1) = 34 for the two sides, 3 for the
        // texture and its filters and 2 for blending and culling: 40 in all. The size of LookKey
        // has to change along with the fields.
        assert(at == key.size());
        return key;
    }
};

// One draw call: a part of a node, or a batch of merged parts.
struct GlRenderer::Unit {
    Look look;
    const MeshData* mesh = nullptr;  // the part's mesh (its GPU copy is made on first draw)...
    size_t partIndex = 0;
    const Batch* batch = nullptr;  // ...or the batch
    GLenum mode = GL_TRIANGLES;
    QMatrix4x4 world;   // identity for a batch: its vertices are in world space
    const void* place;  // the node or the batch; its matrices are sent when it changes
    float depth = 0;    // in front of the camera, for ordering
};

// Decides the shader variant and the surface state from the part's primitive, its material and the
// frame. It may upload the material's texture, which binds it, so it must not be called from
// within the draw loop, where `current` records the bound texture.
GlRenderer::Look GlRenderer::LookOf(const DrawItem& item, const MeshPart& part, bool blended,
                                    const Frame& frame) {
    Look look;
    const Material& material = item.node->PartMaterial(part.materialIndex);
    const bool unlit = part.primitive == Primitive::Lines;
    look.variant.blended = blended;
    look.variant.unlit = unlit;
    look.variant.fog = frame.settings->fogEnabled;
    if (unlit) {
        const auto* lines = dynamic_cast<const Lines*>(item.node);
        // Line parts of a node that is not a Lines fall back to the front diffuse colour and a
        // width of 1. Widths below 1 are raised to 1.
        look.state.unlitColour = lines ? lines->LineColour() : material.front.diffuse;
        look.state.lineWidth = lines ? std::max(1.0f, lines->LineWidth()) : 1.0f;
    } else {
        // One specular channel above zero on either side is enough to choose the costlier shader;
        // with black on both sides the term would add nothing.
        auto lit = [](const Colour& c) { return c.r > 0 || c.g > 0 || c.b > 0; };
        look.variant.lights = frame.lightCount;
        look.variant.specular =
            frame.lightCount > 0 && (lit(material.front.specular) || lit(material.back.specular));
    }
    // The back of a closed opaque body cannot be seen; blended ones show it through their front.
    look.cull = part.closed && !blended;
    // With backs culled each fragment is a front one, so the shader can drop its choice between
    // the sides.
    look.variant.frontOnly = look.cull && !unlit;
    look.state.front = material.front;
    look.state.back = material.back;
    if (material.HasTexture() && !unlit) {
        // These numbers are the TEXTURE_MODE values the fragment shader tests: 1 multiplies, 2
        // mixes by the texel's alpha, and the rest replaces the colour.
        look.variant.textureMode = material.textureMode == TextureMode::Modulate ? 1
                                   : material.textureMode == TextureMode::Decal  ? 2
                                                                                 : 3;
        look.state.texture = resources_->Texture(material);
        look.state.minFilter = Filter(material.minFilter);
        look.state.magFilter = Filter(material.magFilter);
    }
    look.state.blending = material.blending;
    return look;
}

// The draw calls of one frame. Opaque parts go first, nearest first, so hidden
// fragments fail the depth test before they are shaded; blended parts follow in
// the list's order (farthest first where a parent asks for it).
struct GlRenderer::FrameUnits {
    std::vector<Unit> opaque;
    std::vector<Unit> blended;
};

// Opaque triangles of siblings that look alike, gathered for merging.
struct GlRenderer::MergeGroup {
    struct Piece {
        // The pointers reach into the draw list and the node's mesh, so a piece is valid for this
        // frame only.
        const DrawItem* item;
        const MeshData* mesh;
        size_t part;
        float depth;
    };
    // `members` and `pieces` grow in step, one entry each per part: the first is what a batch is
    // built from, the second what is needed to draw the parts singly if there is no batch.
    std::vector<BatchMember> members;
    std::vector<Piece> pieces;
    Look look;
};

// Uses the longest axis of the transform as the scale and, in perspective, the depth of the
// nearest point of a sphere around the bounds. With focalPixels 500, scale 2, a centre at depth 10
// and a box diagonal of 4, the nearest depth is 10 - 2 * 2 = 6 and the result 500 * 2 / 6, about
// 167.
float GlRenderer::Frame::PixelsPerUnit(const QMatrix4x4& world, const Box& bounds) const {
    float scale = 0;
    for (int axis = 0; axis < 3; ++axis) {
        scale = std::max(scale, world.column(axis).toVector3D().length());
    }
    if (!perspective) {
        return focalPixels * scale;
    }
    const QVector3D centre = world.map((bounds.min + bounds.max) / 2);
    const float nearest = DepthOf(centre) - (bounds.max - bounds.min).length() / 2 * scale;
    // When the sphere reaches the eye or lies behind it there is no useful distance, and infinity
    // asks for the finest mesh instead of dividing by zero or a negative number.
    return nearest > 1e-3f ? focalPixels * scale / nearest : std::numeric_limits<float>::infinity();
}

// Gathers what all units share. The frame keeps a pointer to `settings`, so the caller's object
// must outlive it.
GlRenderer::Frame GlRenderer::MakeFrame(const DrawList& list, const Camera& camera, QSize pixelSize,
                                        QSize viewSize, const ViewSettings& settings) {
    Frame frame;
    frame.view = camera.ViewMatrix();
    // The field of view follows viewSize when there is one, while the viewport and focalPixels
    // stay in real pixels.
    frame.projection = camera.ProjectionMatrix(viewSize.isEmpty() ? pixelSize : viewSize);
    frame.viewProjection = frame.projection * frame.view;
    frame.settings = &settings;
    frame.ambient = ToVector(settings.sceneAmbient);
    // Lights past the limit are ignored altogether, their ambient colour included.
    frame.lightCount = std::min(kMaxLights, static_cast<int>(list.lights.size()));
    for (int i = 0; i < frame.lightCount; ++i) {
        const LightItem& light = list.lights[static_cast<size_t>(i)];
        frame.lightPositions[i] = frame.view.map(light.position);
        frame.ambient += ToVector(light.light->Ambient());
        frame.lightDiffuse[i] = ToVector(light.light->Diffuse());
        frame.lightSpecular[i] = ToVector(light.light->Specular());
    }
    // The bottom row of a perspective matrix carries depth into w; in an orthographic matrix this
    // element is 0.
    frame.perspective = frame.projection(3, 2) != 0;
    // Normalised coordinates run from -1 to 1, so half the pixel size turns them into pixels.
    // Factors of 1.5 and 2 in a picture of 800 by 600 give 1200 / 2 = 600 for both axes; where
    // they differ, the larger one counts.
    frame.focalPixels =
        std::max(std::fabs(frame.projection(0, 0)) * static_cast<float>(pixelSize.width()),
                 std::fabs(frame.projection(1, 1)) * static_cast<float>(pixelSize.height())) /
        2;
    return frame;
}

// The item's address serves as the unit's place, so consecutive parts of one item share a single
// upload of the matrices.
GlRenderer::Unit GlRenderer::PartUnit(const DrawItem& item, const MeshData& mesh, size_t partIndex,
                                      Look look, float depth) {
    const GLenum mode = mesh.parts[partIndex].primitive == Primitive::Lines ? GLenum(GL_LINES)
                                                                            : GLenum(GL_TRIANGLES);
    return Unit{std::move(look), &mesh, partIndex, nullptr, mode, item.world, &item, depth};
}

void GlRenderer::AddItemParts(const DrawItem& item, const Frame& frame, FrameUnits& units,
                              MergeGroups& groups) {
    const MeshData& full = item.node->Mesh();
    // Parts off the screen would still cost their vertex work and a draw call.
    // Lines may be drawn wider than a pixel, so only all-triangle meshes are left out.
    if (full.onlyTriangles && OutsideView(full.bounds, frame.viewProjection * item.world)) {
        return;
    }
    // The full mesh's bounds choose the level of detail, so the choice does not depend on which
    // level was drawn before.
    const MeshData& mesh = item.node->MeshForPixels(frame.PixelsPerUnit(item.world, full.bounds));
    // Depth is measured at the node's origin and is the same for all its parts. It only affects
    // the order of opaque units, so a rough value costs speed and not correctness.
    const float depth = frame.DepthOf(item.world.map(QVector3D(0, 0, 0)));
    for (size_t partIndex = 0; partIndex < mesh.parts.size(); ++partIndex) {
        const MeshPart& part = mesh.parts[partIndex];
        if (part.indices.empty()) {
            continue;
        }
        const Material& material = item.node->PartMaterial(part.materialIndex);
        if (material.blending != BlendMode::Opaque) {
            // Blended parts are never merged or sorted here: their result depends on the drawing
            // order, which the list has already fixed.
            units.blended.push_back(
                PartUnit(item, mesh, partIndex, LookOf(item, part, true, frame), depth));
            continue;
        }
        Look look = LookOf(item, part, false, frame);
        // A batch holds its vertices in world space, which does not suit nodes that turn with the
        // camera. Lines are drawn singly too.
        if (!merging_ || part.primitive != Primitive::Triangles || item.node->FacesCamera()) {
            units.opaque.push_back(PartUnit(item, mesh, partIndex, std::move(look), depth));
            continue;
        }
        // The parent is part of the key, so parts that look alike under different parents stay in
        // separate groups.
        MergeGroup& group = groups[{item.node->Parent(), look.Key()}];
        group.members.push_back({&part, mesh.serial, partIndex, item.world});
        // Equal keys mean equal looks for triangles, so the first piece's look stands for the
        // whole group. It is moved only after Key() has been read.
        if (group.pieces.empty()) {
            group.look = std::move(look);
        }
        group.pieces.push_back({&item, &mesh, partIndex, depth});
    }
}

void GlRenderer::AddMergeGroups(MergeGroups& groups, const Frame& frame, const QVector3D& eye,
                                FrameUnits& units) {
    for (auto& [key, group] : groups) {
        // A batch of one would save no draw call, so BatchFor is asked only from two members up.
        const Batch* batch =
            group.members.size() > 1 ? resources_->BatchFor(key, group.members, eye) : nullptr;
        if (!batch) {
            for (const MergeGroup::Piece& piece : group.pieces) {
                units.opaque.push_back(
                    PartUnit(*piece.item, *piece.mesh, piece.part, group.look, piece.depth));
            }
            continue;
        }
        // Each member passed its own view test, but the batch is tested again as a whole with its
        // world-space bounds, hence without a node matrix.
        if (OutsideView(batch->bounds, frame.viewProjection)) {
            continue;
        }
        // The batch's address is its place, and its depth is taken at the middle of its bounds, as
        // it has no single origin.
        units.opaque.push_back(Unit{group.look, nullptr, 0, batch, GL_TRIANGLES, QMatrix4x4(),
                                    batch,
                                    frame.DepthOf((batch->bounds.min + batch->bounds.max) / 2)});
    }
}

// The sort is stable, so units at equal depth keep the order they were gathered in and coincident
// surfaces do not swap from frame to frame.
void GlRenderer::DrawFrameUnits(FrameUnits& units, const Frame& frame) {
    std::stable_sort(units.opaque.begin(), units.opaque.end(),
                     [](const Unit& a, const Unit& b) { return a.depth < b.depth; });
    stats_ = FrameStats();
    DrawUnits(units.opaque, frame);
    DrawUnits(units.blended, frame);
    // Leave the context as other drawing in it expects to find it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    // Has to come after both passes, because it may release buffers, textures and batches. It also
    // moves the frame count on, by which their age is measured.
    resources_->EndFrame();
}

void GlRenderer::Render(const Node& root, const Camera& camera, QSize pixelSize,
                        const ViewSettings& settings) {
    RenderArea(CollectDrawList(root, camera), camera, pixelSize, settings, QRect());
}

void GlRenderer::RenderArea(const DrawList& list, const Camera& camera, QSize pixelSize,
                            const ViewSettings& settings, const QRect& area, QSize viewSize) {
    // Everything is drawn, but the scissor keeps the pixels outside the area, so
    // they match a whole frame exactly.
    const bool scissor = !area.isEmpty() && area != QRect(QPoint(0, 0), pixelSize);
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
        // Qt counts rows from the top and GL from the bottom. In a picture 100 pixels high, an
        // area with y = 10 and height 20 has bottom() = 29 and starts at GL row 100 - 1 - 29 = 70.
        glScissor(area.x(), pixelSize.height() - 1 - area.bottom(), area.width(), area.height());
    }
    Clear(pixelSize, settings);
    // Without working programs, or with an empty size, the result is just the cleared background.
    if (resources_ && resources_->Ready() && !pixelSize.isEmpty()) {
        DrawScene(list, camera, pixelSize, viewSize, settings);
    }
    if (scissor) {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GlRenderer::DrawScene(const DrawList& list, const Camera& camera, QSize pixelSize,
                           QSize viewSize, const ViewSettings& settings) {
    glEnable(GL_DEPTH_TEST);
    // A fragment at exactly the stored depth passes, so of two coincident opaque parts the one
    // drawn later shows.
    glDepthFunc(GL_LEQUAL);
    const Frame frame = MakeFrame(list, camera, pixelSize, viewSize, settings);
    FrameUnits units;
    MergeGroups groups;
    for (const DrawItem& item : list.items) {
        AddItemParts(item, frame, units, groups);
    }
    // Groups can only be settled once all items have been seen, since any later item may still add
    // a member.
    AddMergeGroups(groups, frame, camera.EyePosition(), units);
    DrawFrameUnits(units, frame);
}

// Uniform values live in the program, so they have to be sent on each switch, even to a program
// used earlier in the frame.
void GlRenderer::UseProgram(const GlResources::Shader& shader, const Frame& frame) {
    QOpenGLShaderProgram* program = shader.program.get();
    const GlResources::Uniforms& uniforms = shader.uniforms;
    program->bind();
    program->setUniformValue(uniforms.projection, frame.projection);
    program->setUniformValue(uniforms.fogColour, ToVector(frame.settings->background));
    program->setUniformValue(uniforms.fogRange,
                             QVector2D(frame.settings->fogStart, frame.settings->fogEnd));
    // The sampler takes the number of a texture unit, not a texture's name; ApplySurface binds to
    // unit 0.
    program->setUniformValue(uniforms.texture, 0);
    if (frame.lightCount > 0) {
        program->setUniformValueArray(uniforms.lightPosition, frame.lightPositions,
                                      frame.lightCount);
    }
}

// Draws the units in the order given while tracking the program, surface, place and culling, so
// units that share them cost few GL calls.
void GlRenderer::DrawUnits(const std::vector<Unit>& units, const Frame& frame) {
    if (units.empty()) {
        return;
    }
    const GlResources::Shader* shader = nullptr;
    GlResources::Variant currentVariant;
    SurfaceState current;
    const void* lastPlace = nullptr;
    GLenum currentFrontFace = GL_CCW;
    bool culling = false;
    // Sets GL to match the starting values of the tracking variables; without this the first
    // comparisons could skip a needed change.
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // These are the locations ShaderFor assigns to position, normal and texture coordinate.
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    for (const Unit& unit : units) {
        const Look& look = unit.look;
        if (!shader || !(look.variant == currentVariant)) {
            const GlResources::Shader* next = resources_->ShaderFor(look.variant);
            if (!next) {
                // A unit whose program cannot be built is skipped. The tracked variant stays that
                // of the bound program, so the next unit is still compared with the truth.
                continue;
            }
            if (next != shader) {
                shader = next;
                UseProgram(*shader, frame);
                // The new program holds its own uniforms; send the surface and the place again.
                const BlendMode blending = current.blending;
                current = SurfaceState();
                current.blending = blending;
                current.valid = false;
                lastPlace = nullptr;
            }
            currentVariant = look.variant;
        }
        QOpenGLShaderProgram* program = shader->program.get();
        const GlResources::Uniforms& uniforms = shader->uniforms;
        if (unit.place != lastPlace) {
            const QMatrix4x4 modelView = frame.view * unit.world;
            program->setUniformValue(uniforms.modelView, modelView);
            // Normals need the inverse transpose of the model-view matrix to stay perpendicular
            // under uneven scaling.
            program->setUniformValue(uniforms.normalMatrix, modelView.normalMatrix());
            // A mirroring transform (negative scale) turns the winding around.
            const GLenum frontFace = unit.world.determinant() < 0 ? GL_CW : GL_CCW;
            // Both culling and the shader's gl_FrontFacing follow this setting. A scale of (-1, 1,
            // 1) has determinant -1 and so makes clockwise triangles the front ones.
            if (frontFace != currentFrontFace) {
                glFrontFace(frontFace);
                currentFrontFace = frontFace;
            }
            lastPlace = unit.place;
        }
        ApplySurface(program, uniforms, look.variant, look.state, current, frame);
        if (look.cull != culling) {
            look.cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
            culling = look.cull;
        }
        GLuint vertices = 0, indices = 0;
        GLsizei count = 0;
        if (unit.batch) {
            vertices = unit.batch->vertices;
            indices = unit.batch->indices;
            count = unit.batch->indexCount;
        } else {
            // The first use of a part uploads it here, which can change the buffer bindings, so
            // the binding for the draw comes afterwards.
            const GlResources::MeshBuffers& buffers =
                resources_->Buffers(*unit.mesh, unit.partIndex);
            vertices = buffers.vertices;
            indices = buffers.indices;
            count = buffers.indexCount;
        }
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        stats_.drawCalls += 1;
        stats_.triangles += unit.mode == GL_TRIANGLES ? count / 3 : 0;
        // Attribute pointers refer to the array buffer bound at the moment they are set, so this
        // must follow glBindBuffer for each unit.
        PointAttributes(this);
        glDrawElements(unit.mode, count, GL_UNSIGNED_INT, nullptr);
    }
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    if (shader) {
        shader->program->release();
    }
}

}  // namespace tesmo::scene3d
