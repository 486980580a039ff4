// Draws the demo content's small prop, unit, screen and map pictures, the source of their textures
// in the demo packages (Assets/Packages.txt says which package takes which):
//
//   DemoArt OUT_DIR
//
// Each picture is drawn from its entry in the table below (size, colour and shape) and written as
// OUT_DIR/<name>.png, the name being its texture path ("Props/Crate"); a unit's figure is drawn
// once for each of its eight facings, as the frames OUT_DIR/<name>0001.png to <name>0008.png of a
// book animation with eight angles (the first faces east, each next one 45 degrees further
// clockwise on the screen). The files it wrote are listed on standard output, one a line, in table
// order. The pictures are plain shaded shapes, so
// that the maps show every thing at its size and the live editor can pick it. The settings' pictures
// follow: the toggles' on and off switches and the input glyphs of the key mapping screen and the
// prompts (keycaps with their key's name or, where keyboards of other languages name it otherwise,
// the keyboard standard's symbol, the mouse with its pressed part, the pad's buttons), whose
// names are the glyph paths the controls ask for. Exit status 0, 1 for a usage error, 2 when a file
// cannot be written.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

enum class DemoShape
{
    Block,   // a box seen from above the front: a light top face over a darker front face
    Frame,   // a flat panel of one shade inside a lighter one-pixel border, lit nowhere else
    Bar,     // a frame over the picture's left 95 %, clear in the rest: a slider shows at most 95 %
             // of its fill picture, so a full fill covers a track drawn the same way to its end
    Column,  // a rounded column: a light ellipse over a shaded body
    Figure,  // a standing figure: a head over a body
    Facing,  // a unit's standing figure in its eight facings: the face and the arm show the way
    Patch,   // a flat patch on the ground
    Flame,   // a small bright flame
    Pennant, // a cloth hanging from a dark rod along its top, a lighter band across it, its lower
             // edge cut in a V
};

struct DemoPicture
{
    const char* mName;
    int mWidth;
    int mHeight;
    uint8_t mRed;
    uint8_t mGreen;
    uint8_t mBlue;
    DemoShape mShape;
};

constexpr DemoPicture kDemoPictures[] = {
    {"Props/Crate", 48, 64, 150, 105, 60, DemoShape::Block},
    {"Props/CrateHeavy", 48, 72, 110, 80, 50, DemoShape::Block},
    {"Props/Pillar", 64, 160, 170, 165, 155, DemoShape::Column},
    {"Props/Barrel", 32, 48, 125, 80, 45, DemoShape::Column},
    {"Props/Wall", 128, 112, 120, 115, 110, DemoShape::Block},
    {"Props/Hedge", 96, 48, 60, 120, 55, DemoShape::Block},
    {"Props/Archway", 160, 128, 140, 125, 105, DemoShape::Block},
    {"Props/Statue", 48, 128, 185, 185, 175, DemoShape::Figure},
    {"Props/Lodestone", 32, 40, 80, 70, 110, DemoShape::Column},
    {"Props/Drain", 48, 32, 60, 60, 65, DemoShape::Patch},
    {"Props/TorchFlame", 16, 24, 255, 180, 60, DemoShape::Flame},
    {"Props/Dummy", 32, 96, 175, 145, 95, DemoShape::Figure},
    {"Props/Gravel", 192, 128, 140, 130, 115, DemoShape::Patch},
    {"Props/Banner", 32, 64, 150, 40, 45, DemoShape::Pennant},
    {"Hero/Idle", 40, 72, 70, 120, 210, DemoShape::Facing},
    {"Hero/Fire", 40, 72, 95, 145, 230, DemoShape::Facing},
    {"Enemies/Base/Idle", 48, 80, 190, 70, 60, DemoShape::Facing},
    {"Enemies/Grunt/Idle", 48, 80, 170, 95, 55, DemoShape::Facing},
    {"Enemies/Grunt/Walk", 48, 80, 180, 105, 60, DemoShape::Facing},
    {"Enemies/Brute/Idle", 64, 104, 140, 55, 70, DemoShape::Facing},
    {"Props/Font", 40, 56, 90, 150, 210, DemoShape::Column},
    {"Projectiles/Bolt", 24, 12, 230, 240, 255, DemoShape::Flame},
    {"Projectiles/Shot", 16, 16, 255, 120, 60, DemoShape::Flame},
    // The pictures of the packages the launch loads before any map, one package each (see
    // Assets/Packages.txt), and the maps' own ground patches.
    {"GUI/LaunchLogo", 256, 96, 200, 170, 90, DemoShape::Block},
    {"GUI/LoadingBar", 600, 12, 160, 200, 216, DemoShape::Block},
    {"Dev/Grid", 64, 64, 90, 90, 100, DemoShape::Patch},
    // The frame of panels; the menu button's frame at the button's size (240 x 48 of the 1920 x
    // 1080 layouts) and the pause menu's wider one (360 x 48, for its longer labels); the slider's
    // track and its fill over it, the bar 96 pixels wide in both.
    {"GUI/Panel", 96, 64, 40, 45, 60, DemoShape::Frame},
    {"GUI/Button", 240, 48, 40, 45, 60, DemoShape::Frame},
    {"GUI/ButtonWide", 360, 48, 40, 45, 60, DemoShape::Frame},
    {"GUI/SliderTrack", 101, 64, 40, 45, 60, DemoShape::Bar},
    {"GUI/SliderFill", 101, 64, 200, 160, 80, DemoShape::Bar},
    {"GUI/Cursor", 16, 24, 240, 240, 240, DemoShape::Flame},
    {"GUI/Icons/ManaCrystal", 16, 24, 120, 190, 255, DemoShape::Flame},
    {"GUI/HUD/tooltip_arrow", 16, 16, 240, 200, 110, DemoShape::Flame},
    {"Fx/Glow", 32, 32, 255, 220, 150, DemoShape::Flame},
    {"Scripts/Marker", 16, 16, 220, 60, 200, DemoShape::Patch},
    {"Maps/F_Opening01/Ground", 128, 64, 95, 105, 80, DemoShape::Patch},
    {"Maps/Courtyard01/Ground", 128, 64, 115, 105, 90, DemoShape::Patch},
    {"Maps/Crypts/Ground", 128, 64, 70, 70, 85, DemoShape::Patch},
};

