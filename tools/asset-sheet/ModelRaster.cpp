/*
 * Turns OBJ text into triangles and draws them without a GPU. Parsing fills the vertex, texture
 * coordinate and triangle lists; rendering and measuring only read them, so parsing must come
 * first. A render turns the vertices into view space, fits their bounds to the picture, then fills
 * triangle by triangle against a depth buffer, which makes the order of the faces irrelevant
 * except at equal depth. Parsing adds to the lists without clearing them, so each model needs its
 * own object.
 */
#include "ModelRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

bool ModelRaster::parse(const std::string& obj) {
    std::istringstream in(obj);
    std::string line;
    // OBJ counts from 1, and negative numbers count back from the latest element. With 8 vertices
    // read so far, "1" becomes 0 and "-1" becomes 7. Empty, zero and out-of-range references
    // become -1, as does a reference to a vertex that comes later in the text.
    auto index = [](const std::string& s, size_t count) -> int {
        if (s.empty()) return -1;
        long i = std::strtol(s.c_str(), nullptr, 10);
        if (i < 0) i = long(count) + i; // relative index
        else i -= 1;
        return (i >= 0 && size_t(i) < count) ? int(i) : -1;
    };
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string tag;
        ls >> tag;
        if (tag == "v") {
            V3 p{};
            ls >> p.x >> p.y >> p.z;
            _v.push_back(p);
        } else if (tag == "vt") {
            double u = 0, v = 0;
            ls >> u >> v;
            _vt.emplace_back(u, v);
        } else if (tag == "f") {
            std::vector<int> vi, ti;
            std::string tok;
            while (ls >> tok) {
                size_t a = tok.find('/');
                std::string sv = tok.substr(0, a), st;
                if (a != std::string::npos) {
                    // A corner is "v", "v/vt", "v//vn" or "v/vt/vn". For "3/7/2" the text between
                    // the slashes is "7"; for "3//2" it is empty, which gives texture index -1.
                    // The normal is ignored, since shading works from the face itself.
                    size_t b = tok.find('/', a + 1);
                    st = tok.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
                }
                vi.push_back(index(sv, _v.size()));
                ti.push_back(index(st, _vt.size()));
            }
            // Fans the polygon from its first corner: a quad gives corners 0 1 2 and 0 2 3. A bad
            // vertex drops just the triangles that use it, while a bad texture index is kept as -1
            // and leaves the triangle untextured.
            for (size_t k = 1; k + 1 < vi.size(); ++k) {
                if (vi[0] < 0 || vi[k] < 0 || vi[k + 1] < 0) continue;
                _tris.push_back({{vi[0], vi[k], vi[k + 1]}, {ti[0], ti[k], ti[k + 1]}});
            }
        }
    }
    return !_tris.empty();
}

void ModelRaster::extents(double out[3]) const {
    double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
    for (const V3& p : _v) {
        double c[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], c[i]);
            hi[i] = std::max(hi[i], c[i]);
        }
    }
    // Without vertices the bounds are still at their huge starting values, so the size is given as
    // 0.
    for (int i = 0; i < 3; ++i) out[i] = _v.empty() ? 0 : hi[i] - lo[i];
}

