/*
 * Draws camera passes and 2D lists through OpenGL ES 3.0 and reads finished pictures back into
 * textures. CreateGles3Backend runs Init once, which builds the shader programs, vertex layouts
 * and samplers and needs a current GL context. A frame then goes through BeginFrame, which also
 * frees GPU objects whose owners are gone, DrawPass for each camera, Draw2D on top, and EndFrame.
 * Meshes, render targets and textures are uploaded on first use and kept in maps, with version
 * numbers or sizes deciding when to upload again. GL state persists between calls, so the drawing
 * methods put back what later ones rely on.
 */
#include "engine/render/GlesBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/image/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

namespace engine::render {
namespace {

// ---- shaders ------------------------------------------------------------------------------

constexpr const char* kFogGlsl = R"(
uniform vec4 uFog;  // mode (0 off, 1 linear, 2 exp, 3 exp2), start, end, density
uniform vec3 uFogColor;
float FogKeep(float d) {
  if (uFog.x < 0.5) return 1.0;
  if (uFog.x < 1.5) return clamp((uFog.z - d) / max(uFog.z - uFog.y, 1e-4), 0.0, 1.0);
  if (uFog.x < 2.5) return exp(-uFog.w * d);
  float k = uFog.w * d;
  return exp(-k * k);
}
)";

// Locations 0 to 2 come per vertex from the buffer built in MeshFor, and 3 to 9 per instance from
// instances_, as set up in DrawMeshes; both sides must change together. The cofactor matrix
// carries the sign of the determinant, so s undoes it for mirrored models: a scale of (-1, 1, 1)
// turns the normal (0, 1, 0) into (0, -1, 0), and s = -1 brings it back.
constexpr const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iParams;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vEmission;
flat out vec4 vParams;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  mat3 a = mat3(m);
  // The cofactor matrix turns normals right under non-uniform scale without an inverse.
  mat3 n = mat3(cross(a[1], a[2]), cross(a[2], a[0]), cross(a[0], a[1]));
  float s = dot(a[0], cross(a[1], a[2])) < 0.0 ? -1.0 : 1.0;
  vNormal = n * aNormal * s;
  vWorld = w.xyz;
  vUv = aUv;
  vColor = iColor;
  vEmission = iEmission;
  vParams = iParams;
  gl_Position = uViewProj * w;
}
)";

constexpr const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vEmission;
flat in vec4 vParams;
uniform vec3 uEye;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2D uTex;
uniform float uHasTex;
uniform float uFlipV;
uniform float uAdditive;
out vec4 fragColor;

float Hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y),
             f.z);
}

void main() {
  vec4 base = vColor;
  if (uHasTex > 0.5) base *= texture(uTex, vec2(vUv.x, uFlipV > 0.5 ? 1.0 - vUv.y : vUv.y));
  if (vParams.x > 0.0) {
    // World-space grain so large flat faces read as worn material rather than plastic.
    vec3 q = vWorld * vParams.y;
    float g = Noise(q) * 0.6 + Noise(q * 3.1 + 17.0) * 0.4;
    base.rgb *= 1.0 + (g - 0.5) * 1.6 * vParams.x;
  }
  vec3 toEye = uEye - vWorld;
  float dist = length(toEye);
  vec3 color = base.rgb;
  if (vEmission.w > 0.5) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    // Half-wrapped Lambert keeps the dark side readable; a hemisphere ambient tints it by sky and ground.
    float ndl = dot(n, uToLight);
    float diffuse = clamp(ndl * 0.8 + 0.2, 0.0, 1.0);
    diffuse *= diffuse;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float rim = pow(1.0 - clamp(dot(n, toEye / max(dist, 1e-4)), 0.0, 1.0), 4.0);
    color = base.rgb * (ambient + uLightColor * diffuse) + rim * 0.18 * uAmbientSky;
  }
  color += vEmission.rgb;
  // A glow fades out into fog rather than towards its colour, which it would add on top.
  color = uAdditive > 0.5 ? color * FogKeep(dist) : mix(uFogColor, color, FogKeep(dist));
  fragColor = vec4(color, base.a);
}
)";

// Corner positions are already in clip space. Setting z equal to w puts the sky on the far plane,
// and vNdc hands the fragment shader its place on the screen.
constexpr const char* kSkyVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
out vec2 vNdc;
void main() {
  vNdc = aPos;
  gl_Position = vec4(aPos, 1.0, 1.0);
}
)";

// Turns each pixel back into a view ray: the far-plane point goes through the inverse
// view-projection, is divided by w, and the eye position is subtracted. Above the horizon the
// colour reaches uTop at a ray height of 0.55. No fog function is used, so it is built without the
// fog source.
constexpr const char* kSkyFs = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uToLight;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
  vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(p.xyz / p.w - uEye);
  float h = dir.y;
  vec3 sky = mix(uHorizon, uTop, smoothstep(0.0, 0.55, h));
  vec3 below = uHorizon * 0.85;
  sky = h < 0.0 ? mix(uHorizon, below, smoothstep(0.0, -0.25, h)) : sky;
  // A soft glow where the sun sits.
  float sun = max(dot(dir, uToLight), 0.0);
  sky += uLightColor * (pow(sun, 24.0) * 0.35 + pow(sun, 400.0) * 0.6);
  fragColor = vec4(sky, 1.0);
}
)";

