#version 450
// Darker colour: the layer ("Texture") where it is darker than the backdrop
// ("Base": the world image the layer is composited onto).
// Colours are taken unpremultiplied; the result is premultiplied by the layer's alpha.
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(binding = 2) uniform sampler2D Base;
layout(location = 0) out vec4 outColor;

float Luminance(vec3 c)
{
    return dot(c, vec3(0.299, 0.587, 0.114));
}

void main()
{
    vec4 layer = texture(Texture, vUv) * vColor;
    vec4 back = texture(Base, vUv);
    layer.rgb /= max(layer.a, 1e-4);
    vec3 mixed = Luminance(layer.rgb) < Luminance(back.rgb) ? layer.rgb : back.rgb;
    outColor = vec4(mixed * layer.a, layer.a);
}
