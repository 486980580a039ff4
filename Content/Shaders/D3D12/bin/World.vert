#version 450
// World sprites and meshes: the batch's camera ("u_modelView": view to clip, then screen to clip)
// places each vertex on screen and its drawing-order depth gives its depth. A vertex drawn without
// parallax (TEXCOORD3.z is -1: GUI quads, screen-space sprites, debug shapes the caller converted
// to the screen) is in screen pixels and takes the screen matrix, so it stays where it is put
// whichever way the world camera moves; every other vertex is a world point. The colour, both
// texture coordinate pairs, the normal, the centre/depth/parameter group and the shader vector
// (the drawable's added colour) pass on.
layout(location = 0) in vec4 POSITION;
layout(location = 1) in vec3 NORMAL;
layout(location = 2) in vec4 COLOR;
layout(location = 3) in vec4 TEXCOORD0;
layout(location = 4) in vec4 TEXCOORD3;
layout(location = 5) in vec3 TEXCOORD5;

layout(std140, binding = 0) uniform ViewUniforms
{
    mat4 u_modelView[2];
};

out vec4 vColor;
out vec4 vUv;
out vec3 vNormal;
out vec4 vCentre;
out vec3 vVector;

void main()
{
    vColor = COLOR;
    vUv = TEXCOORD0;
    vNormal = NORMAL;
    vCentre = TEXCOORD3;
    vVector = TEXCOORD5;
    const bool screenSpace = TEXCOORD3.z < -0.5;
    gl_Position = u_modelView[screenSpace ? 1 : 0] * vec4(POSITION.xyz, 1.0);
    // The depth is the drawable's place in the drawing order (POSITION.w: 1 for the first layer,
    // smaller for everything drawn after it), so the depth test and the opaque pre-pass keep what
    // is drawn later in front, wherever the sprites stand in the world.
    gl_Position.z = clamp(POSITION.w, 0.0, 1.0) * gl_Position.w;
}