// Lays each disc flat in the world's XZ plane, with iDisc.w as its radius, and lifts it by 0.02 so
// that it does not coincide with the ground.
constexpr const char* kShadowVs = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iDisc;
layout(location = 2) in float iOpacity;
uniform mat4 uViewProj;
out vec2 vCorner;
out float vOpacity;
out vec3 vWorld;
void main() {
  vec3 w = iDisc.xyz + vec3(aCorner.x * iDisc.w, 0.02, aCorner.y * iDisc.w);
  vCorner = aCorner;
  vOpacity = iOpacity;
  vWorld = w;
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

constexpr const char* kShadowFs = R"(
in vec2 vCorner;
in float vOpacity;
in vec3 vWorld;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float a = vOpacity * (1.0 - smoothstep(0.45, 1.0, d));  // a solid core with a soft rim
  a *= FogKeep(length(uEye - vWorld));
  fragColor = vec4(0.04, 0.04, 0.07, a);
}
)";

// Builds the quad from the camera's right and up axes so that it faces the viewer. iPosSize.w is
// the full width, and since the corners run from -1 to 1 it is halved.
constexpr const char* kBillboardVs = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec3 w = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (iPosSize.w * 0.5);
  vCorner = aCorner;
  vColor = iColor;
  vWorld = w;
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// A covering particle is tinted towards the fog colour. A glowing one loses alpha instead, because
// adding the fog colour to the picture would brighten it.
constexpr const char* kBillboardFs = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uEye;
uniform float uAdditive;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.3, 1.0, d));
  float keep = FogKeep(length(uEye - vWorld));
  vec3 c = uAdditive > 0.5 ? vColor.rgb : mix(uFogColor, vColor.rgb, keep);
  fragColor = vec4(c, uAdditive > 0.5 ? a * keep : a);
}
)";

// Vertices arrive in world space and are drawn as plain triangles, so a ribbon's width is already
// part of the positions.
constexpr const char* kLineVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vColor = aColor;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Fog changes the colour but leaves alpha alone, so a distant line takes on the fog colour at its
// own opacity.
constexpr const char* kLineFs = R"(
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(uFogColor, vColor.rgb, FogKeep(length(uEye - vWorld))), vColor.a);
}
)";

// Maps pixels to clip space with the origin at the bottom left and y up: on a 1280 x 720 screen,
// (640, 360) lands at (0, 0) in the centre.
constexpr const char* k2dVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Carries its own version and precision lines, unlike the other fragment bodies, and is therefore
// passed to Link without going through FragmentSource.
constexpr const char* k2dFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uFlipV;
out vec4 fragColor;
void main() {
  fragColor = texture(uTex, vec2(vUv.x, uFlipV > 0.5 ? 1.0 - vUv.y : vUv.y)) * vColor;
}
)";

// GLSL wants the version line first and functions declared before use, so the fog source goes
// between the header and the body. The precision line is needed because ES fragment shaders have
// no default precision for floats.
std::string FragmentSource(const char* body, bool withFog) {
  std::string s = "#version 300 es\nprecision highp float;\n";
  if (withFog) s += kFogGlsl;
  s += body;
  return s;
}

// Returns 0 on failure, which is never a valid shader name, with the compiler's log in error and
// the shader already deleted.
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

struct Program {
  GLuint id = 0;
  GLint Loc(const char* name) const { return glGetUniformLocation(id, name); }
};

// Puts the program in p.id and prefixes errors with what, so a message names the failing program
// and stage. If linking itself fails, p.id stays set and is deleted by the backend's destructor.
bool Link(Program& p, const char* vs, const std::string& fs, const char* what, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) {
    error = std::string(what) + " " + error;
    return false;
  }
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    error = std::string(what) + " " + error;
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  // The shaders are still attached, so this only marks them; GL frees them together with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetProgramInfoLog(p.id, sizeof(log) - 1, nullptr, log);
    error = std::string(what) + " program: " + log;
    return false;
  }
  return true;
}

