#version 450
// A texture copied with its colour inverted (premultiplied), times the vertex colour.
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

void main()
{
    vec4 texel = texture(Texture, vUv);
    outColor = vec4(texel.a - texel.rgb, texel.a) * vColor;
}
