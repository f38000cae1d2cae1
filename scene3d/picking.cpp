/*
 * Turns a pixel square into world-space rays and finds the drawn node they meet closest to the
 * camera. Pick fills one Picker with the matrix, eye, view direction and rays, then walks the draw
 * list and moves the rays into a node's own space, so its triangles need no transforming. Line
 * parts take another path: their ends are projected to the screen and clipped against the square.
 * Both paths report depth along the view direction, which makes them comparable, and infinity
 * stands for a miss.
 */
#include "scene3d/picking.h"

#include <QVector4D>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "scene3d/draw_list.h"

namespace tesmo::scene3d {

namespace {

// The direction is not normalised: a point is origin + t * direction. Pick's rays run from the
// near plane at t = 0 to the far plane at t = 1.
struct Ray {
    QVector3D origin;
    QVector3D direction;
};

// Slab test of a ray against a box; true when the ray (t >= 0) enters it before `maxT`.
bool RayHitsBox(const Ray& ray, const Box& box, float maxT) {
    float t0 = 0, t1 = maxT;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        const float lo = box.min[axis], hi = box.max[axis];
        // A ray parallel to this pair of faces never crosses them, so it only has to start between
        // them.
        if (std::abs(d) < 1e-20f) {
            if (o < lo || o > hi) {
                return false;
            }
            continue;
        }
        // Entry and exit come out swapped when the ray runs backwards: with o = 5, d = -10 and a
        // slab from 2 to 4, a is 0.3 and b is 0.1.
        float a = (lo - o) / d, b = (hi - o) / d;
        if (a > b) {
            std::swap(a, b);
        }
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        // Strictly greater, so a box without thickness, such as that of a flat mesh, can still be
        // hit where entry and exit coincide.
        if (t0 > t1) {
            return false;
        }
    }
    return true;
}

// Ray against a triangle from either side (Moeller-Trumbore); the ray parameter or -1.
float RayHitsTriangle(const Ray& ray, const QVector3D& a, const QVector3D& b, const QVector3D& c) {
    const QVector3D e1 = b - a, e2 = c - a;
    const QVector3D p = QVector3D::crossProduct(ray.direction, e2);
    const float det = QVector3D::dotProduct(e1, p);
    // Near zero when the ray runs along the triangle's plane or the triangle has almost no area.
    // The sign is ignored, which lets both sides be hit.
    if (std::abs(det) < 1e-12f) {
        return -1;
    }
    const float inv = 1.0f / det;
    const QVector3D s = ray.origin - a;
    // u and v are the weights of b and c; the point is inside when neither is negative and their
    // sum is at most 1.
    const float u = QVector3D::dotProduct(s, p) * inv;
    if (u < 0 || u > 1) {
        return -1;
    }
    const QVector3D q = QVector3D::crossProduct(s, e1);
    const float v = QVector3D::dotProduct(ray.direction, q) * inv;
    if (v < 0 || u + v > 1) {
        return -1;
    }
    const float t = QVector3D::dotProduct(e2, q) * inv;
    return t >= 0 ? t : -1;
}

// Whether the segment a-b crosses the rectangle [x0, x1] x [y0, y1] (Liang-Barsky clipping);
// on success `param` is the segment parameter of the clipped piece's middle.
bool SegmentCrossesRect(QPointF a, QPointF b, double x0, double y0, double x1, double y1,
                        double& param) {
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    // Each index is one side, in the order x0, x1, y0, y1, as the condition p * t <= q. For a
    // segment from (0, 5) to (10, 5) and a rectangle from 4 to 6 both ways, x0 gives t0 = 0.4, x1
    // gives t1 = 0.6, the parallel y sides pass, and param is 0.5.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - x0, x1 - a.x(), a.y() - y0, y1 - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
        } else {
            const double r = q[i] / p[i];
            if (p[i] < 0) {
                t0 = std::max(t0, r);
            } else {
                t1 = std::min(t1, r);
            }
        }
    }
    if (t0 > t1) {
        return false;
    }
    param = (t0 + t1) / 2;
    return true;
}

