#include "scene3d/gl/gl_renderer.h"

#include <QOpenGLContext>

#include <algorithm>

#include "scene3d/draw_list.h"
#include "scene3d/gl/gl_resources.h"
#include "scene3d/helpers.h"

namespace tesmo::scene3d {

namespace {

// The most lights the shader takes.
constexpr int kMaxLights = 8;

QVector4D ToVector(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

void SetFace(QOpenGLShaderProgram* program, const char* name, const FaceColors& face) {
    const QVector4D values[4] = {ToVector(face.ambient), ToVector(face.diffuse),
                                 ToVector(face.emission), ToVector(face.specular)};
    program->setUniformValueArray(name, values, 4);
}

GLint Filter(TextureFilter filter) {
    return filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
}

}  // namespace

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Initialize() {
    if (!QOpenGLContext::currentContext()) {
        error_ = "GlRenderer::Initialize: no current OpenGL context";
        return false;
    }
    initializeOpenGLFunctions();
    resources_ = GlResources::ForCurrentContext();
    return resources_->BuildProgram(&error_);
}

void GlRenderer::Clear(QSize pixelSize, const ViewSettings& settings) {
    glViewport(0, 0, pixelSize.width(), pixelSize.height());
    glClearColor(settings.background.r, settings.background.g, settings.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::Render(const Node& root, const Camera& camera, QSize pixelSize,
                        const ViewSettings& settings) {
    Clear(pixelSize, settings);
    if (!resources_ || !resources_->Program() || pixelSize.isEmpty()) {
        return;
    }
    QOpenGLShaderProgram* program = resources_->Program();
    program->bind();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // both sides are drawn, each with its own colours

    const QMatrix4x4 view = camera.ViewMatrix();
    program->setUniformValue("uProjection", camera.ProjectionMatrix(pixelSize));
    program->setUniformValue("uSceneAmbient", ToVector(settings.sceneAmbient));
    program->setUniformValue("uFog", settings.fogEnabled ? 1 : 0);
    program->setUniformValue("uFogColor", ToVector(settings.background));
    program->setUniformValue("uFogRange", QVector2D(settings.fogStart, settings.fogEnd));
    program->setUniformValue("uTexture", 0);

    const DrawList list = CollectDrawList(root, camera);
    const int lightCount = std::min(kMaxLights, static_cast<int>(list.lights.size()));
    QVector3D lightPositions[kMaxLights];
    QVector4D lightAmbient[kMaxLights], lightDiffuse[kMaxLights], lightSpecular[kMaxLights];
    for (int i = 0; i < lightCount; ++i) {
        const LightItem& light = list.lights[static_cast<size_t>(i)];
        lightPositions[i] = view.map(light.position);
        lightAmbient[i] = ToVector(light.light->Ambient());
        lightDiffuse[i] = ToVector(light.light->Diffuse());
        lightSpecular[i] = ToVector(light.light->Specular());
    }
    program->setUniformValue("uLightCount", lightCount);
    if (lightCount > 0) {
        program->setUniformValueArray("uLightPosition", lightPositions, lightCount);
        program->setUniformValueArray("uLightAmbient", lightAmbient, lightCount);
        program->setUniformValueArray("uLightDiffuse", lightDiffuse, lightCount);
        program->setUniformValueArray("uLightSpecular", lightSpecular, lightCount);
    }

    program->enableAttributeArray(0);
    program->enableAttributeArray(1);
    program->enableAttributeArray(2);
    for (const DrawItem& item : list.items) {
        const QMatrix4x4 modelView = view * item.world;
        program->setUniformValue("uModelView", modelView);
        program->setUniformValue("uNormalMatrix", modelView.normalMatrix());
        // A mirroring transform (negative scale) turns the winding around.
        glFrontFace(item.world.determinant() < 0 ? GL_CW : GL_CCW);
        const MeshData& mesh = item.node->Mesh();
        const auto* lines = dynamic_cast<const Lines*>(item.node);
        for (size_t p = 0; p < mesh.parts.size(); ++p) {
            const MeshPart& part = mesh.parts[p];
            if (part.indices.empty()) {
                continue;
            }
            const Material& material = item.node->PartMaterial(part.materialIndex);
            const bool unlit = part.primitive == Primitive::Lines;
            program->setUniformValue("uUnlit", unlit ? 1 : 0);
            if (unlit) {
                program->setUniformValue(
                    "uUnlitColor", ToVector(lines ? lines->LineColor() : material.front.diffuse));
                glLineWidth(lines ? std::max(1.0f, lines->LineWidth()) : 1.0f);
            }
            SetFace(program, "uFront", material.front);
            SetFace(program, "uBack", material.back);
            program->setUniformValue("uShininess",
                                     QVector2D(material.front.shininess, material.back.shininess));

            int textureMode = 0;
            if (material.HasTexture() && !unlit) {
                textureMode = material.textureMode == TextureMode::Modulate ? 1
                              : material.textureMode == TextureMode::Decal  ? 2
                                                                            : 3;
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, resources_->Texture(material));
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, Filter(material.minFilter));
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, Filter(material.magFilter));
            }
            program->setUniformValue("uTextureMode", textureMode);
            const bool opaque = material.blending == BlendMode::Opaque;
            program->setUniformValue("uOpaque", opaque ? 1 : 0);
            if (opaque) {
                glDisable(GL_BLEND);
            } else {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, material.blending == BlendMode::Additive
                                              ? GL_ONE
                                              : GL_ONE_MINUS_SRC_ALPHA);
            }

            const GlResources::MeshBuffers& buffers = resources_->Buffers(mesh, p);
            glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
            const int stride = 8 * sizeof(float);
            program->setAttributeBuffer(0, GL_FLOAT, 0, 3, stride);
            program->setAttributeBuffer(1, GL_FLOAT, 3 * sizeof(float), 3, stride);
            program->setAttributeBuffer(2, GL_FLOAT, 6 * sizeof(float), 2, stride);
            glDrawElements(unlit ? GL_LINES : GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT,
                           nullptr);
        }
    }
    program->disableAttributeArray(0);
    program->disableAttributeArray(1);
    program->disableAttributeArray(2);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    program->release();
    resources_->EndFrame();
}

}  // namespace tesmo::scene3d
