#pragma once
// GLSL of the 3D pass, in the language OpenGL ES 3.0 and OpenGL 3.3 core share.

namespace desktop::shaders {

// Light is worked out per vertex (one sun on flat faces needs no more); fog per pixel, since a
// large face such as the ground spans every distance.
inline constexpr const char* scene_vertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view_projection;
uniform mat3 u_normal_matrix;
uniform int u_mode;
uniform vec4 u_paint;
uniform vec4 u_emit;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
out vec3 v_world;
out vec2 v_uv;
out vec3 v_color;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_uv = a_uv;
    if (u_mode == 2) {
        v_color = u_emit.rgb;
    } else {
        vec3 n = normalize(u_normal_matrix * a_normal);
        vec3 light = u_ambient * (0.8 + 0.2 * n.y) + u_sun_color * max(dot(n, u_sun_direction), 0.0);
        v_color = (u_mode == 1 ? u_paint.rgb : a_color.rgb) * light;
    }
    gl_Position = u_view_projection * world;
}
)";

// u_mode: 0 lit with the vertex colour, 1 lit with the paint colour, 2 a lamp showing u_emit
// (through fog at half strength, so a lamp reads from afar).
inline constexpr const char* scene_fragment = R"(
in vec3 v_world;
in vec2 v_uv;
in vec3 v_color;
uniform sampler2D u_texture;
uniform int u_mode;
uniform bool u_textured;
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform float u_fog_density;
out vec4 o_color;
void main() {
    float depth = length(v_world - u_eye) * u_fog_density;
    float fog = 1.0 - exp2(-1.4427 * depth * depth);
    vec3 color = v_color;
    if (u_mode == 2) fog *= 0.5;
    else if (u_textured) color *= texture(u_texture, v_uv).rgb;
    o_color = vec4(mix(color, u_fog_color, fog), 1.0);
}
)";

// One triangle over the whole screen at the far plane, drawn last so that only the pixels no
// object covers look up the sky in their view direction.
inline constexpr const char* sky_vertex = R"(
out vec2 v_ndc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

inline constexpr const char* sky_fragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverse_view_projection;
uniform vec3 u_eye;
uniform sampler2D u_sky;
uniform vec3 u_fog_color;
uniform float u_haze;
out vec4 o_color;
void main() {
    vec4 far_point = u_inverse_view_projection * vec4(v_ndc, 1.0, 1.0);
    vec3 direction = normalize(far_point.xyz / far_point.w - u_eye);
    float elevation = clamp(direction.y, 0.0, 1.0);
    float around = atan(direction.x, direction.z) / 6.2831853 + 0.5;
    vec3 sky = textureLod(u_sky, vec2(around, 1.0 - elevation), 0.0).rgb;
    float horizon = exp(-elevation * u_haze);
    o_color = vec4(mix(sky, u_fog_color, horizon), 1.0);
}
)";

}  // namespace desktop::shaders
