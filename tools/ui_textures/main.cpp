// Draws the interface pictures (assets/textures/ui/<sprite>.png) from code: ui_textures OUTPUT_DIR
#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"

namespace {

using tools::Canvas;
using tools::Rgba;

// Shared palette. These constants have to stand before the drawing functions that use them.
const Rgba white{1, 1, 1, 1};
const Rgba ink{0.1f, 0.11f, 0.14f, 1};
const Rgba gold{1, 0.8f, 0.15f, 1};
const Rgba dark_gold{0.75f, 0.55f, 0.05f, 1};
const Rgba red{1, 0.25f, 0.2f, 1};

// The two-pixel margin and the area outside the rounded corners stay transparent.
Canvas button() {
    Canvas c(128, 128);
    c.rect(2, 2, 126, 126, white, 18);
    return c;
}

// A radius of 14 on a shape 30 high leaves only 2 straight pixels at each end, so the ends look
// almost semicircular.
Canvas bar() {
    Canvas c(256, 32);
    c.rect(1, 1, 255, 31, white, 14);
    return c;
}

// All offsets are fractions of `s`, so the lock scales as one piece around cx, cy. The ring goes
// first and the body covers its lower part, leaving an arch; the keyhole, a disc with a slot below
// it, is cut in ink on top.
void padlock(Canvas& c, float cx, float cy, float s, Rgba body) {
    c.ring(cx, cy - s * 0.25f, s * 0.32f, s * 0.1f, body);
    c.rect(cx - s * 0.45f, cy - s * 0.1f, cx + s * 0.45f, cy + s * 0.5f, body, s * 0.08f);
    c.circle(cx, cy + s * 0.15f, s * 0.09f, ink);
    c.rect(cx - s * 0.035f, cy + s * 0.15f, cx + s * 0.035f, cy + s * 0.35f, ink);
}

Canvas lock() {
    Canvas c(128, 128);
    // At size 110 the body is 99 pixels wide, from 14.5 to 113.5, which centres it across the
    // picture.
    padlock(c, 64, 58, 110, gold);
    return c;
}

Canvas coin() {
    Canvas c(128, 128);
    // Painted from the back forward: the smaller gold disc leaves a 10-pixel dark rim, and the
    // upright bar, 28 pixels either way from the centre, stays clear of the ring's inner edge at
    // 34.
    c.circle(64, 64, 60, dark_gold);
    c.circle(64, 64, 50, gold);
    c.ring(64, 64, 40, 6, dark_gold);
    c.rect(58, 36, 70, 92, dark_gold, 4);
    return c;
}

// The settings' toggles in their own colours (their images are not tinted): lit blue when on,
// grey under a red cross when off.
const Rgba toggle_on{0.35f, 0.65f, 1, 1};
const Rgba toggle_off{0.45f, 0.47f, 0.5f, 1};

// The cone's tip lies 8 pixels inside the box, so the two shapes overlap and read as one.
void speaker(Canvas& c, Rgba colour) {
    c.rect(20, 48, 44, 80, colour, 4);
    c.triangle(36, 64, 72, 24, 72, 104, colour);
}

// `s` is the reach of the strokes' centre lines; their round caps add 6 pixels on each side.
void cross(Canvas& c, float cx, float cy, float s) {
    c.line(cx - s, cy - s, cx + s, cy + s, 12, red);
    c.line(cx - s, cy + s, cx + s, cy - s, 12, red);
}

Canvas sound(bool on) {
    Canvas c(128, 128);
    speaker(c, on ? toggle_on : toggle_off);
    if (on) {
        c.fill(
            [](float x, float y) {
                // Two sound waves, as 8-pixel bands of circles centred on the middle of the cone's
                // wide end. The x > 80 test keeps only their right-hand parts and leaves a gap
                // beside the cone.
                const float d = std::hypot(x - 72, y - 64);
                return x > 80 && ((d > 18 && d < 26) || (d > 34 && d < 42));
            },
            toggle_on);
    } else {
        // Takes the place of the waves: it starts at 98 - 16 - 6 = 76, just right of the cone's
        // edge at 72.
        cross(c, 98, 64, 16);
    }
    return c;
}

Canvas music(bool on) {
    Canvas c(128, 128);
    const Rgba note = on ? toggle_on : toggle_off;
    c.ellipse(40, 96, 16, 12, note);
    c.ellipse(92, 84, 16, 12, note);
    // The stems run down to the height of each note head's centre, so they merge with the heads.
    c.rect(50, 24, 58, 96, note);
    c.rect(102, 14, 110, 84, note);
    // Two triangles sharing the diagonal from (50, 24) to (110, 34) make up the slanted beam,
    // which is 20 pixels deep and joins the tops of both stems.
    c.triangle(50, 24, 110, 14, 110, 34, note);
    c.triangle(50, 24, 50, 44, 110, 34, note);
    // Drawn last and much larger than on the speaker, so that it strikes through the whole note.
    if (!on) cross(c, 64, 64, 40);
    return c;
}

Canvas character(Rgba shirt, Rgba cap) {
    Canvas c(256, 220);
    // The ellipse reaches down to 256 on a canvas 220 high, so the bottom edge crops it into a
    // bust. The head is painted next and covers its top.
    c.ellipse(128, 196, 90, 60, shirt);  // shoulders
    c.circle(128, 100, 50, Rgba{0.95f, 0.78f, 0.62f, 1});
    c.rect(74, 40, 182, 78, cap, 16);   // driver's cap
    // Reaches 18 pixels beyond the cap on the right but only 4 on the left, so the cap points to
    // the right.
    c.rect(70, 70, 200, 84, cap, 6);    // its peak
    c.rect(112, 50, 144, 64, gold, 4);  // badge
    c.circle(110, 104, 6, ink);
    c.circle(146, 104, 6, ink);
    c.line(112, 126, 144, 126, 6, ink);
    return c;
}

Canvas bike(Rgba frame) {
    Canvas c(256, 220);
    // The wheels come first so that the frame tubes run over them to the hubs at (64, 150) and
    // (192, 150).
    c.ring(64, 150, 44, 9, ink);
    c.ring(192, 150, 44, 9, ink);
    // The tubes meet by sharing end points, and the round caps of line fill the joints. Moving a
    // joint means changing every line that ends there, such as (110, 92), which three tubes share.
    c.line(64, 150, 110, 92, 10, frame);
    c.line(110, 92, 176, 92, 10, frame);
    c.line(110, 92, 132, 150, 10, frame);
    c.line(132, 150, 64, 150, 10, frame);
    c.line(176, 92, 192, 150, 10, frame);
    c.line(176, 92, 168, 62, 10, frame);
    c.line(156, 62, 186, 62, 10, ink);  // handlebar
    c.rect(96, 74, 128, 84, ink, 4);    // saddle
    c.circle(132, 150, 10, frame);
    return c;
}

Canvas butterfly(Rgba wing, Rgba spot) {
    Canvas c(256, 220);
    // Draws one half per pass, mirrored about x = 128: the upper wing's centre falls at 72 and
    // then at 184. Within a pass the spots must follow the wings, or they would be painted over.
    for (float side : {-1.0f, 1.0f}) {
        c.ellipse(128 + side * 56, 76, 52, 44, wing);
        c.ellipse(128 + side * 44, 150, 36, 34, wing);
        c.circle(128 + side * 62, 72, 14, spot);
        c.circle(128 + side * 42, 152, 9, spot);
        c.line(128, 44, 128 + side * 28, 14, 5, ink);
    }
    // The body goes on last to hide the inner edges of the upper wings and the point where the
    // feelers meet.
    c.rect(120, 40, 136, 184, ink, 8);
    return c;
}

/// The ad package's own house ad: a train's front on a rounded tile, for the "more games" link.
Canvas house_icon() {
    Canvas c(128, 128);
    c.rect(2, 2, 126, 126, {0.95f, 0.55f, 0.1f, 1}, 22);
    // The parts are layered from the tile up, and the paired ones mirror about x = 64: the lamps
    // sit at 46 and 82, 18 pixels either side.
    c.rect(30, 24, 98, 100, white, 14);
    c.rect(38, 34, 90, 62, ink, 6);
    c.circle(46, 82, 7, gold);
    c.circle(82, 82, 7, gold);
    c.rect(40, 100, 52, 112, ink, 3);
    c.rect(76, 100, 88, 112, ink, 3);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ui_textures OUTPUT_DIR\n";
        return 2;
    }
    // Pairs each file name, without its extension, with the function that paints it. Painters that
    // take arguments are wrapped in a lambda, so every entry can be called the same way; a new
    // picture needs only a new entry here.
    const std::vector<std::pair<std::string, std::function<Canvas()>>> pictures = {
        {"button", button},
        {"bar", bar},
        {"lock", lock},
        {"coin", coin},
        {"pelmora_house_icon", house_icon},
        {"sound_on", [] { return sound(true); }},
        {"sound_off", [] { return sound(false); }},
        {"music_on", [] { return music(true); }},
        {"music_off", [] { return music(false); }},
        {"char_1",
         [] {
             return character({0.2f, 0.45f, 0.85f, 1}, {0.1f, 0.2f, 0.45f, 1});
         }},
        {"char_2",
         [] {
             return character({0.85f, 0.3f, 0.2f, 1}, {0.35f, 0.1f, 0.1f, 1});
         }},
        {"char_3",
         [] {
             return character({0.25f, 0.7f, 0.35f, 1}, {0.1f, 0.3f, 0.15f, 1});
         }},
        {"bike_1",
         [] {
             return bike({0.2f, 0.55f, 0.9f, 1});
         }},
        {"bike_2",
         [] {
             return bike({0.9f, 0.3f, 0.2f, 1});
         }},
        {"bike_3",
         [] {
             return bike({0.95f, 0.75f, 0.1f, 1});
         }},
        {"fly_1",
         [] {
             return butterfly({0.95f, 0.55f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1});
         }},
        {"fly_2",
         [] {
             return butterfly({0.3f, 0.5f, 0.95f, 1}, {0.95f, 0.95f, 0.95f, 1});
         }},
        {"fly_3",
         [] {
             return butterfly({0.8f, 0.25f, 0.7f, 1}, {1, 0.85f, 0.2f, 1});
         }},
    };
    try {
        const std::filesystem::path dir = argv[1];
        // Creates missing parent folders too, and an existing folder is not an error.
        std::filesystem::create_directories(dir);
        // Each picture is painted, saved and released before the next one starts. A failed save
        // throws and ends the run, and the pictures written before it stay on disk.
        for (const auto& [name, draw] : pictures) draw().save(dir / (name + ".png"));
    } catch (const std::exception& e) {
        std::cerr << "ui_textures: " << e.what() << "\n";
        // Exit code 1 means the work failed, while 2 above means a wrong command line.
        return 1;
    }
    return 0;
}