constexpr int kChannels = 4;

class DemoCanvas
{
public:
    DemoCanvas(int width, int height) : mWidth(width), mHeight(height), mPixels(size_t(width) * height * kChannels) {}

    void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
    {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return;
        uint8_t* pixel = &mPixels[(size_t(y) * mWidth + x) * kChannels];
        pixel[0] = r;
        pixel[1] = g;
        pixel[2] = b;
        pixel[3] = a;
    }

    // The colour scaled by `shade` (1 keeps it), opaque.
    void Shade(int x, int y, const DemoPicture& picture, float shade)
    {
        auto scaled = [shade](uint8_t channel) {
            return static_cast<uint8_t>(std::clamp(static_cast<float>(channel) * shade, 0.0f, 255.0f));
        };
        Set(x, y, scaled(picture.mRed), scaled(picture.mGreen), scaled(picture.mBlue), 255);
    }

    bool Write(const std::string& path) const
    {
        return stbi_write_png(path.c_str(), mWidth, mHeight, kChannels, mPixels.data(), mWidth * kChannels) != 0;
    }

    int mWidth;
    int mHeight;
    std::vector<uint8_t> mPixels;
};

bool InEllipse(float x, float y, float cx, float cy, float rx, float ry)
{
    const float dx = (x - cx) / rx;
    const float dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

// Calls shade(x, y, fx, fy) for every pixel, with the pixel's centre in fx, fy.
template <typename Shade>
void ForEachPixel(const DemoPicture& p, Shade shade)
{
    for (int y = 0; y < p.mHeight; ++y)
    {
        for (int x = 0; x < p.mWidth; ++x)
            shade(x, y, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    }
}

void DrawBlock(DemoCanvas& canvas, const DemoPicture& p)
{
    // The top face takes the upper third, the front face the rest; a one-pixel dark outline.
    const int top = p.mHeight / 3;
    ForEachPixel(p, [&](int x, int y, float, float) {
        const bool edge = x == 0 || y == 0 || x == p.mWidth - 1 || y == p.mHeight - 1 || y == top;
        float shade = y < top ? 1.25f : 0.85f - 0.25f * static_cast<float>(y - top) / static_cast<float>(p.mHeight);
        // Planks on the front face.
        if (y > top && (y - top) % 12 == 0)
            shade *= 0.8f;
        canvas.Shade(x, y, p, edge ? 0.4f : shade);
    });
}

void DrawFrame(DemoCanvas& canvas, const DemoPicture& p)
{
    ForEachPixel(p, [&](int x, int y, float, float) {
        const bool edge = x == 0 || y == 0 || x == p.mWidth - 1 || y == p.mHeight - 1;
        canvas.Shade(x, y, p, edge ? 1.6f : 1.0f);
    });
}

void DrawBar(DemoCanvas& canvas, const DemoPicture& p)
{
    const int width = static_cast<int>(std::lround(static_cast<float>(p.mWidth) * 0.95f));
    ForEachPixel(p, [&](int x, int y, float, float) {
        if (x >= width)
            return;
        const bool edge = x == 0 || y == 0 || x == width - 1 || y == p.mHeight - 1;
        canvas.Shade(x, y, p, edge ? 1.6f : 1.0f);
    });
}

void DrawColumn(DemoCanvas& canvas, const DemoPicture& p)
{
    const float rx = static_cast<float>(p.mWidth) / 2.0f;
    const float ry = std::max(3.0f, static_cast<float>(p.mWidth) / 4.0f);
    const float bottom = static_cast<float>(p.mHeight) - ry;
    ForEachPixel(p, [&](int x, int y, float fx, float fy) {
        if (InEllipse(fx, fy, rx, ry, rx, ry))
            canvas.Shade(x, y, p, 1.25f);
        else if ((fy >= ry && fy <= bottom) || InEllipse(fx, fy, rx, bottom, rx, ry))
            canvas.Shade(x, y, p, 0.6f + 0.5f * std::sin(3.14159265f * fx / static_cast<float>(p.mWidth)));
    });
}

void DrawFigure(DemoCanvas& canvas, const DemoPicture& p)
{
    const float w = static_cast<float>(p.mWidth);
    const float h = static_cast<float>(p.mHeight);
    const float headRadius = w * 0.22f;
    ForEachPixel(p, [&](int x, int y, float fx, float fy) {
        if (InEllipse(fx, fy, w / 2.0f, headRadius + 1.0f, headRadius, headRadius))
            canvas.Shade(x, y, p, 1.3f);
        else if (InEllipse(fx, fy, w / 2.0f, h * 0.6f, w * 0.42f, h * 0.38f))
            canvas.Shade(x, y, p, 0.7f + 0.4f * (1.0f - std::fabs(fx - w / 2.0f) / (w / 2.0f)));
    });
}

constexpr int kFacings = 8;
constexpr float kPi = 3.14159265f;

// The figure facing `angle` (radians, 0 east, clockwise on the screen): the arm reaches that way,
// the eyes show while the figure looks toward the viewer or sideways, and the head turns a little.
void DrawFacingFigure(DemoCanvas& canvas, const DemoPicture& p, float angle)
{
    const float w = static_cast<float>(p.mWidth);
    const float h = static_cast<float>(p.mHeight);
    const float headRadius = w * 0.22f;
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    const float headX = w / 2.0f + dx * headRadius * 0.25f;
    const float headY = headRadius + 1.0f;
    const float bodyY = h * 0.6f;
    // The arm: a short thick stroke from the shoulder toward the facing, flattened as the ground is.
    const float shoulderX = w / 2.0f;
    const float shoulderY = h * 0.45f;
    const float handX = shoulderX + dx * w * 0.46f;
    const float handY = shoulderY + dy * h * 0.18f;
    auto onArm = [&](float fx, float fy) {
        const float ax = handX - shoulderX;
        const float ay = handY - shoulderY;
        const float length = ax * ax + ay * ay;
        float t = length > 0.0f ? ((fx - shoulderX) * ax + (fy - shoulderY) * ay) / length : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float ex = fx - (shoulderX + ax * t);
        const float ey = fy - (shoulderY + ay * t);
        return ex * ex + ey * ey <= (w * 0.08f) * (w * 0.08f);
    };
    // Eyes only when the face is not turned away; one eye when seen from the side.
    const bool faceShows = dy > -0.35f;
    const float eyeSpread = headRadius * 0.45f * std::max(0.0f, dy);
    const float eyeX = headX + dx * headRadius * 0.45f;
    const float eyeY = headY + headRadius * 0.1f;
    const float eyeRadius = std::max(1.5f, headRadius * 0.18f);
    ForEachPixel(p, [&](int x, int y, float fx, float fy) {
        const bool arm = onArm(fx, fy);
        const bool armBehind = dy < 0.0f;
        const bool body = InEllipse(fx, fy, w / 2.0f, bodyY, w * 0.42f, h * 0.38f);
        if (InEllipse(fx, fy, headX, headY, headRadius, headRadius))
        {
            const bool eye = faceShows && (InEllipse(fx, fy, eyeX - eyeSpread, eyeY, eyeRadius, eyeRadius) ||
                                           InEllipse(fx, fy, eyeX + eyeSpread, eyeY, eyeRadius, eyeRadius));
            canvas.Shade(x, y, p, eye ? 0.3f : 1.3f);
        }
        else if (arm && !(armBehind && body))
            canvas.Shade(x, y, p, 0.5f);
        else if (body)
            canvas.Shade(x, y, p, 0.7f + 0.4f * (1.0f - std::fabs(fx - w / 2.0f) / (w / 2.0f)));
    });
}

void DrawPatch(DemoCanvas& canvas, const DemoPicture& p)
{
    const float w = static_cast<float>(p.mWidth);
    const float h = static_cast<float>(p.mHeight);
    ForEachPixel(p, [&](int x, int y, float fx, float fy) {
        if (!InEllipse(fx, fy, w / 2.0f, h / 2.0f, w / 2.0f, h / 2.0f))
            return;
        // A fixed speckle: the same picture on every run.
        const bool speck = ((x * 7 + y * 13) % 11) == 0;
        canvas.Shade(x, y, p, speck ? 1.3f : 0.9f);
    });
}

void DrawFlame(DemoCanvas& canvas, const DemoPicture& p)
{
    const float w = static_cast<float>(p.mWidth);
    const float h = static_cast<float>(p.mHeight);
    ForEachPixel(p, [&](int x, int y, float fx, float fy) {
        // Narrower toward the tip.
        if (std::fabs(fx - w / 2.0f) <= (w / 2.0f) * (fy / h))
            canvas.Shade(x, y, p, 0.8f + 0.4f * (fy / h));
    });
}

void DrawPennant(DemoCanvas& canvas, const DemoPicture& p)
{
    const float w = static_cast<float>(p.mWidth);
    const float h = static_cast<float>(p.mHeight);
    const float rod = std::max(2.0f, h / 16.0f);
    const float notch = h / 5.0f;
    ForEachPixel(p, [&](int x, int y, float fx, float fy) {
        if (fy < rod)
        {
            canvas.Shade(x, y, p, 0.35f);
            return;
        }
        // The V: the lower edge rises from both sides toward the middle.
        const float edge = h - notch * (1.0f - std::fabs(fx - w / 2.0f) / (w / 2.0f));
        if (fy > edge)
            return;
        const bool side = x == 0 || x == p.mWidth - 1;
        const bool band = fy > h * 0.3f && fy < h * 0.4f;
        canvas.Shade(x, y, p, side ? 0.6f : (band ? 1.5f : 1.0f - 0.2f * fy / h));
    });
}

// The settings' pictures: a toggle's switch and the input glyphs.
enum class GlyphShape
{
    SwitchOn,    // a rounded track, lit, with its knob at the right
    SwitchOff,   // the same track, dark, with its knob at the left
    Key,         // a keycap with its label (none on the blank key, which the game writes on)
    SymbolKey,   // a keycap with the symbol of the keyboard standard that `mLabel` names
    Mouse,       // a mouse whose part `mPart` is lit: 0 left, 1 right, 2 middle, 3 and 4 the side
                 // buttons, 5 wheel up, 6 wheel down
    FaceButton,  // a round pad button with its label
    Shoulder,    // a shoulder button or trigger: a rounded bar with its label
    DPad,        // the pad's cross with the arm `mPart` lit: 0 up, 1 down, 2 left, 3 right
    Stick,       // a thumbstick seen from above with its label
};

struct GlyphPicture
{
    const char* mName;
    int mWidth;
    int mHeight;
    uint8_t mRed;
    uint8_t mGreen;
    uint8_t mBlue;
    GlyphShape mShape;
    const char* mLabel;
    int mPart;
};

#define VEL_KEY(name, width, label)                                                    \
    {                                                                                  \
        "Glyphs/KeyboardMouse/" name, width, 48, 70, 72, 88, GlyphShape::Key, label, 0 \
    }
#define VEL_SYMBOL_KEY(name, width, symbol)                                                    \
    {                                                                                        \
        "Glyphs/KeyboardMouse/" name, width, 48, 70, 72, 88, GlyphShape::SymbolKey, symbol, 0 \
    }
#define VEL_MOUSE(name, part)                                                            \
    {                                                                                    \
        "Glyphs/KeyboardMouse/" name, 36, 48, 215, 215, 220, GlyphShape::Mouse, "", part \
    }
#define VEL_XBOX(name, shape, r, g, b, label, part)                        \
    {                                                                      \
        "Glyphs/XboxController/" name, 48, 48, r, g, b, shape, label, part \
    }

constexpr GlyphPicture kGlyphPictures[] = {
    {"GUI/Toggle_On", 64, 32, 95, 185, 120, GlyphShape::SwitchOn, "", 0},
    {"GUI/Toggle_Off", 64, 32, 110, 110, 120, GlyphShape::SwitchOff, "", 0},
    VEL_KEY("BlankKey", 48, ""),
    // The keys whose caps read differently from one language's keyboards to the next carry the
    // keyboard standard's symbols; Esc and Alt read the same on all of them.
    VEL_KEY("Key_Esc", 48, "ESC"),
    VEL_SYMBOL_KEY("Key_Space", 88, "Space"),
    VEL_KEY("Key_Left", 48, "<"),
    VEL_KEY("Key_Right", 48, ">"),
    VEL_KEY("Key_Up", 48, "^"),
    VEL_KEY("Key_Down", 48, "v"),
    VEL_SYMBOL_KEY("Key_Home", 64, "Home"),
    VEL_SYMBOL_KEY("Key_Del", 48, "Delete"),
    VEL_SYMBOL_KEY("Key_End", 48, "End"),
    VEL_SYMBOL_KEY("Key_PgUp", 64, "PageUp"),
    VEL_SYMBOL_KEY("Key_PgDn", 64, "PageDown"),
    VEL_SYMBOL_KEY("Key_Backspace", 64, "Backspace"),
    VEL_SYMBOL_KEY("Key_Tab", 48, "Tab"),
    VEL_SYMBOL_KEY("Key_Enter", 88, "Enter"),
    VEL_SYMBOL_KEY("Key_Shift", 88, "Shift"),
    VEL_SYMBOL_KEY("Key_Ctrl", 64, "Control"),
    VEL_KEY("Key_Alt", 48, "ALT"),
    VEL_MOUSE("LeftMouse", 0),
    VEL_MOUSE("RightMouse", 1),
    VEL_MOUSE("MiddleMouse", 2),
    VEL_MOUSE("MB4", 3),
    VEL_MOUSE("MB5", 4),
    VEL_MOUSE("MiddleMouse_Up", 5),
    VEL_MOUSE("MiddleMouse_Down", 6),
    VEL_XBOX("FaceButton_A_Color", GlyphShape::FaceButton, 90, 175, 80, "A", 0),
    VEL_XBOX("FaceButton_B_Color", GlyphShape::FaceButton, 205, 70, 60, "B", 0),
    VEL_XBOX("FaceButton_X_Color", GlyphShape::FaceButton, 60, 115, 210, "X", 0),
    VEL_XBOX("FaceButton_Y_Color", GlyphShape::FaceButton, 220, 180, 50, "Y", 0),
    VEL_XBOX("xboxControllerStart", GlyphShape::FaceButton, 120, 120, 130, "ST", 0),
    VEL_XBOX("xboxControllerBack", GlyphShape::FaceButton, 120, 120, 130, "BK", 0),
    VEL_XBOX("xboxController_xb1_Start", GlyphShape::FaceButton, 120, 120, 130, "ME", 0),
    VEL_XBOX("xboxController_xb1_Back", GlyphShape::FaceButton, 120, 120, 130, "VW", 0),
    VEL_XBOX("xboxControllerLeftShoulder", GlyphShape::Shoulder, 130, 130, 140, "LB", 0),
    VEL_XBOX("xboxControllerRightShoulder", GlyphShape::Shoulder, 130, 130, 140, "RB", 0),
    VEL_XBOX("xboxControllerLeftTrigger", GlyphShape::Shoulder, 105, 105, 115, "LT", 0),
    VEL_XBOX("xboxControllerRightTrigger", GlyphShape::Shoulder, 105, 105, 115, "RT", 0),
    VEL_XBOX("xboxControllerLeftThumbstickPress", GlyphShape::Stick, 120, 120, 130, "LS", 0),
    VEL_XBOX("xboxControllerRightThumbstickPress", GlyphShape::Stick, 120, 120, 130, "RS", 0),
    VEL_XBOX("xboxControllerLeftThumbstick", GlyphShape::Stick, 95, 95, 105, "L", 0),
    VEL_XBOX("xboxControllerRightThumbstick", GlyphShape::Stick, 95, 95, 105, "R", 0),
    VEL_XBOX("xboxControllerDPad_Up", GlyphShape::DPad, 130, 130, 140, "", 0),
    VEL_XBOX("xboxControllerDPad_Down", GlyphShape::DPad, 130, 130, 140, "", 1),
    VEL_XBOX("xboxControllerDPad_Left", GlyphShape::DPad, 130, 130, 140, "", 2),
    VEL_XBOX("xboxControllerDPad_Right", GlyphShape::DPad, 130, 130, 140, "", 3),
    {"Glyphs/UnknownButton", 48, 48, 120, 120, 130, GlyphShape::FaceButton, "?", 0},
};

#undef VEL_KEY
#undef VEL_SYMBOL_KEY
#undef VEL_MOUSE
#undef VEL_XBOX

// A 5x7 letter of the labels: seven rows of five columns, '#' set.
struct LabelLetter
{
    char mLetter;
    const char* mRows[7];
};

constexpr LabelLetter kLabelLetters[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'<', {"...#.", "..##.", ".###.", "####.", ".###.", "..##.", "...#."}},
    {'>', {".#...", ".##..", ".###.", ".####", ".###.", ".##..", ".#..."}},
    {'^', {".....", "..#..", ".###.", "#####", "#####", ".....", "....."}},
    {'v', {".....", ".....", "#####", "#####", ".###.", "..#..", "....."}},
};

constexpr int kLetterColumns = 5;
constexpr int kLetterRows = 7;
constexpr int kLetterScale = 2;
constexpr int kLetterAdvance = (kLetterColumns + 1) * kLetterScale;

const LabelLetter* FindLetter(char letter)
{
    for (const LabelLetter& entry : kLabelLetters)
    {
        if (entry.mLetter == letter)
            return &entry;
    }
    return nullptr;
}

// The label colour of the keycaps and pad buttons.
struct LabelColour
{
    uint8_t mRed;
    uint8_t mGreen;
    uint8_t mBlue;
};

// Seven rows of `columns` cells, '#' set, each cell a square of the letters' scale, from (left, top).
void DrawCells(DemoCanvas& canvas, const char* const* rows, int columns, int left, int top, LabelColour colour)
{
    for (int row = 0; row < kLetterRows; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            if (rows[row][column] != '#')
                continue;
            for (int dy = 0; dy < kLetterScale; ++dy)
            {
                for (int dx = 0; dx < kLetterScale; ++dx)
                    canvas.Set(left + column * kLetterScale + dx, top + row * kLetterScale + dy, colour.mRed,
                               colour.mGreen, colour.mBlue, 255);
            }
        }
    }
}