// A GL buffer that grows by doubling and is orphaned on every fill.
struct StreamBuffer {
  GLuint id = 0;
  GLenum target = GL_ARRAY_BUFFER;
  size_t capacity = 0;
  // Leaves the buffer bound to its target. An index buffer binding belongs to the bound vertex
  // array, so the right one must be bound before uiIndices_ is filled.
  void Fill(const void* data, size_t bytes) {
    glBindBuffer(target, id);
    // Growing to at least double keeps size changes rare: a capacity of 100 asked for 120 becomes
    // 200. It never shrinks.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // Passing no data gives the buffer fresh storage, so draws already queued keep the old
    // contents and the CPU need not wait for them. The minimum of 16 bytes avoids an empty buffer.
    glBufferData(target, static_cast<GLsizeiptr>(std::max<size_t>(capacity, 16)), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  }
};

// With a buffer bound, GL reads the pointer arguments of attribute and draw calls as byte offsets
// into it.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Window depth the view model is drawn into: [0, this]. The world lands in front of it only
// within a few millimetres of the near plane.
constexpr float kViewModelDepthRange = 0.1f;

class Gles3Backend final : public RenderBackend {
 public:
  ~Gles3Backend() override;
  bool Init(std::string& error);
  bool BeginFrame(int width, int height) override;
  void DrawPass(const CameraPass& pass) override;
  void Draw2D(std::span<const DrawList2D* const> lists, int width, int height) override;
  void EndFrame() override;
  void Finish() override { glFinish(); }
  std::shared_ptr<Texture2D> ReadScreen() override;
  std::shared_ptr<Texture2D> ReadTexture(const RenderTexture& target) override;
  const char* name() const override { return name_.c_str(); }

 private:
  // version is the mesh version last handled, whether or not it could be drawn; an indexCount of 0
  // marks one that has nothing to draw.
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
  };
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  // owner is only compared, never followed, so it may outlive its texture. It tells whether a
  // handle stored in a Texture2D really belongs to this backend.
  struct TextureEntry {
    const Texture2D* owner = nullptr;
    uint64_t version = 0;
    uint64_t lastFrame = 0;
  };

  GpuMesh* MeshFor(const Mesh& mesh);
  Target* TargetFor(const RenderTexture& rt);
  GLuint TextureFor(const Texture2D* texture, bool& flipV);
  void SetCommon(const Program& p, const CameraPass& pass, const Matrix4x4& viewProj);
  /// Blended lists switch between alpha and additive blending per batch.
  void DrawMeshes(std::span<const MeshBatch> batches, bool blended);
  void ReleaseGone();

  Program mesh_, sky_, shadow_, billboard_, line_, ui_;
  // Looked up once in Init because they are set again for single batches or passes; the other
  // uniform locations are looked up by name where they are used.
  GLint meshViewProj_ = -1, meshHasTex_ = -1, meshFlip_ = -1, meshAdditive_ = -1;
  GLuint skyVao_ = 0, skyVbo_ = 0;
  GLuint quadVbo_ = 0;  ///< corners (-1,-1)..(1,1) as a strip
  GLuint shadowVao_ = 0, billboardVao_ = 0, lineVao_ = 0, uiVao_ = 0;
  StreamBuffer instances_, shadowBuf_, billboardBuf_, lineBuf_, uiVerts_, uiIndices_;
  // A single white pixel, bound when there is no texture or its pixel data does not fit its size.
  // Multiplying by it changes nothing.
  GLuint white_ = 0;
  GLuint repeatSampler_ = 0, clampSampler_ = 0;
  // Elements of an unordered_map stay in place when others are added, so the pointers from MeshFor
  // and TargetFor remain valid until that entry is erased.
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, Target> targets_;
  // Keyed by GL texture name. Render textures are not in here; their colour images belong to
  // targets_.
  std::unordered_map<GLuint, TextureEntry> textures_;
  uint64_t frame_ = 0;
  int width_ = 0, height_ = 0;
  std::string name_;
};

