#version 450
// The additive half of an overlay done by blending: the layer brightened around grey
// (what lies above 0.5, doubled).
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

void main()
{
    vec4 layer = texture(Texture, vUv) * vColor;
    outColor = vec4(max(layer.rgb - 0.5 * layer.a, 0.0) * 2.0, layer.a);
}
