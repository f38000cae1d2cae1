#include "scene3d/gl/gl_renderer.h"

#include <QOpenGLContext>

#include <algorithm>
#include <vector>

#include "scene3d/draw_list.h"
#include "scene3d/gl/gl_resources.h"
#include "scene3d/helpers.h"

namespace tesmo::scene3d {

namespace {

QVector4D ToVector(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

void SetFace(QOpenGLShaderProgram* program, GLint location, const FaceColors& face) {
    const QVector4D values[4] = {ToVector(face.ambient), ToVector(face.diffuse),
                                 ToVector(face.emission), ToVector(face.specular)};
    program->setUniformValueArray(location, values, 4);
}

// True when `box`, placed by `clip` (projection * view * world), lies wholly
// outside one side of the view volume, so none of it can reach the picture.
bool OutsideView(const Box& box, const QMatrix4x4& clip) {
    if (box.IsEmpty()) {
        return false;
    }
    QVector4D corners[8];
    for (int i = 0; i < 8; ++i) {
        corners[i] =
            clip.map(QVector4D(i & 1 ? box.max.x() : box.min.x(), i & 2 ? box.max.y() : box.min.y(),
                               i & 4 ? box.max.z() : box.min.z(), 1));
    }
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

// Lines may be drawn wider than a pixel, so only all-triangle meshes are left out.
bool OnlyTriangles(const MeshData& mesh) {
    return std::all_of(mesh.parts.begin(), mesh.parts.end(),
                       [](const MeshPart& p) { return p.primitive == Primitive::Triangles; });
}

GLint Filter(TextureFilter filter) {
    return filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
}

}  // namespace

// What the program's uniforms and the GL state hold for the surface being
// drawn; only what differs from the previous piece is sent again.
struct GlRenderer::SurfaceState {
    bool valid = false;
    Color unlitColor;
    float lineWidth = 1;
    FaceColors front;
    FaceColors back;
    GLuint texture = 0;
    GLint minFilter = GL_LINEAR;
    GLint magFilter = GL_LINEAR;
    BlendMode blending = BlendMode::Opaque;
};

void GlRenderer::Apply(QOpenGLShaderProgram* program, const GlResources::Uniforms& u,
                       const GlResources::Variant& variant, const SurfaceState& wanted,
                       SurfaceState& current) {
    const bool all = !current.valid;
    if (variant.unlit) {
        if (all || wanted.unlitColor != current.unlitColor) {
            program->setUniformValue(u.unlitColor, ToVector(wanted.unlitColor));
        }
        if (all || wanted.lineWidth != current.lineWidth) {
            glLineWidth(wanted.lineWidth);
        }
    } else if (all || !(wanted.front == current.front) || !(wanted.back == current.back)) {
        SetFace(program, u.front, wanted.front);
        SetFace(program, u.back, wanted.back);
        program->setUniformValue(u.shininess,
                                 QVector2D(wanted.front.shininess, wanted.back.shininess));
    }
    if (variant.textureMode != 0 &&
        (all || wanted.texture != current.texture || wanted.minFilter != current.minFilter ||
         wanted.magFilter != current.magFilter)) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, wanted.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, wanted.minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, wanted.magFilter);
    }
    if (all || wanted.blending != current.blending) {
        if (wanted.blending == BlendMode::Opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA,
                        wanted.blending == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
    }
    current = wanted;
    current.valid = true;
}

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Initialize() {
    if (!QOpenGLContext::currentContext()) {
        error_ = "GlRenderer::Initialize: no current OpenGL context";
        return false;
    }
    initializeOpenGLFunctions();
    resources_ = GlResources::ForCurrentContext();
    return resources_->BuildPrograms(&error_);
}

void GlRenderer::Clear(QSize pixelSize, const ViewSettings& settings) {
    glViewport(0, 0, pixelSize.width(), pixelSize.height());
    glClearColor(settings.background.r, settings.background.g, settings.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// One mesh piece of a drawn node.
struct GlRenderer::Piece {
    const DrawItem* item;
    size_t part;
    float depth;  // of the node's origin in front of the camera
};

void GlRenderer::Render(const Node& root, const Camera& camera, QSize pixelSize,
                        const ViewSettings& settings) {
    Clear(pixelSize, settings);
    if (!resources_ || !resources_->Ready() || pixelSize.isEmpty()) {
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    const DrawList list = CollectDrawList(root, camera);
    const QMatrix4x4 view = camera.ViewMatrix();
    const QMatrix4x4 projection = camera.ProjectionMatrix(pixelSize);
    const QMatrix4x4 viewProjection = projection * view;
    // Opaque pieces go first, nearest first, so hidden fragments fail the
    // depth test before they are shaded; blended pieces follow in the
    // list's order (farthest first where a parent asks for it).
    std::vector<Piece> opaque, blended;
    for (const DrawItem& item : list.items) {
        const MeshData& mesh = item.node->Mesh();
        // Parts off the screen would still cost their vertex work and a draw call.
        if (OnlyTriangles(mesh) && OutsideView(mesh.bounds, viewProjection * item.world)) {
            continue;
        }
        const float depth = -view.map(item.world.map(QVector3D(0, 0, 0))).z();
        for (size_t p = 0; p < mesh.parts.size(); ++p) {
            const Material& material = item.node->PartMaterial(mesh.parts[p].materialIndex);
            (material.blending == BlendMode::Opaque ? opaque : blended)
                .push_back({&item, p, depth});
        }
    }
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Piece& a, const Piece& b) { return a.depth < b.depth; });

    Frame frame;
    frame.view = view;
    frame.projection = projection;
    frame.settings = &settings;
    frame.ambient = ToVector(settings.sceneAmbient);
    frame.lightCount = std::min(kMaxLights, static_cast<int>(list.lights.size()));
    for (int i = 0; i < frame.lightCount; ++i) {
        const LightItem& light = list.lights[static_cast<size_t>(i)];
        frame.lightPositions[i] = view.map(light.position);
        frame.ambient += ToVector(light.light->Ambient());
        frame.lightDiffuse[i] = ToVector(light.light->Diffuse());
        frame.lightSpecular[i] = ToVector(light.light->Specular());
    }
    DrawPieces(GlResources::ShaderKind::Opaque, opaque, frame);
    DrawPieces(GlResources::ShaderKind::Blended, blended, frame);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    resources_->EndFrame();
}

void GlRenderer::UseProgram(const GlResources::Shader& shader, const Frame& frame) {
    QOpenGLShaderProgram* program = shader.program.get();
    const GlResources::Uniforms& u = shader.uniforms;
    program->bind();
    program->setUniformValue(u.projection, frame.projection);
    program->setUniformValue(u.sceneAmbient, frame.ambient);
    program->setUniformValue(u.fogColor, ToVector(frame.settings->background));
    program->setUniformValue(u.fogRange,
                             QVector2D(frame.settings->fogStart, frame.settings->fogEnd));
    program->setUniformValue(u.texture, 0);
    if (frame.lightCount > 0) {
        program->setUniformValueArray(u.lightPosition, frame.lightPositions, frame.lightCount);
        program->setUniformValueArray(u.lightDiffuse, frame.lightDiffuse, frame.lightCount);
        program->setUniformValueArray(u.lightSpecular, frame.lightSpecular, frame.lightCount);
    }
}

void GlRenderer::DrawPieces(GlResources::ShaderKind kind, const std::vector<Piece>& pieces,
                            const Frame& frame) {
    if (pieces.empty()) {
        return;
    }
    const GlResources::Shader* shader = nullptr;
    GlResources::Variant currentVariant;
    SurfaceState current;
    const DrawItem* lastItem = nullptr;
    GLenum currentFrontFace = GL_CCW;
    bool culling = false;
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    for (const Piece& piece : pieces) {
        const DrawItem& item = *piece.item;
        const MeshData& mesh = item.node->Mesh();
        const MeshPart& part = mesh.parts[piece.part];
        if (part.indices.empty()) {
            continue;
        }
        const Material& material = item.node->PartMaterial(part.materialIndex);
        const bool unlit = part.primitive == Primitive::Lines;
        GlResources::Variant variant;
        variant.blended = kind == GlResources::ShaderKind::Blended;
        variant.unlit = unlit;
        variant.fog = frame.settings->fogEnabled;
        SurfaceState wanted;
        if (unlit) {
            const auto* lines = dynamic_cast<const Lines*>(item.node);
            wanted.unlitColor = lines ? lines->LineColor() : material.front.diffuse;
            wanted.lineWidth = lines ? std::max(1.0f, lines->LineWidth()) : 1.0f;
        } else {
            auto lit = [](const Color& c) { return c.r > 0 || c.g > 0 || c.b > 0; };
            variant.lights = frame.lightCount;
            variant.specular = frame.lightCount > 0 &&
                               (lit(material.front.specular) || lit(material.back.specular));
        }
        // The back of a closed opaque body cannot be seen; blended ones show it through their
        // front.
        const bool cull = part.closed && kind == GlResources::ShaderKind::Opaque;
        variant.frontOnly = cull && !unlit;
        wanted.front = material.front;
        wanted.back = material.back;
        if (material.HasTexture() && !unlit) {
            variant.textureMode = material.textureMode == TextureMode::Modulate ? 1
                                  : material.textureMode == TextureMode::Decal  ? 2
                                                                                : 3;
            wanted.texture = resources_->Texture(material);
            wanted.minFilter = Filter(material.minFilter);
            wanted.magFilter = Filter(material.magFilter);
        }
        wanted.blending = material.blending;
        if (!shader || !(variant == currentVariant)) {
            const GlResources::Shader* next = resources_->ShaderFor(variant);
            if (!next) {
                continue;
            }
            if (next != shader) {
                shader = next;
                UseProgram(*shader, frame);
                // The new program holds its own uniforms; send the surface and the node again.
                const BlendMode blending = current.blending;
                current = SurfaceState();
                current.blending = blending;
                current.valid = false;
                lastItem = nullptr;
            }
            currentVariant = variant;
        }
        QOpenGLShaderProgram* program = shader->program.get();
        const GlResources::Uniforms& u = shader->uniforms;
        if (&item != lastItem) {
            const QMatrix4x4 modelView = frame.view * item.world;
            program->setUniformValue(u.modelView, modelView);
            program->setUniformValue(u.normalMatrix, modelView.normalMatrix());
            // A mirroring transform (negative scale) turns the winding around.
            const GLenum frontFace = item.world.determinant() < 0 ? GL_CW : GL_CCW;
            if (frontFace != currentFrontFace) {
                glFrontFace(frontFace);
                currentFrontFace = frontFace;
            }
            lastItem = &item;
        }
        Apply(program, u, variant, wanted, current);
        if (cull != culling) {
            cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
            culling = cull;
        }

        const GlResources::MeshBuffers& buffers = resources_->Buffers(mesh, piece.part);
        glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
        const int stride = 8 * sizeof(float);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
        glDrawElements(unlit ? GL_LINES : GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT,
                       nullptr);
    }
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    if (shader) {
        shader->program->release();
    }
}

}  // namespace tesmo::scene3d
