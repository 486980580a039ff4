#version 450
// Reduces a column of the occlusion target into one texel of the one-row shadow map: shadowed
// (red 0) when any texel of the column is covered, lit (red 1) otherwise. Occluders are drawn
// opaque red on an opaque black clear, so coverage is the red channel (alpha is 1 everywhere).
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

void main()
{
    ivec2 size = textureSize(Texture, 0);
    int column = clamp(int(vUv.x * float(size.x)), 0, size.x - 1);
    float covered = 0.0;
    for (int row = 0; row < size.y; ++row)
        covered = max(covered, texelFetch(Texture, ivec2(column, row), 0).r);
    outColor = vec4(vec3(1.0 - step(0.01, covered * vColor.a)), 1.0);
}