// Needs a current context and is called once. A false return may leave only some of the objects
// created, which the destructor copes with.
bool Gles3Backend::Init(std::string& error) {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // glGetString returns null when no context is current, so this is tested before other GL work.
  if (!renderer || !version) {
    error = "no current OpenGL ES context";
    return false;
  }
  name_ = std::string(renderer) + " (" + version + ")";
  if (!Link(mesh_, kMeshVs, FragmentSource(kMeshFs, true), "mesh", error)) return false;
  if (!Link(sky_, kSkyVs, FragmentSource(kSkyFs, false), "sky", error)) return false;
  if (!Link(shadow_, kShadowVs, FragmentSource(kShadowFs, true), "shadow", error)) return false;
  if (!Link(billboard_, kBillboardVs, FragmentSource(kBillboardFs, true), "particle", error)) return false;
  if (!Link(line_, kLineVs, FragmentSource(kLineFs, true), "line", error)) return false;
  if (!Link(ui_, k2dVs, k2dFs, "2D", error)) return false;
  meshViewProj_ = mesh_.Loc("uViewProj");
  meshHasTex_ = mesh_.Loc("uHasTex");
  meshFlip_ = mesh_.Loc("uFlipV");
  meshAdditive_ = mesh_.Loc("uAdditive");
  // Both programs sample from texture unit 0. A uniform value stays with its program, so setting
  // it once is enough.
  for (const Program* p : {&mesh_, &ui_}) {
    glUseProgram(p->id);
    glUniform1i(p->Loc("uTex"), 0);
  }

  GLuint buffers[8];
  glGenBuffers(8, buffers);
  skyVbo_ = buffers[0];
  quadVbo_ = buffers[1];
  instances_.id = buffers[2];
  shadowBuf_.id = buffers[3];
  billboardBuf_.id = buffers[4];
  lineBuf_.id = buffers[5];
  uiVerts_.id = buffers[6];
  uiIndices_.id = buffers[7];
  uiIndices_.target = GL_ELEMENT_ARRAY_BUFFER;

  // One triangle reaching out to 3 covers the whole -1 to 1 square once clipped, with no diagonal
  // seam as two triangles would have.
  const float tri[6] = {-1, -1, 3, -1, -1, 3};
  const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  GLuint vaos[5];
  glGenVertexArrays(5, vaos);
  skyVao_ = vaos[0];
  shadowVao_ = vaos[1];
  billboardVao_ = vaos[2];
  lineVao_ = vaos[3];
  uiVao_ = vaos[4];

  glBindVertexArray(skyVao_);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(tri), tri, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  // Shadows and billboards share the quad's corners at location 0. Their per-instance attributes
  // are set in DrawPass, where the stream buffers have been filled.
  for (GLuint vao : {shadowVao_, billboardVao_}) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  }
  // A vertex array remembers the buffer's name and layout, not its storage, so this stays right
  // when Fill allocates anew.
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuf_.id);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), Offset(offsetof(LineVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), Offset(offsetof(LineVertex, color)));

  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVerts_.id);
  // The index buffer binding is stored in the vertex array, so binding uiVao_ later brings
  // uiIndices_ with it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices_.id);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), Offset(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), Offset(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), Offset(offsetof(Vertex2D, color)));
  glBindVertexArray(0);

  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const uint8_t px[4] = {255, 255, 255, 255};
  // A 1 x 1 image has a single mip level, so it is complete even under the mipmapping samplers.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // Sampling state lives in samplers so one texture can tile on a mesh and clamp in the UI.
  GLuint samplers[2];
  glGenSamplers(2, samplers);
  repeatSampler_ = samplers[0];
  clampSampler_ = samplers[1];
  for (GLuint s : samplers) {
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);

  // GL keeps an error flag until it is read, so one check here covers the setup calls above.
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    error = "GL error " + std::to_string(err) + " while setting up";
    return false;
  }
  return true;
}

// The context must still be current. GL ignores the name 0 in its delete calls, so this also works
// after an Init that stopped halfway.
Gles3Backend::~Gles3Backend() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
  // Textures keep their stale handle; the owner check in TextureFor makes them upload again
  // into a later context.
  for (auto& [name, entry] : textures_) {
    GLuint n = name;
    glDeleteTextures(1, &n);
  }
  for (Program* p : {&mesh_, &sky_, &shadow_, &billboard_, &line_, &ui_})
    if (p->id) glDeleteProgram(p->id);
  GLuint vaos[5] = {skyVao_, shadowVao_, billboardVao_, lineVao_, uiVao_};
  glDeleteVertexArrays(5, vaos);
  GLuint buffers[8] = {skyVbo_,          quadVbo_,    instances_.id, shadowBuf_.id,
                       billboardBuf_.id, lineBuf_.id, uiVerts_.id,   uiIndices_.id};
  glDeleteBuffers(8, buffers);
  glDeleteTextures(1, &white_);
  GLuint samplers[2] = {repeatSampler_, clampSampler_};
  glDeleteSamplers(2, samplers);
}