// The label centred on (cx, cy), in the given colour.
void DrawLabel(DemoCanvas& canvas, const char* label, int cx, int cy, uint8_t r, uint8_t g, uint8_t b)
{
    const int length = static_cast<int>(std::strlen(label));
    if (length == 0)
        return;
    const int width = length * kLetterAdvance - kLetterScale;
    const int left = cx - width / 2;
    const int top = cy - kLetterRows * kLetterScale / 2;
    for (int i = 0; i < length; ++i)
    {
        if (const LabelLetter* letter = FindLetter(label[i]))
            DrawCells(canvas, letter->mRows, kLetterColumns, left + i * kLetterAdvance, top, {r, g, b});
    }
}

// A key's symbol of the keyboard standard, as tall as the labels' letters and as wide as its rows.
struct KeySymbol
{
    const char* mName;
    const char* mRows[7];
};

constexpr KeySymbol kKeySymbols[] = {
    // The space bar's bracket.
    {"Space",
     {".................", ".................", ".................", ".................", "#...............#",
      "#...............#", "#################"}},
    // An open arrow up.
    {"Shift", {"...#...", "..#.#..", ".#...#.", "###.###", "..#.#..", "..#.#..", "..###.."}},
    // Down the right side and back to the left.
    {"Enter", {"........#", "........#", "..#.....#", ".##.....#", "#########", ".##......", "..#......"}},
    {"Backspace", {"...........", "..#........", ".##........", "###########", ".##........", "..#........",
                   "..........."}},
    // An arrow right to a stop.
    {"Tab", {"..........#", "......#...#", "......##..#", "#########.#", "......##..#", "......#...#", "..........#"}},
    // An arrow up, and one down, through two bars.
    {"PageUp", {"...#...", "..###..", ".#####.", "...#...", "#######", "...#...", "#######"}},
    {"PageDown", {"#######", "...#...", "#######", "...#...", ".#####.", "..###..", "...#..."}},
    // An arrow into the top left corner, and one into the bottom right.
    {"Home", {"#######", "#......", "#.####.", "#.##...", "#.#.#..", "#.#..#.", "#.....#"}},
    {"End", {"#.....#", ".#..#.#", "..#.#.#", "...##.#", ".####.#", "......#", "#######"}},
    // A cross in a tag that points right: what lies after the cursor goes.
    {"Delete", {"######...", "#....#...", "#.#.#.#..", "#..#...#.", "#.#.#.#..", "#....#...", "######..."}},
    // The up arrowhead.
    {"Control", {".......", "...#...", "..#.#..", ".#...#.", "#.....#", ".......", "......."}},
};

