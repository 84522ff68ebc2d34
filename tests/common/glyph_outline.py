"""A TrueType glyph of straight lines, for fixture programs built with fontTools."""
from fontTools.pens.ttGlyphPen import TTGlyphPen


def outline(points):
    """A closed contour through the points, in order."""
    pen = TTGlyphPen(None)
    pen.moveTo(points[0])
    for point in points[1:]:
        pen.lineTo(point)
    pen.closePath()
    return pen.glyph()