// Mesh and RenderTexture hand over the ids of released objects, and the GL objects are deleted
// here, at the start of a frame. An id missing from the map never had a GPU copy in this backend.
void Gles3Backend::ReleaseGone() {
  for (uint64_t uid : Mesh::TakeReleased()) {
    auto it = meshes_.find(uid);
    if (it == meshes_.end()) continue;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    meshes_.erase(it);
  }
  for (uint64_t uid : RenderTexture::TakeReleased()) {
    auto it = targets_.find(uid);
    if (it == targets_.end()) continue;
    glDeleteFramebuffers(1, &it->second.fbo);
    glDeleteTextures(1, &it->second.color);
    glDeleteRenderbuffers(1, &it->second.depth);
    targets_.erase(it);
  }
  // Texture2D has no hook for its end, so textures unused for a while are freed; one that is
  // drawn again later simply uploads again.
  if (frame_ % 300 == 0) {
    // Scans every 300 frames and frees what has gone unused for more than 600, so a texture goes
    // 601 to 900 frames after its last use. At 60 frames per second that is 10 to 15 seconds.
    for (auto it = textures_.begin(); it != textures_.end();) {
      if (frame_ - it->second.lastFrame > 600) {
        GLuint n = it->first;
        glDeleteTextures(1, &n);
        it = textures_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

// The size is kept for passes that draw to the screen and for ReadScreen, and is held to at least
// 1 x 1 for a window with no area.
bool Gles3Backend::BeginFrame(int width, int height) {
  ++frame_;
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  ReleaseGone();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  // glClear obeys the scissor box and the depth mask, so both are reset first; otherwise part of
  // the screen or the old depth could survive.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return true;
}

// Returns the GPU copy of a mesh, uploading it when its version has changed, or null when there is
// nothing to draw. The instance attributes are only enabled here; DrawMeshes must point them at
// data before drawing.
Gles3Backend::GpuMesh* Gles3Backend::MeshFor(const Mesh& mesh) {
  GpuMesh& g = meshes_[mesh.uid()];
  // A mesh that failed Validate keeps an indexCount of 0 and gives null here until its version
  // changes.
  if (g.version == mesh.version()) return g.indexCount ? &g : nullptr;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  mesh.gpuResident = true;
  // Recorded before validation so that a broken mesh is checked and logged once per version, not
  // every frame.
  g.version = mesh.version();
  g.indexCount = 0;
  std::string why;
  if (!mesh.Validate(&why)) {
    Log::Write(LogLevel::Error, "Mesh \"" + mesh.name + "\" cannot be drawn: " + why);
    return nullptr;
  }
  // Eight floats a vertex, 32 bytes: position at byte 0, normal at 12, uv at 24. A mesh without uv
  // gets zeros.
  std::vector<float> interleaved;
  interleaved.reserve(mesh.vertices.size() * 8);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector3& p = mesh.vertices[i];
    const Vector3& n = mesh.normals[i];
    Vector2 t = mesh.uv.empty() ? Vector2(0) : mesh.uv[i];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
  }
  // Bound before the index buffer and the attributes so that both are recorded in this mesh's
  // vertex array.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
               mesh.triangles.data(), GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(6 * sizeof(float)));
  // A divisor of 1 moves these attributes on once per instance instead of once per vertex. Their
  // pointers are left to DrawMeshes, since the offset depends on the batch.
  for (GLuint a = 3; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh.triangles.size());
  return &g;
}

// Creates the GL objects on first use and keeps them while the size matches. A new size gives the
// same names new storage, so the previous picture is lost.
Gles3Backend::Target* Gles3Backend::TargetFor(const RenderTexture& rt) {
  Target& t = targets_[rt.uid()];
  if (t.fbo && t.width == rt.width() && t.height == rt.height()) return &t;
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.color);
    if (rt.hasDepth()) glGenRenderbuffers(1, &t.depth);
  }
  rt.gpuResident = true;
  t.width = rt.width();
  t.height = rt.height();
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The image has one level and no mipmaps. Without this limit it would count as incomplete under
  // the mipmapping samplers and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (t.depth) {
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Write(LogLevel::Error, "Render texture " + std::to_string(t.width) + "x" + std::to_string(t.height) +
                                    " is not usable as a target on this GPU");
  return &t;
}

// Finds or uploads the GL texture for an image and says whether the shader must flip v. It may
// bind textures on the way, so callers bind the returned name themselves.
GLuint Gles3Backend::TextureFor(const Texture2D* texture, bool& flipV) {
  flipV = false;
  if (!texture) return white_;
  if (const auto* rt = dynamic_cast<const RenderTexture*>(texture)) {
    flipV = true;  // framebuffer rows run bottom-up
    auto it = targets_.find(rt->uid());
    return it != targets_.end() ? it->second.color : TargetFor(*rt)->color;
  }
  // Pixel data must hold exactly 4 bytes per pixel, or the upload would read past its end. The
  // width is widened to size_t first so that the product does not overflow int.
  if (texture->width() <= 0 || texture->height() <= 0 ||
      texture->pixels().size() != static_cast<size_t>(texture->width()) * texture->height() * 4)
    return white_;
  GLuint name = texture->gpuHandle;
  auto it = textures_.find(name);
  // A new name is made when the texture has none, when its handle is unknown here, as after the
  // sweep in ReleaseGone, or when GL has since given that name to another texture.
  if (name == 0 || it == textures_.end() || it->second.owner != texture) {
    glGenTextures(1, &name);
    it = textures_.insert_or_assign(name, TextureEntry{texture, 0, frame_}).first;
    texture->gpuHandle = name;
    texture->gpuVersion = 0;
  }
  // Marks the texture as used in this frame, which keeps the sweep in ReleaseGone away from it.
  it->second.lastFrame = frame_;
  if (it->second.version != texture->version() || texture->gpuVersion != texture->version()) {
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
    // The samplers blend between mip levels, so the smaller levels must be rebuilt after each
    // upload or they would show the old picture.
    glGenerateMipmap(GL_TEXTURE_2D);
    it->second.version = texture->version();
    texture->gpuVersion = texture->version();
  }
  return name;
}