const KeySymbol* FindKeySymbol(const char* name)
{
    for (const KeySymbol& symbol : kKeySymbols)
    {
        if (std::strcmp(symbol.mName, name) == 0)
            return &symbol;
    }
    return nullptr;
}

// The symbol centred on (cx, cy), in the given colour.
void DrawKeySymbol(DemoCanvas& canvas, const KeySymbol& symbol, int cx, int cy, LabelColour colour)
{
    const int columns = static_cast<int>(std::strlen(symbol.mRows[0]));
    DrawCells(canvas, symbol.mRows, columns, cx - columns * kLetterScale / 2, cy - kLetterRows * kLetterScale / 2,
              colour);
}

// Whether (x, y) lies in the rectangle from (left, top) of that size with corners of that radius.
bool InRoundedRect(int x, int y, int left, int top, int width, int height, int radius)
{
    if (x < left || y < top || x >= left + width || y >= top + height)
        return false;
    const int right = left + width - 1;
    const int bottom = top + height - 1;
    const int cx = x < left + radius ? left + radius : (x > right - radius ? right - radius : x);
    const int cy = y < top + radius ? top + radius : (y > bottom - radius ? bottom - radius : y);
    const int dx = x - cx;
    const int dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

bool InCircle(int x, int y, int cx, int cy, int radius)
{
    const int dx = x - cx;
    const int dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

// The colour scaled by `percent` (100 keeps it), opaque; whole numbers only, so that every build
// draws the same bytes.
void ShadeGlyph(DemoCanvas& canvas, int x, int y, const GlyphPicture& p, int percent)
{
    auto scaled = [percent](uint8_t channel) { return static_cast<uint8_t>(std::min(255, channel * percent / 100)); };
    canvas.Set(x, y, scaled(p.mRed), scaled(p.mGreen), scaled(p.mBlue), 255);
}

void DrawSwitch(DemoCanvas& canvas, const GlyphPicture& p, bool on)
{
    const int radius = p.mHeight / 2 - 2;
    const int knobX = on ? p.mWidth - 2 - radius : 2 + radius;
    for (int y = 0; y < p.mHeight; ++y)
    {
        for (int x = 0; x < p.mWidth; ++x)
        {
            if (InCircle(x, y, knobX, p.mHeight / 2, radius - 2))
                canvas.Set(x, y, 240, 240, 235, 255);
            else if (InRoundedRect(x, y, 1, 1, p.mWidth - 2, p.mHeight - 2, radius))
                ShadeGlyph(canvas, x, y, p,
                           InRoundedRect(x, y, 3, 3, p.mWidth - 6, p.mHeight - 6, radius - 2) ? 100 : 60);
        }
    }
}

constexpr LabelColour kKeyLabelColour = {235, 235, 240};

// A dark cap with a light rim, lower at the front, so that light text reads on it.
void DrawKeyCap(DemoCanvas& canvas, const GlyphPicture& p)
{
    for (int y = 0; y < p.mHeight; ++y)
    {
        for (int x = 0; x < p.mWidth; ++x)
        {
            if (!InRoundedRect(x, y, 0, 0, p.mWidth, p.mHeight, 8))
                continue;
            const bool face = InRoundedRect(x, y, 4, 3, p.mWidth - 8, p.mHeight - 11, 6);
            ShadeGlyph(canvas, x, y, p, face ? 100 : 190);
        }
    }
}

// The middle of a cap's face.
int KeyFaceCentreY(const GlyphPicture& p)
{
    return (p.mHeight - 8) / 2 + 2;
}

void DrawKey(DemoCanvas& canvas, const GlyphPicture& p)
{
    DrawKeyCap(canvas, p);
    DrawLabel(canvas, p.mLabel, p.mWidth / 2, KeyFaceCentreY(p), kKeyLabelColour.mRed, kKeyLabelColour.mGreen,
              kKeyLabelColour.mBlue);
}

void DrawSymbolKey(DemoCanvas& canvas, const GlyphPicture& p)
{
    DrawKeyCap(canvas, p);
    if (const KeySymbol* symbol = FindKeySymbol(p.mLabel))
        DrawKeySymbol(canvas, *symbol, p.mWidth / 2, KeyFaceCentreY(p), kKeyLabelColour);
}

void DrawMouse(DemoCanvas& canvas, const GlyphPicture& p)
{
    const int w = p.mWidth;
    const int h = p.mHeight;
    const int split = h * 2 / 5;
    const int centre = w / 2;
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            if (!InRoundedRect(x, y, 2, 1, w - 4, h - 2, w / 2 - 3))
                continue;
            int percent = y < split ? 85 : 70;
            const bool wheel = x >= centre - 2 && x <= centre + 2 && y >= split / 4 && y < split - 4;
            bool lit = false;
            switch (p.mPart)
            {
            case 0:
                lit = y < split && x < centre - 1;
                break;
            case 1:
                lit = y < split && x > centre;
                break;
            case 2:
                lit = wheel;
                break;
            case 3:
                lit = x < 6 && y >= split + 4 && y < split + 12;
                break;
            case 4:
                lit = x < 6 && y >= split + 14 && y < split + 22;
                break;
            case 5:
                lit = wheel && y < split / 2 + 1;
                break;
            default:
                lit = wheel && y >= split / 2 + 1;
                break;
            }
            if (wheel && !lit)
                percent = 45;
            if (y == split || (y < split && (x == centre || x == centre - 1)))
                percent = 40;
            if (lit)
                canvas.Set(x, y, 235, 170, 60, 255);
            else
                ShadeGlyph(canvas, x, y, p, percent);
        }
    }
}