RgbaImage ModelRaster::render(int w, int h, const RgbaImage* tex) const {
    RgbaImage img;
    img.w = w;
    img.h = h;
    img.px.assign(size_t(w) * h * 4, 0);
    if (_tris.empty()) return img;
    // Seen from the side with a little yaw and pitch so depth shows.
    const double yaw = 0.5, pitch = -0.3;
    auto view = [&](const V3& p) {
        double x = p.x * std::cos(yaw) + p.z * std::sin(yaw);
        double z = -p.x * std::sin(yaw) + p.z * std::cos(yaw);
        double y = p.y * std::cos(pitch) - z * std::sin(pitch);
        double d = p.y * std::sin(pitch) + z * std::cos(pitch);
        return V3{x, y, d};
    };
    // Stays parallel to _v, so the vertex indices in the triangles work for both.
    std::vector<V3> pv;
    pv.reserve(_v.size());
    double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
    for (const V3& p : _v) {
        V3 q = view(p);
        pv.push_back(q);
        lo[0] = std::min(lo[0], q.x);
        hi[0] = std::max(hi[0], q.x);
        lo[1] = std::min(lo[1], q.y);
        hi[1] = std::max(hi[1], q.y);
    }
    double span = std::max(hi[0] - lo[0], hi[1] - lo[1]);
    if (span <= 0) span = 1;
    // Leaves a margin of 4 pixels on each side along the longer extent: at 180 x 180 the model
    // spans at most 172. The guard above avoids a division by zero when all points project to one
    // place.
    double s = (std::min(w, h) - 8) / span;
    // Puts the middle of the projected bounds at the middle of the picture. The sign differs for y
    // because model y runs up and picture rows run down.
    double ox = w / 2.0 - (lo[0] + hi[0]) / 2 * s, oy = h / 2.0 + (lo[1] + hi[1]) / 2 * s;
    std::vector<double> zbuf(size_t(w) * h, -std::numeric_limits<double>::infinity());
    const double light[3] = {0.45, 0.75, -0.5};
    double ll = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
    for (const Tri& t : _tris) {
        V3 a = pv[t.v[0]], b = pv[t.v[1]], c = pv[t.v[2]];
        // Flat shade from the face normal in view space; both sides are lit alike.
        double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
        // A triangle with no area has no normal, and the shading below would divide by zero.
        if (nl <= 0) continue;
        // Brightness runs from 0.35, for a face edge-on to the light, to 1 for one facing it
        // squarely.
        double lum = 0.35 + 0.65 * std::fabs((nx * light[0] + ny * light[1] + nz * light[2]) / (nl * ll));
        double sx[3], sy[3], sz[3];
        const V3* vs[3] = {&a, &b, &c};
        for (int i = 0; i < 3; ++i) {
            sx[i] = ox + vs[i]->x * s;
            sy[i] = oy - vs[i]->y * s;
            sz[i] = -vs[i]->z; // larger is nearer the viewer
        }
        // Twice the signed area on the picture. The weights below are divided by it, so its sign
        // cancels out and triangles of either winding are drawn. Those seen edge-on have almost
        // none and are skipped.
        double area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
        if (std::fabs(area) < 1e-9) continue;
        int x0 = std::max(0, int(std::floor(std::min({sx[0], sx[1], sx[2]}))));
        int x1 = std::min(w - 1, int(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
        int y0 = std::max(0, int(std::floor(std::min({sy[0], sy[1], sy[2]}))));
        int y1 = std::min(h - 1, int(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
        bool textured = tex && tex->w > 0 && t.t[0] >= 0 && t.t[1] >= 0 && t.t[2] >= 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                double px = x + 0.5, py = y + 0.5;
                double w0 = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
                double w1 = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
                double w2 = 1 - w0 - w1;
                // A weight of exactly 0 counts as inside, so pixels on an edge shared by two
                // triangles are not lost.
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                double z = w0 * sz[0] + w1 * sz[1] + w2 * sz[2];
                size_t i = size_t(y) * w + x;
                // At equal depth the triangle drawn first keeps the pixel.
                if (z <= zbuf[i]) continue;
                zbuf[i] = z;
                double r = 0.72, g = 0.74, bl = 0.78;
                if (textured) {
                    double u = w0 * _vt[t.t[0]].first + w1 * _vt[t.t[1]].first + w2 * _vt[t.t[2]].first;
                    double v = w0 * _vt[t.t[0]].second + w1 * _vt[t.t[1]].second + w2 * _vt[t.t[2]].second;
                    // Repeats the texture outside 0 to 1: 1.25 becomes 0.25 and -0.25 becomes
                    // 0.75. The clamp below is needed for v = 0, where (1 - v) * h would be one
                    // row past the end.
                    u -= std::floor(u);
                    v -= std::floor(v);
                    int tx = std::clamp(int(u * tex->w), 0, tex->w - 1);
                    int ty = std::clamp(int((1 - v) * tex->h), 0, tex->h - 1); // OBJ v runs upwards
                    const uint8_t* p = &tex->px[(size_t(ty) * tex->w + tx) * 4];
                    r = p[0] / 255.0;
                    g = p[1] / 255.0;
                    bl = p[2] / 255.0;
                }
                uint8_t* o = &img.px[i * 4];
                o[0] = uint8_t(std::clamp(r * lum, 0.0, 1.0) * 255);
                o[1] = uint8_t(std::clamp(g * lum, 0.0, 1.0) * 255);
                o[2] = uint8_t(std::clamp(bl * lum, 0.0, 1.0) * 255);
                o[3] = 255;
            }
    }
    return img;
}
