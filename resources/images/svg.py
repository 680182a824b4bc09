"""A small SVG writer. Lengths are logical pixels; angles are degrees, clockwise from 12 o'clock."""

import math
from collections.abc import Callable
from contextlib import contextmanager
from dataclasses import dataclass, replace
from typing import NamedTuple
from xml.sax.saxutils import escape, quoteattr


class Point(NamedTuple):
    x: float
    y: float

    def moved(self, dx, dy):
        return Point(self.x + dx, self.y + dy)

    def towards(self, angle, distance):
        turn = math.radians(angle)
        return self.moved(distance * math.sin(turn), -distance * math.cos(turn))

    def __str__(self):
        return f"{self.x:.3f} {self.y:.3f}"


class Box(NamedTuple):
    x: float
    y: float
    width: float
    height: float

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    @property
    def centre(self):
        return Point(self.x + self.width / 2, self.y + self.height / 2)

    def inset(self, dx, dy=None):
        dy = dx if dy is None else dy
        return Box(self.x + dx, self.y + dy, self.width - 2 * dx, self.height - 2 * dy)

    def moved(self, dx, dy):
        return self._replace(x=self.x + dx, y=self.y + dy)


def sized(width, height):
    return Box(0, 0, width, height)


@dataclass(frozen=True)
class Colour:
    red: int
    green: int
    blue: int
    opacity: float = 1

    def alpha(self, opacity):
        return replace(self, opacity=opacity)

    def mix(self, other, share):
        pairs = ((self.red, other.red), (self.green, other.green), (self.blue, other.blue))
        return Colour(*(round(ours + (theirs - ours) * share) for ours, theirs in pairs), self.opacity)

    def __str__(self):
        return f"rgba({self.red},{self.green},{self.blue},{self.opacity:.3g})"


class Gradient:
    """Evenly spaced colours from `start` to `end`; without those, from a shape's top to its bottom."""

    def __init__(self, *colours, start=None, end=None):
        self.colours = colours
        self.axis = {"x2": 0, "y2": 1}
        if start is not None:
            self.axis = dict(gradientUnits="userSpaceOnUse", x1=start[0], y1=start[1], x2=end[0], y2=end[1])

    def stops(self):
        last = len(self.colours) - 1
        return "".join(element("stop", offset=i / last, stop_color=colour) for i, colour in enumerate(self.colours))


@dataclass(frozen=True)
class Font:
    """Inter, sized by the height of its capitals so that both their edges can lie on whole pixels."""

    cap_height: float
    weight: int
    tracking: float = 0

    @property
    def size(self):
        return self.cap_height * 11 / 8


def element(tag, content="", **attributes):
    """Markup for one element. Underscores in names become hyphens; None leaves an attribute out."""
    markup = tag
    for name, value in attributes.items():
        if value is not None:
            text = f"{value:.6g}" if isinstance(value, float) else str(value)
            markup += f" {name.replace('_', '-')}={quoteattr(text)}"
    return f"<{markup}>{content}</{tag}>" if content else f"<{markup}/>"


def arc(centre, radius, start, end):
    """Path data for a clockwise arc."""
    longer = int(end - start > 180)
    return f"M{centre.towards(start, radius)}A{radius} {radius} 0 {longer} 1 {centre.towards(end, radius)}"


class Canvas:
    """Collects shapes in painting order.

    Every shape takes a `fill` and a `stroke` (each a Colour or a Gradient), a stroke `width`, a `blur`
    (standard deviation) and any further SVG attribute.
    """

    def __init__(self, box):
        self.box = box
        self._definitions = []
        self._shapes = []

    def rect(self, box, fill=None, radius=None, **style):
        geometry = dict(x=box.x, y=box.y, width=box.width, height=box.height, rx=radius)
        self._shapes.append(element("rect", **geometry, **self._style(fill, **style)))

    def circle(self, centre, radius, fill=None, **style):
        self._shapes.append(element("circle", cx=centre.x, cy=centre.y, r=radius, **self._style(fill, **style)))

    def path(self, data, fill=None, **style):
        self._shapes.append(element("path", d=data, **self._style(fill, **style)))

    def line(self, data, stroke, width=1, **style):
        """A stroked path with round ends and corners."""
        self.path(data, stroke=stroke, width=width, stroke_linecap="round", stroke_linejoin="round", **style)

    def text(self, x, baseline, text, font, fill, anchor="middle"):
        face = dict(font_family="Inter", font_size=font.size, font_weight=font.weight, letter_spacing=font.tracking)
        place = dict(x=x, y=baseline, text_anchor=anchor, text_rendering="geometricPrecision")
        self._shapes.append(element("text", escape(text), **place, **face, **self._style(fill)))

    @contextmanager
    def group(self, **attributes):
        """What is painted inside the `with` block shares these attributes."""
        outer, self._shapes = self._shapes, []
        yield
        outer.append(element("g", "\n".join(self._shapes), **attributes))
        self._shapes = outer

    def masked(self, paint):
        """A group that shows as far as `paint`, which should be white, is opaque."""
        cover = element("rect", **self.box._asdict(), fill=self._paint(paint))
        return self.group(mask=self._define("mask", cover, maskUnits="userSpaceOnUse", **self.box._asdict()))

    def document(self, scale):
        content = "\n".join(["", element("defs", "\n".join(self._definitions)), *self._shapes, ""])
        size = dict(width=self.box.width * scale, height=self.box.height * scale)
        view = " ".join(map(str, self.box))
        return element("svg", content, xmlns="http://www.w3.org/2000/svg", viewBox=view, **size) + "\n"

    def _style(self, fill, stroke=None, width=None, blur=None, **attributes):
        if blur:
            region = dict(filterUnits="userSpaceOnUse", **self.box.inset(-3 * blur)._asdict())
            effect = element("feGaussianBlur", stdDeviation=blur)
            attributes["filter"] = self._define("filter", effect, color_interpolation_filters="sRGB", **region)
        return dict(fill=self._paint(fill) or "none", stroke=self._paint(stroke), stroke_width=width, **attributes)

    def _paint(self, paint):
        return self._define("linearGradient", paint.stops(), **paint.axis) if isinstance(paint, Gradient) else paint

    def _define(self, tag, content, **attributes):
        name = f"d{len(self._definitions)}"
        self._definitions.append(element(tag, content, id=name, **attributes))
        return f"url(#{name})"


class Image:
    """One resource: `paint(canvas, *arguments)` draws it, and `box` is the part of the plane that it shows.

    Images with a fixed place use their box in the editor, so all of them paint in the editor's coordinates.
    """

    def __init__(self, name: str, box: Box, paint: Callable, *arguments, scale: int = 2):
        self.file_stem = name if scale == 1 else f"{name}_{scale}x"
        self._box = box
        self._paint = paint
        self._arguments = arguments
        self._scale = scale

    def svg(self):
        canvas = Canvas(self._box)
        self._paint(canvas, *self._arguments)
        return canvas.document(self._scale)