void DrawFaceButton(DemoCanvas& canvas, const GlyphPicture& p)
{
    const int cx = p.mWidth / 2;
    const int cy = p.mHeight / 2;
    const int radius = std::min(p.mWidth, p.mHeight) / 2 - 2;
    for (int y = 0; y < p.mHeight; ++y)
    {
        for (int x = 0; x < p.mWidth; ++x)
        {
            if (InCircle(x, y, cx, cy, radius))
                ShadeGlyph(canvas, x, y, p, InCircle(x, y, cx, cy - 1, radius - 3) ? 100 : 60);
        }
    }
    DrawLabel(canvas, p.mLabel, cx, cy, 250, 250, 245);
}

void DrawShoulder(DemoCanvas& canvas, const GlyphPicture& p)
{
    const int top = p.mHeight / 4;
    const int height = p.mHeight / 2;
    for (int y = 0; y < p.mHeight; ++y)
    {
        for (int x = 0; x < p.mWidth; ++x)
        {
            if (InRoundedRect(x, y, 1, top, p.mWidth - 2, height, 8))
                ShadeGlyph(canvas, x, y, p, InRoundedRect(x, y, 3, top + 2, p.mWidth - 6, height - 4, 6) ? 100 : 60);
        }
    }
    DrawLabel(canvas, p.mLabel, p.mWidth / 2, p.mHeight / 2, 250, 250, 245);
}

