#pragma once

// Small numeric helpers.
class PruvGameUtil {
public:
    // Above max becomes max; then below min becomes min (so min wins when min > max).
    static double limitToRange(double value, double min, double max) {
        if (value > max) value = max;
        if (value < min) value = min;
        return value;
    }

    // Shrinks an object uniformly to fit the box: anything with width(), height() and
    // setScale(sx, sy) whose width and height are its current, scaled size.
    template <class Object>
    static void enforceDisplayObjectMaxSize(Object& object, double maxWidth, double maxHeight) {
        const double rw = object.width() / maxWidth;
        const double rh = object.height() / maxHeight;
        if (rw > 1 || rh > 1) {
            const double s = rw > rh ? 1 / rw : 1 / rh;
            object.setScale(s, s);
        }
    }
};
