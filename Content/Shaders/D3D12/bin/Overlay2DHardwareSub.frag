#version 450
// The subtractive half of an overlay done by blending: the layer darkened around grey
// (what lies below 0.5, doubled).
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

void main()
{
    vec4 layer = texture(Texture, vUv) * vColor;
    outColor = vec4(max(0.5 * layer.a - layer.rgb, 0.0) * 2.0, layer.a);
}