// State of a single pick. It refers to the caller's camera, so it must not outlive the Pick call.
struct Picker {
    const Camera& camera;
    QSize viewSize;
    QPoint point;
    PickOptions options;
    QMatrix4x4 viewProjection;
    QVector3D eye, forward;
    std::vector<Ray> rays;

    // Needs forward at unit length; negative behind the eye. With the eye at the origin looking
    // along +Z, the point (3, 0, 4) has depth 4 although it is 5 away.
    float Depth(const QVector3D& world) const {
        return QVector3D::dotProduct(world - eye, forward);
    }

    // Nearest depth at which the item's triangles meet one of the rays; infinity when none.
    float HitTriangles(const MeshPart& part, const std::vector<Ray>& localRays,
                       const std::vector<char>& rayInBounds, QVector3D& hitPoint) const {
        float best = std::numeric_limits<float>::infinity();
        for (size_t r = 0; r < rays.size(); ++r) {
            if (!rayInBounds[r]) {
                continue;
            }
            const Ray& local = localRays[r];
            // Adding to i instead of subtracting from size() keeps the unsigned arithmetic from
            // wrapping on an empty list, and an incomplete last triple is dropped.
            for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
                const float t = RayHitsTriangle(local, part.positions[part.indices[i]],
                                                part.positions[part.indices[i + 1]],
                                                part.positions[part.indices[i + 2]]);
                if (t >= 0) {
                    // t was found on the local ray but holds for the world ray too, since an
                    // affine transform keeps the parameter along a line.
                    const QVector3D world = rays[r].origin + t * rays[r].direction;
                    const float depth = Depth(world);
                    if (depth >= 0 && depth < best) {
                        best = depth;
                        hitPoint = world;
                    }
                }
            }
        }
        return best;
    }

    // Nearest depth at which the item's segments cross the pixel square; infinity when none.
    float HitLines(const DrawItem& item, const MeshPart& part, QVector3D& hitPoint) const {
        const QMatrix4x4 toClip = viewProjection * item.world;
        const double half = options.squareSize / 2.0;
        // The square is centred on the pixel's middle: size 3 at x = 10 spans 9 to 12, the full
        // width of pixels 9, 10 and 11.
        const double cx = point.x() + 0.5, cy = point.y() + 0.5;
        float best = std::numeric_limits<float>::infinity();
        for (size_t i = 0; i + 1 < part.indices.size(); i += 2) {
            const QVector3D& pa = part.positions[part.indices[i]];
            const QVector3D& pb = part.positions[part.indices[i + 1]];
            const QVector4D ca = toClip * QVector4D(pa, 1), cb = toClip * QVector4D(pb, 1);
            if (ca.w() <= camera.NearPlane() || cb.w() <= camera.NearPlane()) {
                continue;  // segments reaching behind the camera are not considered
            }
            // Divides by w, so it may only run after the check above; y is flipped because view
            // rows count downwards.
            auto toView = [&](const QVector4D& c) {
                return QPointF((c.x() / c.w() + 1) * 0.5 * viewSize.width(),
                               (1 - c.y() / c.w()) * 0.5 * viewSize.height());
            };
            double t = 0;
            if (SegmentCrossesRect(toView(ca), toView(cb), cx - half, cy - half, cx + half,
                                   cy + half, t)) {
                const QVector3D local = pa + static_cast<float>(t) * (pb - pa);
                const QVector3D world = item.world.map(local);
                const float depth = Depth(world);
                if (depth < best) {
                    best = depth;
                    hitPoint = world;
                }
            }
        }
        return best;
    }
};

}  // namespace

