#version 450
// A depth texture copied into the depth target: its red channel becomes the depth.
in vec4 vColor;
in vec2 vUv;
layout(binding = 0) uniform sampler2D Texture;
layout(location = 0) out vec4 outColor;

void main()
{
    float depth = texture(Texture, vUv).r;
    gl_FragDepth = depth;
    outColor = vec4(depth) * vColor;
}
