#version 330 core

// The metaballs' sky around the balls in the frames they draw straight into the window (see
// VS_Metaballs.glsl), burnt as the pixelizer burns its picture: the same values, to the bit, as
// the pixelizer's sky at pixelBurn 0. Drawn over the whole window after the metaballs pass,
// whose depth keeps it off their block, so it shades only the pixels outside. Everything per
// frame is worked out here, per corner, and handed on as flat varyings.

layout(location = 0) in vec3 corner;

uniform float imageBurn;

// The pixel's centre in window pixels, as gl_FragCoord.xy has it on the 1280 x 720 window.
noperspective out vec2 pixelCentre;
flat out vec3 heatWeights;      // brightness weights times the exposure
flat out vec3 fireGain;         // the heat ramp, scaled by imageBurn
flat out vec3 fireOnset;
flat out float fireCeiling;     // imageBurn
flat out float keep;
// The camera's ray through a point of the window: rayBase + x rayStepX + y rayStepY (pixels).
flat out vec3 rayBase;
flat out vec3 rayStepX;
flat out vec3 rayStepY;
// The sky's floor grid as the metaballs' vertex stage has it.
flat out vec2 groundOrigin;
flat out float groundDepth;

const vec2 windowSize = vec2(1280.0, 720.0);
// The metaballs' camera, as VS_Pixelizer.glsl has it.
const vec3 eye = vec3(2.0, 0.5, 2.0);
const float halfViewHeight = 0.62;
const float floorHeight = -2.6;

void main()
{
    pixelCentre = (corner.xy * 0.5 + 0.5) * windowSize;
    float exposure = 1.0 + 2.0 * imageBurn;
    heatWeights = exposure * vec3(0.3, 0.55, 0.15);
    fireGain = imageBurn * vec3(2.4, 1.6, 1.3);
    fireOnset = imageBurn * vec3(0.12, 0.3, 0.62);
    fireCeiling = imageBurn;
    keep = 1.0 + imageBurn * (0.3 * exposure - 1.0);
    vec3 forward = normalize(-eye);
    vec3 right = normalize(cross(forward, vec3(0.0, 1.0, 0.0)));
    vec3 up = normalize(cross(right, forward));
    vec2 halfView = vec2(windowSize.x / windowSize.y, 1.0) * halfViewHeight;
    rayStepX = right * (2.0 * halfView.x / windowSize.x);
    rayStepY = up * (2.0 * halfView.y / windowSize.y);
    rayBase = forward - halfView.x * right - halfView.y * up;
    groundOrigin = 0.5 * eye.xz + 0.5;
    groundDepth = 0.5 * (eye.y - floorHeight);
    gl_Position = vec4(corner.xy, 0.0, 1.0);
}
