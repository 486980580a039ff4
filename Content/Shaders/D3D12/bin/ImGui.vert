#version 450
// Dear ImGui's vertices: positions in display units placed by the projection of the display
// rectangle; the texture coordinates and the colour pass on.
layout(location = 0) in vec2 Position;
layout(location = 1) in vec2 UV;
layout(location = 2) in vec4 Color;

layout(std140, binding = 0) uniform ImGuiProjection
{
    mat4 u_Projection;
};

out vec2 vUv;
out vec4 vColor;

void main()
{
    vUv = UV;
    vColor = Color;
    gl_Position = u_Projection * vec4(Position, 0.0, 1.0);
}
