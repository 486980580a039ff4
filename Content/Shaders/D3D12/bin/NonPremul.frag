#version 450
// A texture whose colour is not premultiplied, premultiplied here.
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

void main()
{
    vec4 texel = texture(Texture, vUv) * vColor;
    outColor = vec4(texel.rgb * texel.a, texel.a);
}
