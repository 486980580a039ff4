#version 450
// Model shadow meshes into the shadow target: opaque shadow, its depth kept in red.
layout(location = 0) out vec4 outColor;

void main()
{
    outColor = vec4(gl_FragCoord.z, 0.0, 0.0, 1.0);
}