PickHit Pick(Node& root, const Camera& camera, QSize viewSize, QPoint point,
             const PickOptions& options) {
    PickHit result;
    // An empty view would mean dividing by a zero width or height below.
    if (viewSize.isEmpty()) {
        return result;
    }
    Picker picker{camera, viewSize, point, options, {}, {}, {}, {}};
    picker.viewProjection = camera.ProjectionMatrix(viewSize) * camera.ViewMatrix();
    const QMatrix4x4 unproject = picker.viewProjection.inverted();
    picker.eye = camera.EyePosition();
    picker.forward = (camera.LookPoint() - picker.eye).normalized();
    const int square = std::max(1, options.squareSize);
    // The division truncates toward zero: size 3 gives offsets -1 to 1, size 4 gives -1 to 2.
    const int first = -(square - 1) / 2;
    for (int dy = first; dy < first + square; ++dy) {
        for (int dx = first; dx < first + square; ++dx) {
            const float x = (static_cast<float>(point.x() + dx) + 0.5f) /
                                static_cast<float>(viewSize.width()) * 2 -
                            1;
            const float y = 1 - (static_cast<float>(point.y() + dy) + 0.5f) /
                                    static_cast<float>(viewSize.height()) * 2;
            // In normalised device coordinates z = -1 is the near plane and z = 1 the far plane;
            // map() also divides by w.
            const QVector3D nearPoint = unproject.map(QVector3D(x, y, -1));
            const QVector3D farPoint = unproject.map(QVector3D(x, y, 1));
            picker.rays.push_back({nearPoint, farPoint - nearPoint});
        }
    }

    const DrawList list = CollectDrawList(root, camera);
    std::vector<Ray> localRays(picker.rays.size());
    std::vector<char> rayInBounds(picker.rays.size());
    int hits = 0;
    float bestDepth = std::numeric_limits<float>::infinity();
    for (const DrawItem& item : list.items) {
        if (hits >= options.maxHits) {
            break;
        }
        bool invertible = false;
        const QMatrix4x4 inverse = item.world.inverted(&invertible);
        // A scale of 0 on one axis flattens the node and leaves no inverse, so it is passed over.
        if (!invertible) {
            continue;
        }
        // The geometry with its full divisions, however small the node appears; it is generated
        // here if out of date.
        const MeshData& mesh = item.node->Mesh();
        bool anyRayInBounds = false;
        for (size_t r = 0; r < picker.rays.size(); ++r) {
            // mapVector() leaves the translation out. The direction keeps its mapped length, so t
            // = 1 is still the far plane in the box test.
            localRays[r] = {inverse.map(picker.rays[r].origin),
                            inverse.mapVector(picker.rays[r].direction)};
            rayInBounds[r] = !options.boundsTest || RayHitsBox(localRays[r], mesh.bounds, 1.0f);
            anyRayInBounds = anyRayInBounds || rayInBounds[r];
        }
        float nodeDepth = std::numeric_limits<float>::infinity();
        QVector3D nodePoint;
        for (const MeshPart& part : mesh.parts) {
            QVector3D hitPoint;
            float depth = std::numeric_limits<float>::infinity();
            // Lines ignore the box result: rays pass through pixel centres only and may all miss a
            // thin line that still crosses the square.
            if (part.primitive == Primitive::Lines) {
                depth = picker.HitLines(item, part, hitPoint);
            } else if (anyRayInBounds) {
                depth = picker.HitTriangles(part, localRays, rayInBounds, hitPoint);
            }
            if (depth < nodeDepth) {
                nodeDepth = depth;
                nodePoint = hitPoint;
            }
        }
        if (std::isfinite(nodeDepth)) {
            ++hits;
            // Strict, so at equal depth the item drawn earlier wins.
            if (nodeDepth < bestDepth) {
                bestDepth = nodeDepth;
                result = {const_cast<Node*>(item.node), nodeDepth, nodePoint};
            }
        }
    }
    return result;
}

}  // namespace tesmo::scene3d
