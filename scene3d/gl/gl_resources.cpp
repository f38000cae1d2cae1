/*
 * Keeps the GL programs, mesh buffers, textures and batches that the contexts of one share group
 * have in common. ForCurrentContext finds or creates the group's single instance, and
 * BuildPrograms must succeed before it counts as ready. During a frame ShaderFor, Buffers and
 * Texture each return a cached object or make it on first request, and the last two stamp it with
 * the frame number. EndFrame then advances that number and releases what has gone unused too long.
 * Creating, uploading and releasing all need a context of the group to be current.
 */
#include "scene3d/gl/gl_resources.h"

#include "scene3d/gl/vertex_layout.h"

#include <QOpenGLContext>

#include <map>
#include <vector>

namespace tesmo::scene3d {

namespace {

// Frames a GPU copy may go unused before it is released.
constexpr uint64_t kUnusedFrames = 600;

// Only what the fragment shader reads is passed on: each passed value costs
// interpolation set-up for every triangle.
constexpr const char* kVertexShader = R"(
#define NEEDS_NORMAL (!UNLIT && LIGHTS > 0)
#define NEEDS_POSITION (NEEDS_NORMAL || FOG)
attribute vec3 aPosition;
attribute vec3 aNormal;
attribute vec2 aTexCoord;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
#if NEEDS_POSITION
varying vec3 vPosition;
#endif
#if NEEDS_NORMAL
varying vec3 vNormal;
#endif
#if TEXTURE_MODE != 0
varying vec2 vTexCoord;
#endif
void main() {
  vec4 p = uModelView * vec4(aPosition, 1.0);
#if NEEDS_POSITION
  vPosition = p.xyz;
#endif
#if NEEDS_NORMAL
  vNormal = uNormalMatrix * aNormal;
#endif
#if TEXTURE_MODE != 0
  vTexCoord = aTexCoord;
#endif
  gl_Position = uProjection * p;
}
)";

// Every choice a surface makes (lighting on or off, the number of lights,
// specular, texture mode, fog, blending) is a compile-time switch: a software
// rasteriser runs every branch of a uniform-driven shader for every fragment.
constexpr const char* kFragmentShader = R"(
#define NEEDS_NORMAL (!UNLIT && LIGHTS > 0)
#define NEEDS_POSITION (NEEDS_NORMAL || FOG)
#if NEEDS_POSITION
varying vec3 vPosition;
#endif
#if NEEDS_NORMAL
varying vec3 vNormal;
#endif
#if TEXTURE_MODE != 0
varying vec2 vTexCoord;
#endif
// Each side's colours come combined with the frame's lights: the base is
// emission + ambient x all ambient light, with the diffuse alpha; "lit" is
// diffuse x each light's diffuse colour, "specular" specular x its specular.
uniform vec4 uFrontBase;
uniform vec4 uBackBase;
uniform vec3 uFrontLit[8];
uniform vec3 uBackLit[8];
uniform vec3 uFrontSpecular[8];
uniform vec3 uBackSpecular[8];
uniform vec2 uShininess; // front, back
uniform vec3 uLightPosition[8];
uniform vec4 uUnlitColour;
uniform sampler2D uTexture;
uniform vec4 uFogColour;
uniform vec2 uFogRange;
void main() {
  vec4 colour;
#if UNLIT
  colour = uUnlitColour;
#else
#if FRONT_ONLY
  const bool front = true;  // backs are culled
#else
  bool front = gl_FrontFacing;
#endif
  vec4 base = front ? uFrontBase : uBackBase;
  vec3 c = base.rgb;
#if LIGHTS > 0
  vec3 n = normalize(vNormal);
  if (!front) n = -n;
#if SPECULAR
  float shininess = front ? uShininess.x : uShininess.y;
  vec3 toEye = normalize(-vPosition);
#endif
  for (int i = 0; i < LIGHTS; ++i) {
    vec3 d = uLightPosition[i] - vPosition;
    float invDistance = inversesqrt(dot(d, d));
    float nl = max(dot(n, d) * invDistance, 0.0);  // n . normalize(d)
    c += (front ? uFrontLit[i] : uBackLit[i]) * nl;
#if SPECULAR
    if (nl > 0.0) {
      vec3 l = d * invDistance;
      float s = shininess > 0.0 ? pow(max(dot(n, normalize(l + toEye)), 0.0), shininess) : 1.0;
      c += (front ? uFrontSpecular[i] : uBackSpecular[i]) * s;
    }
#endif
  }
#endif
  colour = vec4(clamp(c, 0.0, 1.0), base.a);
#endif
#if TEXTURE_MODE != 0
  vec4 t = texture2D(uTexture, vTexCoord);
#if TEXTURE_MODE == 1
  colour *= t;
#elif TEXTURE_MODE == 2
  colour = vec4(mix(colour.rgb, t.rgb, t.a), colour.a);
#else
  colour = t;
#endif
#endif
#if BLENDED
  if (colour.a <= 0.004) discard;  // fully clear texels leave the depth buffer alone
#else
  colour.a = 1.0;
#endif
#if FOG
  float f = clamp((uFogRange.y - length(vPosition)) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
  colour.rgb = mix(uFogColour.rgb, colour.rgb, f);
#endif
  gl_FragColor = colour;
}
)";

std::map<QOpenGLContextGroup*, std::unique_ptr<GlResources>>& Registry() {
    static std::map<QOpenGLContextGroup*, std::unique_ptr<GlResources>> registry;
    return registry;
}

}  // namespace

