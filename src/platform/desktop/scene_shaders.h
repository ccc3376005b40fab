#pragma once
// GLSL of the 3D pass, in the language OpenGL ES 3.0 and OpenGL 3.3 core share.
//
// A software rasteriser runs both sides of a branch for every pixel, so each kind of surface has a
// program of its own (the scene programs differ by the defines before the source) and the per-pixel
// work is only what that kind needs: the sun is worked out per vertex, and the fog from one
// interpolated value, the depth along the view, which stays exact across the largest face.

namespace desktop::shaders {

/// Put before the scene sources for a textured surface.
inline constexpr const char* textured = "#define TEXTURED 1\n";
/// Put before the scene sources for a lamp: its own colour, neither lit by the sun nor fogged.
inline constexpr const char* lamp = "#define LAMP 1\n";
/// Put before the scene sources (with `textured`) for marks blended with what lies under them:
/// unlit, since what is under them is lit already, and fading in the fog to u_unchanged, the
/// colour that leaves what is under them as it is (white when multiplied, black when added).
inline constexpr const char* mark = "#define MARK 1\n";

inline constexpr const char* scene_vertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view_projection;
#ifndef LAMP
uniform mat3 u_normal_matrix;
uniform vec3 u_paint;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_eye;
uniform vec3 u_view_forward;
uniform float u_fog_density;
out vec3 v_color;
out float v_fog_depth;
#endif
#ifdef TEXTURED
out vec2 v_uv;
#endif
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
#ifndef LAMP
#ifdef MARK
    v_color = a_color.rgb * u_paint;
#else
    vec3 n = normalize(u_normal_matrix * a_normal);
    vec3 light = u_ambient * (0.8 + 0.2 * n.y) + u_sun_color * max(dot(n, u_sun_direction), 0.0);
    v_color = a_color.rgb * u_paint * light;
#endif
    v_fog_depth = dot(world.xyz - u_eye, u_view_forward) * u_fog_density;
#endif
#ifdef TEXTURED
    v_uv = a_uv;
#endif
    gl_Position = u_view_projection * world;
}
)";

inline constexpr const char* scene_fragment = R"(
#ifdef LAMP
uniform vec3 u_emit;
#else
in vec3 v_color;
in float v_fog_depth;
uniform vec3 u_fog_color;
uniform vec3 u_unchanged;
#endif
#ifdef TEXTURED
in vec2 v_uv;
uniform sampler2D u_texture;
#endif
out vec4 o_color;
void main() {
#ifdef LAMP
    o_color = vec4(u_emit, 1.0);
#else
    vec3 color = v_color;
#ifdef TEXTURED
    color *= texture(u_texture, v_uv).rgb;
#endif
    // Squared-exponential fog: 1 - e^(-d^2), with e^x written as 2^(x log2 e).
    float clear = exp2(-1.4427 * v_fog_depth * v_fog_depth);
#ifdef MARK
    o_color = vec4(mix(u_unchanged, color, clear), 1.0);
#else
    o_color = vec4(mix(u_fog_color, color, clear), 1.0);
#endif
#endif
}
)";

// A dome of sky round the eye, drawn last at the far plane so that only the pixels no object
// covers are filled. Its texture coordinates and the haze over the horizon are worked out per
// vertex, so a sky pixel costs one texture read.
inline constexpr const char* sky_vertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_view_rotation_projection;
uniform float u_haze;
out vec2 v_uv;
out float v_clear;
void main() {
    v_uv = a_uv;
    v_clear = 1.0 - exp(-max(a_position.y, 0.0) * u_haze);
    vec4 p = u_view_rotation_projection * vec4(a_position, 1.0);
    gl_Position = p.xyww;
}
)";

inline constexpr const char* sky_fragment = R"(
in vec2 v_uv;
in float v_clear;
uniform sampler2D u_sky;
uniform vec3 u_fog_color;
out vec4 o_color;
void main() {
    o_color = vec4(mix(u_fog_color, texture(u_sky, v_uv).rgb, v_clear), 1.0);
}
)";

}  // namespace desktop::shaders