void DrawDPad(DemoCanvas& canvas, const GlyphPicture& p)
{
    const int c = p.mWidth / 2;
    const int arm = 7;
    for (int y = 0; y < p.mHeight; ++y)
    {
        for (int x = 0; x < p.mWidth; ++x)
        {
            const bool vertical = x >= c - arm && x < c + arm && y >= 2 && y < p.mHeight - 2;
            const bool horizontal = y >= c - arm && y < c + arm && x >= 2 && x < p.mWidth - 2;
            if (!vertical && !horizontal)
                continue;
            bool lit = false;
            if (p.mPart == 0)
                lit = vertical && y < c - arm;
            else if (p.mPart == 1)
                lit = vertical && y >= c + arm;
            else if (p.mPart == 2)
                lit = horizontal && x < c - arm;
            else
                lit = horizontal && x >= c + arm;
            if (lit)
                canvas.Set(x, y, 235, 170, 60, 255);
            else
                ShadeGlyph(canvas, x, y, p, 100);
        }
    }
}

void DrawStick(DemoCanvas& canvas, const GlyphPicture& p)
{
    const int cx = p.mWidth / 2;
    const int cy = p.mHeight / 2;
    const int radius = std::min(p.mWidth, p.mHeight) / 2 - 2;
    for (int y = 0; y < p.mHeight; ++y)
    {
        for (int x = 0; x < p.mWidth; ++x)
        {
            if (InCircle(x, y, cx, cy, radius - 7))
                ShadeGlyph(canvas, x, y, p, 130);
            else if (InCircle(x, y, cx, cy, radius))
                ShadeGlyph(canvas, x, y, p, 55);
        }
    }
    DrawLabel(canvas, p.mLabel, cx, cy, 40, 40, 50);
}

