#pragma once

// Walks of the pointer onto the select-all hint: from outside the group box,
// on each of its four sides, in steps of 5 pixels, until 10 pixels deep into
// the hint. Points are in the group box's coordinates.

#include <QPoint>
#include <QRect>

#include <string>
#include <vector>

struct HintWalk
{
    std::string name;
    std::vector<QPoint> points;  // the first one outside the group box
};

// The walks from every side; offset (0 to 4) shifts where the steps fall.
inline std::vector<HintWalk> HintWalks(const QRect &box, const QRect &hint, int offset)
{
    const struct
    {
        const char *side;
        QPoint start;
        QPoint step;
    } sides[] = {
        {"left", QPoint(-15, 35), QPoint(5, 0)},
        {"right", QPoint(box.width() + 15, 35), QPoint(-5, 0)},
        {"top", QPoint(200, -15), QPoint(0, 5)},
        {"bottom", QPoint(200, box.height() + 15), QPoint(0, -5)},
    };
    std::vector<HintWalk> walks;
    for (const auto &side : sides) {
        HintWalk walk{std::string(side.side) + " offset " + std::to_string(offset), {}};
        QPoint at = side.start + side.step / 5 * offset;
        walk.points.push_back(at);
        while (!hint.adjusted(10, 10, -10, -10).contains(at)) {
            at += side.step;
            walk.points.push_back(at);
        }
        walks.push_back(walk);
    }
    return walks;
}