// Makes the program current and sets the camera and fog values the world shaders share. Glm
// matrices are stored by column as GL expects, hence no transpose. GL ignores a location of -1, so
// a shader need not use each of these uniforms.
void Gles3Backend::SetCommon(const Program& p, const CameraPass& pass, const Matrix4x4& viewProj) {
  const Environment& env = *pass.environment;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.Loc("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
  glUniform3f(p.Loc("uEye"), pass.position.x, pass.position.y, pass.position.z);
  // These numbers have to match FogKeep, which compares at 0.5, 1.5 and 2.5 so that each mode
  // falls clearly between two limits.
  float mode = env.fogMode == FogMode::Off           ? 0.0f
               : env.fogMode == FogMode::Linear      ? 1.0f
               : env.fogMode == FogMode::Exponential ? 2.0f
                                                     : 3.0f;
  glUniform4f(p.Loc("uFog"), mode, env.fogStart, env.fogEnd, env.fogDensity);
  glUniform3f(p.Loc("uFogColor"), env.fogColor.r, env.fogColor.g, env.fogColor.b);
}

// Expects the mesh program to be current and instances_ to hold the pass's instance data. With
// blended set, the caller must already have enabled blending and turned depth writes off.
void Gles3Backend::DrawMeshes(std::span<const MeshBatch> batches, bool blended) {
  const GLsizei stride = sizeof(InstanceData);
  int additive = -1;  // the blending set up for the last batch; -1: none yet
  for (const MeshBatch& b : batches) {
    if (!b.mesh || !b.instanceCount) continue;
    GpuMesh* g = MeshFor(*b.mesh);
    if (!g) continue;
    // State is switched only when the kind of blending changes, so a run of alike batches costs
    // one switch. Batches are drawn in the order given.
    if (blended && additive != static_cast<int>(b.additive)) {
      additive = b.additive;
      if (b.additive) {
        // Glows show from both sides and add light whatever lies behind them.
        glDisable(GL_CULL_FACE);
        // Colour is added in proportion to alpha, while the factors zero and one leave the
        // target's own alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      } else {
        glEnable(GL_CULL_FACE);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      }
      glUniform1f(meshAdditive_, b.additive ? 1.0f : 0.0f);
    }
    glBindVertexArray(g->vao);
    // An attribute pointer takes the buffer bound to GL_ARRAY_BUFFER at the moment it is set, and
    // the vertex array does not restore that binding.
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id);
    // ES 3.0 has no draw call with a first instance, so the pointers are moved instead: a batch
    // starting at instance 10 reads from byte 10 * stride.
    size_t base = static_cast<size_t>(b.firstInstance) * stride;
    // A matrix takes four locations, one for each column of 16 bytes.
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                            Offset(base + offsetof(InstanceData, model) + c * 16));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, emission)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, params)));
    bool flip = false;
    GLuint tex = TextureFor(b.texture, flip);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    // The sampler overrides the texture's own settings. Repeat lets uv beyond 0 to 1 tile across a
    // mesh.
    glBindSampler(0, repeatSampler_);
    glUniform1f(meshHasTex_, b.texture ? 1.0f : 0.0f);
    glUniform1f(meshFlip_, flip ? 1.0f : 0.0f);
    glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instanceCount));
  }
  glBindVertexArray(0);
  // Puts back culling and normal blending if the last batch was additive, so the next user of the
  // mesh program does not inherit them.
  if (additive == 1) {
    glEnable(GL_CULL_FACE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1f(meshAdditive_, 0.0f);
  }
}

