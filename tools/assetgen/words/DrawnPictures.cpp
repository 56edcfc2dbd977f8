#include "words/DrawnPictures.h"

#include <cmath>

#include "common/Paint.h"

namespace assetgen {
namespace {

void fill(cairo_t* cr, Rgb c) {
    setColour(cr, c);
    cairo_fill(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void igloo(cairo_t* cr) {
    ellipse(cr, 18, 30.5, 17, 3.2);
    fill(cr, rgb(196, 220, 242));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 16, 30, 13.5, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fill(cr, rgb(236, 246, 255));
    // Shade on the right side, then the block joints.
    cairo_arc(cr, 22, 30, 13.5, M_PI * 1.2, 2 * M_PI);
    cairo_line_to(cr, 36, 30);
    fill(cr, rgb(206, 228, 246));
    setColour(cr, rgb(110, 160, 214));
    cairo_set_line_width(cr, 0.8);
    for (double y : {25.5, 21.0, 17.0})
        cairo_move_to(cr, 0, y), cairo_line_to(cr, 36, y);
    const double joints[][3] = {{25.5, 30, 6}, {21, 25.5, 8}, {17, 21, 5}, {16.5, 17.5, 9}};
    for (auto& row : joints)
        for (double x = row[2]; x < 32; x += 7)
            cairo_move_to(cr, x, row[0]), cairo_line_to(cr, x, row[1]);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 16, 30, 13.5, M_PI, 2 * M_PI);
    setColour(cr, rgb(96, 150, 208));
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    // The entrance tunnel.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 25.5, 30, 7, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    fill(cr, rgb(220, 236, 250));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 25.5, 30, 7, M_PI, 2 * M_PI);
    setColour(cr, rgb(96, 150, 208));
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 25.5, 30, 4.2, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    fill(cr, rgb(52, 86, 140));
}

void jam(cairo_t* cr) {
    roundedRect(cr, 8.5, 11, 19, 22, 4);
    fill(cr, rgb(232, 244, 252));
    roundedRect(cr, 9.7, 13.5, 16.6, 18.5, 3.2);
    fill(cr, rgb(214, 32, 62));
    roundedRect(cr, 11, 15, 2.2, 12, 1.1);
    fill(cr, rgb(246, 120, 140));
    // Lid with a checked cloth and a string.
    roundedRect(cr, 7, 6, 22, 6.5, 2);
    fill(cr, rgb(255, 255, 255));
    setColour(cr, rgb(226, 50, 72));
    for (int i = 0; i < 6; ++i) {
        cairo_rectangle(cr, 7.6 + i * 3.6, 6.6 + (i % 2) * 2.7, 1.9, 2.4);
        cairo_rectangle(cr, 7.6 + i * 3.6 + 1.8, 6.6 + ((i + 1) % 2) * 2.7, 1.9, 2.4);
    }
    cairo_fill(cr);
    roundedRect(cr, 8, 11.2, 20, 1.6, 0.8);
    fill(cr, rgb(190, 130, 60));
    // Label with a strawberry.
    ellipse(cr, 18, 22.5, 6.2, 5);
    fill(cr, rgb(255, 247, 226));
    heartPath(cr, 18, 23.3, 6.5);
    fill(cr, rgb(232, 40, 60));
    ellipse(cr, 18, 20.2, 2.4, 1.1);
    fill(cr, rgb(80, 180, 70));
}

void vase(cairo_t* cr) {
    setColour(cr, rgb(60, 160, 80));
    cairo_set_line_width(cr, 1.1);
    cairo_move_to(cr, 18, 14), cairo_curve_to(cr, 18, 10, 14, 8, 11, 6.5);
    cairo_move_to(cr, 18, 14), cairo_line_to(cr, 18, 5);
    cairo_move_to(cr, 18, 14), cairo_curve_to(cr, 18, 10, 22, 8, 25, 6.5);
    cairo_stroke(cr);
    ellipse(cr, 14.5, 10, 2.6, 1.2);
    ellipse(cr, 21.5, 10.5, 2.6, 1.2);
    fill(cr, rgb(80, 190, 90));
    const double flowers[][2] = {{11, 6.5}, {18, 4.5}, {25, 6.5}};
    const Rgb petals[] = {rgb(255, 110, 150), rgb(255, 200, 40), rgb(170, 110, 240)};
    for (int f = 0; f < 3; ++f) {
        for (int p = 0; p < 6; ++p) {
            double a = p * M_PI / 3;
            circlePath(cr, flowers[f][0] + 1.9 * std::cos(a), flowers[f][1] + 1.9 * std::sin(a), 1.5);
        }
        fill(cr, petals[f]);
        circlePath(cr, flowers[f][0], flowers[f][1], 1.2);
        fill(cr, rgb(255, 240, 150));
    }
    // The vase: a narrow neck over a round belly.
    cairo_move_to(cr, 14, 13);
    cairo_line_to(cr, 22, 13);
    cairo_curve_to(cr, 21, 16, 20.5, 17, 22.5, 19);
    cairo_curve_to(cr, 28, 23, 27, 32, 22, 34);
    cairo_line_to(cr, 14, 34);
    cairo_curve_to(cr, 9, 32, 8, 23, 13.5, 19);
    cairo_curve_to(cr, 15.5, 17, 15, 16, 14, 13);
    cairo_close_path(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fill(cr, rgb(58, 124, 226));
    cairo_rectangle(cr, 0, 23, 36, 2.4);
    cairo_rectangle(cr, 0, 28.4, 36, 1.2);
    fill(cr, rgb(255, 206, 60));
    ellipse(cr, 13.2, 24.5, 1.3, 4);
    setColour(cr, rgb(255, 255, 255), 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    roundedRect(cr, 13, 12, 10, 2.2, 1.1);
    fill(cr, rgb(40, 96, 190));
}

void eraser(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 18, 19);
    cairo_rotate(cr, -0.42);
    // Side face, then the top face in two colours.
    roundedRect(cr, -14, -1, 28, 8, 2);
    fill(cr, rgb(196, 80, 110));
    cairo_rectangle(cr, 2, -1, 12, 8);
    fill(cr, rgb(40, 100, 190));
    roundedRect(cr, -14, -7, 28, 9, 2.2);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, -14, -7, 16, 9);
    fill(cr, rgb(255, 134, 166));
    cairo_rectangle(cr, 2, -7, 12, 9);
    fill(cr, rgb(76, 150, 240));
    cairo_rectangle(cr, -14, -7, 28, 2);
    setColour(cr, rgb(255, 255, 255), 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_restore(cr);
    // Crumbs.
    const double crumbs[][3] = {{7, 29, 1.1}, {10, 31, 0.8}, {5, 31.5, 0.7}, {12.5, 28.8, 0.6}};
    for (auto& c : crumbs) circlePath(cr, c[0], c[1], c[2]);
    fill(cr, rgb(255, 150, 176));
}

void iron(cairo_t* cr) {
    // Steam.
    setColour(cr, rgb(190, 210, 230));
    for (int i = 0; i < 3; ++i) {
        circlePath(cr, 24 + i * 3.2, 7 - (i % 2) * 1.5, 2.2 - i * 0.3);
    }
    cairo_fill(cr);
    // Handle.
    cairo_move_to(cr, 12, 18);
    cairo_curve_to(cr, 12, 9, 14, 8.5, 18, 8.5);
    cairo_line_to(cr, 27, 8.5);
    cairo_curve_to(cr, 30, 8.5, 30, 11, 29.5, 13);
    cairo_line_to(cr, 28, 18);
    cairo_line_to(cr, 25, 18);
    cairo_line_to(cr, 26.5, 12);
    cairo_line_to(cr, 16, 12);
    cairo_curve_to(cr, 15.5, 13, 15.5, 16, 16, 18);
    cairo_close_path(cr);
    fill(cr, rgb(52, 70, 104));
    // Body with a pointed front and the soleplate.
    cairo_move_to(cr, 3, 27);
    cairo_curve_to(cr, 6, 20, 11, 16.5, 18, 16.5);
    cairo_line_to(cr, 31, 16.5);
    cairo_curve_to(cr, 33, 16.5, 34, 18, 34, 20);
    cairo_line_to(cr, 34, 27);
    cairo_close_path(cr);
    fill(cr, rgb(40, 174, 220));
    cairo_move_to(cr, 2, 27);
    cairo_line_to(cr, 35, 27);
    cairo_line_to(cr, 35, 29.5);
    cairo_line_to(cr, 3, 29.5);
    cairo_close_path(cr);
    fill(cr, rgb(196, 204, 216));
    circlePath(cr, 24, 22, 2.4);
    fill(cr, rgb(255, 255, 255));
    circlePath(cr, 24, 22, 1.2);
    fill(cr, rgb(240, 70, 70));
    cairo_move_to(cr, 8.5, 23), cairo_curve_to(cr, 10.5, 20.5, 13, 19, 16.5, 18.6);
    setColour(cr, rgb(255, 255, 255), 0.5);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void oval(cairo_t* cr) {
    ellipse(cr, 18, 19.5, 15.5, 10.5);
    fill(cr, rgb(120, 70, 210));
    ellipse(cr, 18, 18.5, 14, 9.2);
    fill(cr, rgb(160, 110, 250));
    ellipse(cr, 12, 14.5, 5, 2.2);
    setColour(cr, rgb(255, 255, 255), 0.45);
    cairo_fill(cr);
}

void quilt(cairo_t* cr) {
    const Rgb patches[] = {rgb(255, 110, 120), rgb(255, 200, 60), rgb(90, 190, 255), rgb(120, 210, 100),
                           rgb(190, 120, 240), rgb(255, 150, 60)};
    roundedRect(cr, 3, 3, 30, 30, 3);
    fill(cr, rgb(236, 90, 120));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            cairo_rectangle(cr, 5 + x * 6.5, 5 + y * 6.5, 6.5, 6.5);
            fill(cr, patches[(x + y * 2 + (y / 2)) % 6]);
            if ((x + y) % 2 == 0) {
                heartPath(cr, 5 + x * 6.5 + 3.25, 5 + y * 6.5 + 3.4, 3.2);
                setColour(cr, rgb(255, 255, 255), 0.8);
                cairo_fill(cr);
            }
        }
    setColour(cr, rgb(255, 255, 255));
    cairo_set_line_width(cr, 0.45);
    double dash[] = {1, 0.8};
    cairo_set_dash(cr, dash, 2, 0);
    for (int i = 0; i <= 4; ++i) {
        cairo_move_to(cr, 5 + i * 6.5, 5), cairo_line_to(cr, 5 + i * 6.5, 31);
        cairo_move_to(cr, 5, 5 + i * 6.5), cairo_line_to(cr, 31, 5 + i * 6.5);
    }
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void zigzag(cairo_t* cr) {
    const double points[][2] = {{3, 26}, {9, 10}, {15, 26}, {21, 10}, {27, 26}, {33, 10}};
    const Rgb colours[] = {rgb(255, 80, 90), rgb(255, 160, 30), rgb(255, 210, 40), rgb(80, 200, 90), rgb(60, 150, 250)};
    cairo_set_line_width(cr, 4.2);
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, points[i][0], points[i][1]);
        cairo_line_to(cr, points[i + 1][0], points[i + 1][1]);
        setColour(cr, colours[i]);
        cairo_stroke(cr);
    }
}

void nail(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 18, 18);
    cairo_rotate(cr, M_PI / 4);
    // Shaft with its point, then the head.
    cairo_move_to(cr, -2.6, -12);
    cairo_line_to(cr, 2.6, -12);
    cairo_line_to(cr, 2.6, 10);
    cairo_line_to(cr, 0, 17);
    cairo_line_to(cr, -2.6, 10);
    cairo_close_path(cr);
    fill(cr, rgb(120, 132, 154));
    cairo_rectangle(cr, -2.6, -12, 1.8, 22.5);
    fill(cr, rgb(190, 200, 216));
    roundedRect(cr, -8, -16, 16, 4.6, 1.6);
    fill(cr, rgb(86, 98, 122));
    roundedRect(cr, -8, -16, 16, 1.9, 0.9);
    fill(cr, rgb(170, 180, 200));
    cairo_restore(cr);
}

void vacuum(cairo_t* cr) {
    // An upright cleaner: handle, bag, motor with a wheel, and the floor head.
    setColour(cr, rgb(70, 80, 100));
    cairo_set_line_width(cr, 1.8);
    cairo_move_to(cr, 17, 4), cairo_line_to(cr, 17, 12);
    cairo_stroke(cr);
    roundedRect(cr, 13.5, 2, 7, 3, 1.5);
    fill(cr, rgb(70, 80, 100));
    roundedRect(cr, 11.5, 10, 11, 15, 4);
    fill(cr, rgb(232, 56, 76));
    roundedRect(cr, 13, 12, 2.4, 10, 1.2);
    setColour(cr, rgb(255, 255, 255), 0.35);
    cairo_fill(cr);
    roundedRect(cr, 11, 24, 12, 5, 1.8);
    fill(cr, rgb(90, 100, 124));
    cairo_move_to(cr, 18, 26), cairo_curve_to(cr, 27, 26, 29, 22, 28, 15);
    setColour(cr, rgb(120, 130, 150));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    roundedRect(cr, 6, 28.5, 22, 4, 2);
    fill(cr, rgb(60, 68, 90));
    roundedRect(cr, 6, 31.5, 22, 1.3, 0.6);
    fill(cr, rgb(160, 168, 186));
    circlePath(cr, 24.5, 29, 2.8);
    fill(cr, rgb(40, 44, 60));
    circlePath(cr, 24.5, 29, 1.1);
    fill(cr, rgb(180, 186, 200));
}

void xylophone(cairo_t* cr) {
    const Rgb bars[] = {rgb(240, 60, 70), rgb(255, 150, 30), rgb(255, 210, 40), rgb(90, 200, 80),
                        rgb(50, 160, 250), rgb(150, 100, 240)};
    // Two rails under the bars.
    setColour(cr, rgb(150, 96, 60));
    cairo_set_line_width(cr, 1.8);
    cairo_move_to(cr, 4, 12), cairo_line_to(cr, 32, 16);
    cairo_move_to(cr, 4, 28), cairo_line_to(cr, 32, 23);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        double x = 5 + i * 4.6, top = 10 + i * 1.3, bottom = 30 - i * 1.2;
        roundedRect(cr, x, top, 3.6, bottom - top, 1.2);
        fill(cr, bars[i]);
        circlePath(cr, x + 1.8, top + 2.2, 0.5);
        circlePath(cr, x + 1.8, bottom - 2.2, 0.5);
        fill(cr, rgb(255, 255, 255));
    }
    // Mallets.
    const double mallets[][4] = {{16, 34, 30, 24}, {22, 34, 34, 27}};
    for (auto& m : mallets) {
        setColour(cr, rgb(200, 150, 100));
        cairo_set_line_width(cr, 1.1);
        cairo_move_to(cr, m[0], m[1]), cairo_line_to(cr, m[2], m[3]);
        cairo_stroke(cr);
        circlePath(cr, m[2], m[3], 1.9);
        fill(cr, rgb(236, 70, 120));
    }
}

void yogurt(cairo_t* cr) {
    // Spoon behind the pot.
    cairo_save(cr);
    cairo_translate(cr, 25, 10);
    cairo_rotate(cr, 0.5);
    roundedRect(cr, -0.9, -2, 1.8, 14, 0.9);
    fill(cr, rgb(190, 198, 214));
    ellipse(cr, 0, -4, 2.6, 3.6);
    fill(cr, rgb(210, 218, 232));
    cairo_restore(cr);
    // The pot narrows towards its foot.
    cairo_move_to(cr, 7, 12);
    cairo_line_to(cr, 29, 12);
    cairo_line_to(cr, 26, 33);
    cairo_line_to(cr, 10, 33);
    cairo_close_path(cr);
    fill(cr, rgb(255, 255, 255));
    cairo_move_to(cr, 7.9, 18);
    cairo_line_to(cr, 28.1, 18);
    cairo_line_to(cr, 27, 26);
    cairo_line_to(cr, 9, 26);
    cairo_close_path(cr);
    fill(cr, rgb(255, 120, 160));
    heartPath(cr, 18, 22.3, 5);
    fill(cr, rgb(255, 255, 255));
    cairo_move_to(cr, 7, 12), cairo_line_to(cr, 29, 12), cairo_line_to(cr, 28.7, 14), cairo_line_to(cr, 7.3, 14);
    cairo_close_path(cr);
    fill(cr, rgb(220, 226, 240));
    // Creamy top and a strawberry piece.
    ellipse(cr, 18, 12, 11, 3);
    fill(cr, rgb(255, 236, 242));
    circlePath(cr, 15, 10.5, 2.4);
    fill(cr, rgb(232, 40, 70));
    ellipse(cr, 15, 8.4, 1.6, 0.8);
    fill(cr, rgb(80, 180, 70));
}

void zipper(cairo_t* cr) {
    // Denim with a half-open zip.
    roundedRect(cr, 4, 3, 28, 30, 3);
    fill(cr, rgb(60, 110, 200));
    cairo_move_to(cr, 12, 3), cairo_line_to(cr, 18, 16), cairo_line_to(cr, 24, 3);
    cairo_close_path(cr);
    fill(cr, rgb(255, 236, 200));
    setColour(cr, rgb(255, 196, 40));
    for (int i = 0; i < 10; ++i) {
        double y = 16 + i * 1.7;
        cairo_rectangle(cr, i % 2 ? 16.2 : 17.6, y, 2.2, 1.1);
    }
    for (int i = 0; i < 7; ++i) {
        double t = i / 7.0;
        cairo_rectangle(cr, 12.6 + 5.2 * t, 4 + 11 * t, 1.8, 1.1);
        cairo_rectangle(cr, 21.8 - 5.2 * t, 4 + 11 * t, 1.8, 1.1);
    }
    cairo_fill(cr);
    // Slider and pull tab.
    roundedRect(cr, 15.2, 14.2, 5.6, 4.4, 1.2);
    fill(cr, rgb(210, 150, 20));
    roundedRect(cr, 16.4, 17.5, 3.2, 7.5, 1.4);
    fill(cr, rgb(255, 206, 60));
    circlePath(cr, 18, 23.4, 0.8);
    fill(cr, rgb(60, 110, 200));
    setColour(cr, rgb(255, 255, 255), 0.5);
    cairo_set_line_width(cr, 0.4);
    double dash[] = {1, 0.8};
    cairo_set_dash(cr, dash, 2, 0);
    roundedRect(cr, 5.5, 4.5, 25, 27, 2.2);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

}  // namespace

bool drawWordPicture(cairo_t* cr, int number) {
    switch (number) {
        case 9: igloo(cr); return true;
        case 10: jam(cr); return true;
        case 22: vase(cr); return true;
        case 31: eraser(cr); return true;
        case 35: iron(cr); return true;
        case 41: oval(cr); return true;
        case 43: quilt(cr); return true;
        case 52: zigzag(cr); return true;
        case 66: nail(cr); return true;
        case 74: vacuum(cr); return true;
        case 76: xylophone(cr); return true;
        case 77: yogurt(cr); return true;
        case 78: zipper(cr); return true;
        default: return false;
    }
}

}  // namespace assetgen