void DrawGlyph(DemoCanvas& canvas, const GlyphPicture& p)
{
    switch (p.mShape)
    {
    case GlyphShape::SwitchOn:
        DrawSwitch(canvas, p, true);
        break;
    case GlyphShape::SwitchOff:
        DrawSwitch(canvas, p, false);
        break;
    case GlyphShape::Key:
        DrawKey(canvas, p);
        break;
    case GlyphShape::SymbolKey:
        DrawSymbolKey(canvas, p);
        break;
    case GlyphShape::Mouse:
        DrawMouse(canvas, p);
        break;
    case GlyphShape::FaceButton:
        DrawFaceButton(canvas, p);
        break;
    case GlyphShape::Shoulder:
        DrawShoulder(canvas, p);
        break;
    case GlyphShape::DPad:
        DrawDPad(canvas, p);
        break;
    case GlyphShape::Stick:
        DrawStick(canvas, p);
        break;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: DemoArt OUT_DIR\n");
        return 1;
    }
    const std::filesystem::path out = argv[1];
    auto write = [&out](const DemoCanvas& canvas, const std::string& name) {
        const std::filesystem::path file = out / (name + ".png");
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (!canvas.Write(file.string()))
        {
            std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
            return false;
        }
        std::printf("%s.png\n", name.c_str());
        return true;
    };
    for (const DemoPicture& picture : kDemoPictures)
    {
        if (picture.mShape == DemoShape::Facing)
        {
            for (int facing = 0; facing < kFacings; ++facing)
            {
                DemoCanvas canvas(picture.mWidth, picture.mHeight);
                DrawFacingFigure(canvas, picture, 2.0f * kPi * static_cast<float>(facing) / kFacings);
                char frame[8];
                std::snprintf(frame, sizeof(frame), "%04d", facing + 1);
                if (!write(canvas, std::string(picture.mName) + frame))
                    return 2;
            }
            continue;
        }
        DemoCanvas canvas(picture.mWidth, picture.mHeight);
        switch (picture.mShape)
        {
        case DemoShape::Block:
            DrawBlock(canvas, picture);
            break;
        case DemoShape::Frame:
            DrawFrame(canvas, picture);
            break;
        case DemoShape::Bar:
            DrawBar(canvas, picture);
            break;
        case DemoShape::Column:
            DrawColumn(canvas, picture);
            break;
        case DemoShape::Figure:
        case DemoShape::Facing:
            DrawFigure(canvas, picture);
            break;
        case DemoShape::Patch:
            DrawPatch(canvas, picture);
            break;
        case DemoShape::Flame:
            DrawFlame(canvas, picture);
            break;
        case DemoShape::Pennant:
            DrawPennant(canvas, picture);
            break;
        }
        if (!write(canvas, picture.mName))
            return 2;
    }
    for (const GlyphPicture& picture : kGlyphPictures)
    {
        DemoCanvas canvas(picture.mWidth, picture.mHeight);
        DrawGlyph(canvas, picture);
        if (!write(canvas, picture.mName))
            return 2;
    }
    return 0;
}