// Draws one camera's view: clear or sky, opaque meshes, shadows, lines, transparent meshes,
// billboards, then the view model. Opaque meshes go first and write depth, which hides blended
// parts behind them. A pass without an environment or with an empty viewport draws nothing.
void Gles3Backend::DrawPass(const CameraPass& pass) {
  if (!pass.environment) return;
  const Environment& env = *pass.environment;
  int targetW = width_, targetH = height_;
  if (pass.target) {
    Target* t = TargetFor(*pass.target);
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    targetW = t->width;
    targetH = t->height;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // Keeps the rectangle inside the target: on one 800 wide, x 600 with width 400 becomes width
  // 200.
  int x = std::clamp(pass.viewport[0], 0, targetW), y = std::clamp(pass.viewport[1], 0, targetH);
  int w = std::clamp(pass.viewport[2], 0, targetW - x), h = std::clamp(pass.viewport[3], 0, targetH - y);
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  // The viewport does not limit glClear but the scissor does, so a camera covering part of the
  // screen leaves the rest alone.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  Matrix4x4 viewProj = pass.projection * pass.view;
  // lightDirection points the way the light travels; the shaders need the direction towards it.
  Vector3 toLight = -Vec3::Normalized(env.lightDirection);

  switch (pass.clear) {
    case CameraClearFlags::SolidColor:
      glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Skybox: {
      // Colour is not cleared because the sky covers every pixel of the viewport.
      glClear(GL_DEPTH_BUFFER_BIT);
      // With the depth test off GL writes no depth either, so the sky leaves the cleared depth
      // untouched.
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      glDisable(GL_CULL_FACE);
      glUseProgram(sky_.id);
      Matrix4x4 inv = glm::inverse(viewProj);
      glUniformMatrix4fv(sky_.Loc("uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
      glUniform3f(sky_.Loc("uEye"), pass.position.x, pass.position.y, pass.position.z);
      glUniform3f(sky_.Loc("uTop"), env.skyTop.r, env.skyTop.g, env.skyTop.b);
      glUniform3f(sky_.Loc("uHorizon"), env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b);
      glUniform3f(sky_.Loc("uToLight"), toLight.x, toLight.y, toLight.z);
      glUniform3f(sky_.Loc("uLightColor"), env.lightColor.r, env.lightColor.g, env.lightColor.b);
      glBindVertexArray(skyVao_);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      break;
    }
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }

  // Opaque meshes.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // meshes wind clockwise, see Mesh.cpp
  glDisable(GL_BLEND);
  // The opaque, transparent and view model batches all index into this one buffer, so it is filled
  // once and must not be refilled during the pass.
  instances_.Fill(pass.instances.data(), pass.instances.size_bytes());
  // Uniforms stay with the program, so the transparent and view model draws below only need to
  // make it current again.
  SetCommon(mesh_, pass, viewProj);
  glUniform3f(mesh_.Loc("uToLight"), toLight.x, toLight.y, toLight.z);
  glUniform3f(mesh_.Loc("uLightColor"), env.lightColor.r, env.lightColor.g, env.lightColor.b);
  glUniform3f(mesh_.Loc("uAmbientSky"), env.ambientSky.r, env.ambientSky.g, env.ambientSky.b);
  glUniform3f(mesh_.Loc("uAmbientGround"), env.ambientGround.r, env.ambientGround.g, env.ambientGround.b);
  glUniform1f(meshAdditive_, 0.0f);
  DrawMeshes(pass.opaque, false);

  // Everything after this blends and leaves depth alone.
  glEnable(GL_BLEND);
  // Alpha has its own factors so that it adds up as coverage: a source alpha of 0.5 over an empty
  // target gives 0.5, where the colour factors would give 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still tested against depth but do not write it, so they cannot cut holes
  // into each other.
  glDepthMask(GL_FALSE);

  if (!pass.shadows.empty()) {
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the discs slightly towards the viewer in depth, which keeps them from
    // flickering against the ground they lie on.
    glPolygonOffset(-1.0f, -4.0f);
    SetCommon(shadow_, pass, viewProj);
    shadowBuf_.Fill(pass.shadows.data(), pass.shadows.size_bytes());
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowBuf_.id);
    glEnableVertexAttribArray(1);
    // Reads four floats from position onwards, so the value the shader uses as radius has to
    // follow position directly in ShadowDisc.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowDisc), Offset(offsetof(ShadowDisc, position)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ShadowDisc), Offset(offsetof(ShadowDisc, opacity)));
    glVertexAttribDivisor(2, 1);
    // Draws the four quad corners once per disc; the divisors of 1 set above give each copy its
    // own data.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(pass.shadows.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  if (!pass.lines.empty()) {
    glDisable(GL_CULL_FACE);
    SetCommon(line_, pass, viewProj);
    lineBuf_.Fill(pass.lines.data(), pass.lines.size_bytes());
    // The attributes were recorded in Init, so binding the vertex array is enough.
    glBindVertexArray(lineVao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pass.lines.size()));
  }

  if (!pass.transparent.empty()) {
    glEnable(GL_CULL_FACE);
    // The shadow and line draws may have switched programs, and the uniform calls in DrawMeshes
    // act on the current one.
    glUseProgram(mesh_.id);
    DrawMeshes(pass.transparent, true);
  }

  if (!pass.billboards.empty()) {
    glDisable(GL_CULL_FACE);
    SetCommon(billboard_, pass, viewProj);
    // Camera axes in world space: rows of the view matrix.
    Vector3 right(pass.view[0][0], pass.view[1][0], pass.view[2][0]);
    Vector3 up(pass.view[0][1], pass.view[1][1], pass.view[2][1]);
    glUniform3f(billboard_.Loc("uRight"), right.x, right.y, right.z);
    glUniform3f(billboard_.Loc("uUp"), up.x, up.y, up.z);
    GLint additiveLoc = billboard_.Loc("uAdditive");
    billboardBuf_.Fill(pass.billboards.data(), pass.billboards.size_bytes());
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuf_.id);
    glEnableVertexAttribArray(1);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribDivisor(2, 1);
    // One upload serves all batches; the pointers move to each batch's first billboard, as in
    // DrawMeshes. Blending is set for each batch because glowing and covering particles can
    // alternate.
    for (const BillboardBatch& b : pass.billboardBatches) {
      if (!b.count) continue;
      size_t base = static_cast<size_t>(b.first) * sizeof(Billboard);
      glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), Offset(base + offsetof(Billboard, position)));
      glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), Offset(base + offsetof(Billboard, color)));
      if (b.additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glUniform1f(additiveLoc, b.additive ? 1.0f : 0.0f);
      glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(b.count));
    }
  }

  if (!pass.viewModelOpaque.empty() || !pass.viewModelTransparent.empty()) {
    // The held weapon goes last, squeezed into the front of the depth range: it still hides
    // itself correctly, but a wall it pokes into (it reaches past the player's capsule) never
    // covers it.
    glDepthRangef(0.0f, kViewModelDepthRange);
    glUseProgram(mesh_.id);
    glEnable(GL_CULL_FACE);
    // The blended draws before this left blending on and depth writes off. The weapon needs depth
    // writes so that its nearer parts hide the farther ones.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawMeshes(pass.viewModelOpaque, false);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawMeshes(pass.viewModelTransparent, true);
    // The depth range is global state; left as it was, the next pass would be squeezed into it
    // too.
    glDepthRangef(0.0f, 1.0f);
  }
  glBindVertexArray(0);
  // Leaves depth writes on, the scissor off and normal blending for whatever draws next.
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (pass.target) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the lists onto the screen in order, so later ones cover earlier ones. There is no depth
// test; order alone decides what lies on top.
void Gles3Backend::Draw2D(std::span<const DrawList2D* const> lists, int width, int height) {
  if (lists.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(ui_.id);
  glUniform2f(ui_.Loc("uScreen"), static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
  GLint flipLoc = ui_.Loc("uFlipV");
  glActiveTexture(GL_TEXTURE0);
  // Clamping keeps the opposite edge of an image from bleeding in at its border when it is
  // filtered.
  glBindSampler(0, clampSampler_);
  glBindVertexArray(uiVao_);
  for (const DrawList2D* list : lists) {
    if (list->vertices.empty() || list->indices.empty()) continue;
    // The same two buffers are refilled for each list. Fill gives them new storage, so the draws
    // queued for the list before are not disturbed.
    uiVerts_.Fill(list->vertices.data(), list->vertices.size() * sizeof(Vertex2D));
    uiIndices_.Fill(list->indices.data(), list->indices.size() * sizeof(uint32_t));
    for (const DrawCommand2D& cmd : list->commands) {
      // A command past the end of its list is a submitter's bug; skip it rather than read past the buffer.
      if (cmd.indexCount == 0 || static_cast<size_t>(cmd.firstIndex) + cmd.indexCount > list->indices.size()) continue;
      if (cmd.clipped) {
        // Rounds outwards so that pixels only partly inside the clip stay visible: x 10.4 with
        // width 5.2 runs from 10 to 16, 6 pixels wide.
        int cx = static_cast<int>(std::floor(cmd.clip.x)), cy = static_cast<int>(std::floor(cmd.clip.y));
        int cw = static_cast<int>(std::ceil(cmd.clip.x + cmd.clip.width)) - cx;
        int ch = static_cast<int>(std::ceil(cmd.clip.y + cmd.clip.height)) - cy;
        // GL rejects a negative scissor size and would keep the old box, so an empty clip skips
        // the command.
        if (cw <= 0 || ch <= 0) continue;
        glEnable(GL_SCISSOR_TEST);
        glScissor(cx, cy, cw, ch);
      } else {
        // Needed because the command before this one may have left the scissor on.
        glDisable(GL_SCISSOR_TEST);
      }
      bool flip = false;
      glBindTexture(GL_TEXTURE_2D, TextureFor(cmd.texture, flip));
      glUniform1f(flipLoc, flip ? 1.0f : 0.0f);
      // The start is a byte offset into the index buffer: firstIndex 6 begins at byte 24.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                     Offset(static_cast<size_t>(cmd.firstIndex) * sizeof(uint32_t)));
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

// Only returns to the screen's framebuffer; no buffers are swapped here.
void Gles3Backend::EndFrame() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

namespace {
/// The bound framebuffer's pixels as a picture, top row first (GL reads bottom-up).
std::shared_ptr<Texture2D> ReadBound(int width, int height, bool opaque) {
  glFinish();  // offscreen swaps do not wait for the GPU
  // The width is widened first so that the byte count is computed in size_t and does not overflow
  // int.
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  if (glGetError() != GL_NO_ERROR) return nullptr;
  std::vector<uint8_t> flipped(rows.size());
  size_t stride = static_cast<size_t>(width) * 4;
  // Row y goes to row height - 1 - y, so in a picture 3 rows high the first row read ends up last.
  for (int y = 0; y < height; ++y)
    std::memcpy(&flipped[static_cast<size_t>(height - 1 - y) * stride], &rows[static_cast<size_t>(y) * stride], stride);
  if (opaque)
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  auto tex = std::make_shared<Texture2D>();
  tex->SetPixels(width, height, std::move(flipped));
  tex->Apply();
  return tex;
}
}  // namespace

// Uses the size given to the last BeginFrame, so it has to be called after one and before the
// picture is discarded.
std::shared_ptr<Texture2D> Gles3Backend::ReadScreen() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ReadBound(width_, height_, true);  // the screen has no alpha to keep
}

// Gives null for a target this backend has not yet drawn to or sampled. Alpha is kept, and the
// screen is bound again afterwards.
std::shared_ptr<Texture2D> Gles3Backend::ReadTexture(const RenderTexture& target) {
  auto it = targets_.find(target.uid());
  if (it == targets_.end() || !it->second.fbo) return nullptr;
  glBindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
  auto tex = ReadBound(it->second.width, it->second.height, false);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return tex;
}

}  // namespace

// Returns null on failure and writes the reason only if error is given. The half-built backend is
// destroyed on the way out, which frees whatever Init had made, so the context must stay current
// until this returns.
std::unique_ptr<RenderBackend> CreateGles3Backend(std::string* error) {
  auto backend = std::make_unique<Gles3Backend>();
  std::string why;
  if (!backend->Init(why)) {
    if (error) *error = why;
    return nullptr;
  }
  return backend;
}

}  // namespace engine::render