// GL object names are valid throughout a share group, so the group and not the context is the key.
// The result is null without a current context, and otherwise stays valid until the group is
// destroyed.
GlResources* GlResources::ForCurrentContext() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context) {
        return nullptr;
    }
    QOpenGLContextGroup* group = context->shareGroup();
    auto& registry = Registry();
    auto it = registry.find(group);
    // The connection is made once, along with the entry. Erasing the entry matters because a new
    // group could later get the same address and would then find names that no longer exist.
    if (it == registry.end()) {
        // The group's contexts take its GL objects with them; only our records go here.
        QObject::connect(group, &QObject::destroyed, [group] {
            auto found = Registry().find(group);
            if (found != Registry().end()) {
                Registry().erase(found);
            }
        });
        it = registry.emplace(group, std::unique_ptr<GlResources>(new GlResources())).first;
    }
    return it->second.get();
}

// Asked for anew each time, since any context of the group may be the current one. There must be
// one, as the pointer is not checked.
QOpenGLFunctions* GlResources::Gl() {
    return QOpenGLContext::currentContext()->functions();
}

// Packs the variant into separate bit fields, so different variants cannot share a program: flags
// in bits 0 to 3, texture mode in bits 4 and 5, lights in bits 6 to 9, frontOnly in bit 10.
// Specular with texture mode 2 and 3 lights gives 4 + 32 + 192 = 228. The light count must stay
// below 16 to keep clear of bit 10.
unsigned GlResources::Variant::Key() const {
    return (blended ? 1u : 0u) | (unlit ? 2u : 0u) | (specular ? 4u : 0u) | (fog ? 8u : 0u) |
           static_cast<unsigned>(textureMode) << 4 | static_cast<unsigned>(lights) << 6 |
           (frontOnly ? 1024u : 0u);
}

bool GlResources::BuildPrograms(QString* error) {
    // Built now so a broken driver shows at start; the rest follow on first use.
    for (bool blended : {false, true}) {
        Variant variant;
        variant.blended = blended;
        if (!ShaderFor(variant, error)) {
            return false;
        }
    }
    ready_ = true;
    return true;
}

// Returns the variant's program, building it on first request, or null if it cannot be built.
// DrawUnits holds the returned pointer across later calls, so entries of shaders_ must stay where
// they are when others are added.
const GlResources::Shader* GlResources::ShaderFor(const Variant& variant, QString* error) {
    Shader& shader = shaders_[variant.Key()];
    if (shader.program) {
        return &shader;
    }
    // A failure is remembered, so a variant that does not compile is not tried again for every
    // unit of every frame.
    if (shader.failed) {
        return nullptr;
    }
    // The flags become 0 or 1 and steer the #if lines of both shaders. The #version line must come
    // first in the source, ahead of the definitions.
    const QByteArray defines =
        QByteArray("#version 120\n") + "#define BLENDED " + QByteArray::number(variant.blended) +
        "\n#define UNLIT " + QByteArray::number(variant.unlit) + "\n#define SPECULAR " +
        QByteArray::number(variant.specular) + "\n#define FOG " + QByteArray::number(variant.fog) +
        "\n#define TEXTURE_MODE " + QByteArray::number(variant.textureMode) + "\n#define LIGHTS " +
        QByteArray::number(variant.lights) + "\n#define FRONT_ONLY " +
        QByteArray::number(variant.frontOnly) + "\n";
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, defines + kVertexShader) ||
        !program->addShaderFromSourceCode(QOpenGLShader::Fragment, defines + kFragmentShader)) {
        shader.failed = true;
        if (error) {
            *error = program->log();
        }
        return nullptr;
    }
    // Locations take effect only at linking, so they are set before link(). They must agree with
    // the arrays DrawUnits enables.
    program->bindAttributeLocation("aPosition", 0);
    program->bindAttributeLocation("aNormal", 1);
    program->bindAttributeLocation("aTexCoord", 2);
    if (!program->link()) {
        shader.failed = true;
        if (error) {
            *error = program->log();
        }
        return nullptr;
    }
    auto at = [&](const char* name) { return program->uniformLocation(name); };
    // The list is positional and has to follow the order of the fields in Uniforms. A name the
    // variant leaves unused yields -1, which GL ignores when a value is sent.
    shader.uniforms = {at("uModelView"), at("uProjection"),    at("uNormalMatrix"),
                       at("uFrontBase"), at("uBackBase"),      at("uFrontLit"),
                       at("uBackLit"),   at("uFrontSpecular"), at("uBackSpecular"),
                       at("uShininess"), at("uLightPosition"), at("uUnlitColour"),
                       at("uTexture"),   at("uFogColour"),     at("uFogRange")};
    // Stored last, so a program found in the cache is always linked and has its locations filled
    // in.
    shader.program = std::move(program);
    return &shader;
}

// The serial stands for the mesh's contents, which are never compared: changed geometry must come
// with a new serial, or the old copy is drawn. Parts drawn within a batch do not pass through
// here, so their single copies age and are released.
const GlResources::MeshBuffers& GlResources::Buffers(const MeshData& mesh, size_t partIndex) {
    Entry& entry = meshes_[{mesh.serial, partIndex}];
    entry.lastFrame = frame_;
    // GL never hands out 0 as a buffer name, so 0 marks an entry that has just been created.
    if (entry.buffers.vertices != 0) {
        return entry.buffers;
    }
    const MeshPart& part = mesh.parts[partIndex];
    std::vector<float> vertices;
    AppendVertices(part, nullptr, vertices);
    UploadBuffers(Gl(), vertices, part.indices, entry.buffers.vertices, entry.buffers.indices);
    entry.buffers.indexCount = static_cast<GLsizei>(part.indices.size());
    return entry.buffers;
}

// Returns the GL texture for the material's picture, uploading it on first use. No filter is set
// here: GL's default minifying filter needs mipmaps, which are not supplied, so ApplySurface must
// set one before the texture is drawn.
GLuint GlResources::Texture(const Material& material) {
    TextureEntry& entry = textures_[material.TextureSerial()];
    entry.lastFrame = frame_;
    if (entry.id != 0) {
        return entry.id;
    }
    // GL's first row is the bottom one; texture coordinate v = 0 is the picture's bottom.
    const QImage image = material.PreparedTexture().mirrored();
    QOpenGLFunctions* gl = Gl();
    gl->glGenTextures(1, &entry.id);
    gl->glBindTexture(GL_TEXTURE_2D, entry.id);
    // QImage pads its rows to 4 bytes, and this tells GL to expect the same. The pixels are passed
    // on as they are, so PreparedTexture has to deliver them in R, G, B, A byte order.
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image.constBits());
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return entry.id;
}

// All renderers of the share group advance the same count, so with several views the age limit is
// reached sooner in time.
void GlResources::EndFrame() {
    ++frame_;
    QOpenGLFunctions* gl = Gl();
    std::vector<GLuint> buffers;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // A copy last used in frame 100 is kept at 700 and released at 701, when the difference of
        // 601 exceeds 600. One used in the frame just drawn has a difference of 1.
        if (frame_ - it->second.lastFrame > kUnusedFrames) {
            buffers.push_back(it->second.buffers.vertices);
            buffers.push_back(it->second.buffers.indices);
            // Erasing returns the next entry, so the loop advances itself only when it keeps one.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    // The names are collected first and deleted in a single call; the entries are already gone, so
    // a later request uploads afresh.
    if (!buffers.empty()) {
        gl->glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    }
    std::vector<GLuint> textures;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastFrame > kUnusedFrames) {
            textures.push_back(it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    if (!textures.empty()) {
        gl->glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    }
    // Batches age by the same count and limit, but keep their own records.
    batches_.ReleaseUnused(gl, frame_, kUnusedFrames);
}

}  // namespace tesmo::scene3d
